#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QString>

#include <optional>

// A temperature typed into a field of the window, in the window's number format: "30,5" in a
// German window, "30.5" in an English one. The other format is refused with a hint that shows
// the number as this window writes it, never read another way ("30.5" is not 305 in German),
// and so are group separators. Every temperature field reads through here.
class TemperatureEntry
{
    Q_DECLARE_TR_FUNCTIONS(TemperatureEntry)
public:
    struct Reading
    {
        std::optional<double> value; // none: empty or refused
        QString hint; // why a text was refused; empty for a value or an empty text

        bool isEmpty() const { return !value && hint.isEmpty(); }
    };

    // text, the unit allowed after it as shown (unitText, "℃") or as keyboards type it ("°C").
    static Reading read(const QString& text, const QLocale& locale, const QString& unitText);

    // A temperature as a field shows it, so that read() takes it back: one decimal, no group
    // separators; "--" when it is not a finite number.
    static QString fieldText(double temperature, const QLocale& locale);
};
