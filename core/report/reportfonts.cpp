#include "reportfonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QRawFont>
#include <QSet>
#include <QVector>
#include <QStringList>

#include <algorithm>

QString ReportFonts::baseFamily(const QString& language)
{
    return language == QLatin1String("CH") ? simsun() : arial();
}

void ReportFonts::ensureSubstitutes()
{
    // The installed families do not change while the program runs.
    static bool done = false;
    if (done)
        return;
    done = true;
    const QFontDatabase database;
    // Liberation Sans has Arial's metrics; WenQuanYi Zen Hei covers CJK and the letterlike
    // symbols such as the degree signs.
    const struct
    {
        QString family;
        QStringList substitutes;
    } wanted[] = {
        { arial(), { QStringLiteral("Liberation Sans"), QStringLiteral("Arimo") } },
        { simsun(),
            { QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
                QStringLiteral("AR PL UMing CN") } },
    };
    for (const auto& entry : wanted) {
        if (!database.hasFamily(entry.family))
            QFont::insertSubstitutions(entry.family, entry.substitutes);
    }
}

QString ReportFonts::missingCharacters(const QString& text, const QFont& font)
{
    // Every installed family once: where the asked font lacks a character, Qt takes it from
    // any of them.
    static const QVector<QRawFont> installed = [] {
        QVector<QRawFont> fonts;
        const QFontDatabase database;
        for (const QString& family : database.families()) {
            const QRawFont raw = QRawFont::fromFont(QFont(family));
            if (raw.isValid())
                fonts.append(raw);
        }
        return fonts;
    }();
    const QFontMetrics metrics(font);
    QSet<uint> seen;
    QString missing;
    for (const uint c : text.toUcs4()) {
        if (QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control
            || QChar::category(c) == QChar::Other_Format || seen.contains(c))
            continue;
        seen.insert(c);
        if (metrics.inFontUcs4(c))
            continue;
        const bool shown = std::any_of(installed.begin(), installed.end(),
            [c](const QRawFont& raw) { return raw.supportsCharacter(c); });
        if (!shown)
            missing += QString::fromUcs4(&c, 1);
    }
    return missing;
}
