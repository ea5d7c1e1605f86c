#include "reportfonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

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
