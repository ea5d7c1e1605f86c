#pragma once

#include "temperatureentry.h"

#include <QLineEdit>

// A field for one temperature, as every temperature field of the window and its panels is: it
// reads what is typed through TemperatureEntry (the window's number format, the unit allowed
// after the number) and is always wide enough for its whole text, so a minus sign never
// scrolls out of sight and a negative value never reads as a positive one.
class TemperatureField : public QLineEdit
{
    Q_OBJECT
public:
    explicit TemperatureField(QWidget* parent = nullptr);

    // The unit typed values may carry ("℃"); the field shows numbers alone.
    void setUnitText(const QString& unitText);
    // Shows a temperature as the program gives it ("--" for none); no longer typed().
    void showTemperature(double temperature);
    // The typed text was taken as it stands: no longer typed().
    void keepTyped();
    // What the field holds now, read in the window's format (the default locale).
    TemperatureEntry::Reading reading() const;
    // The user changed the text since the program last showed a temperature in it.
    bool isTyped() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize fitting(const QString& text) const;

    QString m_unitText;
    QString m_shownText;
};
