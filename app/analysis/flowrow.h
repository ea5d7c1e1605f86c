#pragma once

#include <QList>
#include <QWidget>

// A row of buttons that goes on to a second line when the panel is too narrow for it (long
// German texts) instead of clipping their texts. Laid out by hand: a layout that wraps is not
// among Qt's own.
class FlowRow : public QWidget
{
    Q_OBJECT
public:
    explicit FlowRow(QWidget* parent = nullptr);

    // The widget is shown at its size hint; the row takes ownership.
    void addWidget(QWidget* widget);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Places the widgets within width (when place is true) and returns the height they need.
    int arrange(int width, bool place) const;

    QList<QWidget*> m_widgets;
    static constexpr int spacing = 4;
};
