#pragma once

#include <QColor>
#include <QObject>

class QWidget;

// Paints a widget's background in one colour before the widget draws itself, as a style sheet's
// background-color does, but without setting the sheet out over every widget inside it. The
// widget's palette, and so its children's, stays as it is.
class BackgroundFill : public QObject
{
public:
    BackgroundFill(QWidget* widget, const QColor& colour);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QColor m_colour;
};
