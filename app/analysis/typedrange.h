#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QString>

#include <array>
#include <optional>

// The display range typed as two temperatures in the display unit. The range itself is a pair
// of levels, so each typed end moves to the level whose temperature is nearest (the shot has no
// finer steps); what the levels stand for is then shown back.
class TypedRange
{
    Q_DECLARE_TR_FUNCTIONS(TypedRange)
public:
    struct Levels
    {
        bool ok = false; // false: refused, nothing is to be applied
        int minV = 0;
        int maxV = 255;
        QString hint; // why it was refused, or what was changed on the way; empty otherwise
    };

    // A temperature typed in the locale's format, the unit allowed after it ("℃" or "°C"), as
    // TemperatureEntry reads it.
    static std::optional<double> read(
        const QString& text, const QLocale& locale, const QString& unitText);

    // low..high on a shot whose levels stand for levelTemperatures (display unit).
    static Levels toLevels(double low, double high,
        const std::array<double, 256>& levelTemperatures, const QString& unitText,
        const QLocale& locale);
    // A kept range on a shot: its ends as far as the shot reaches, the hint saying what was
    // clipped; refused (shown in the shot's own range) when nothing of it lies on the shot.
    static Levels keptToLevels(double low, double high,
        const std::array<double, 256>& levelTemperatures, const QString& unitText,
        const QLocale& locale);
    // The same as toLevels from the texts of the two fields; a text that is no temperature is
    // named.
    static Levels fromTexts(const QString& low, const QString& high,
        const std::array<double, 256>& levelTemperatures, const QString& unitText,
        const QLocale& locale);

    // A temperature as the fields show it: one decimal, as the plate labels it.
    static QString text(double temperature, const QLocale& locale);
};
