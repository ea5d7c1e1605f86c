/*
 * Builds the report's file name from the shot's, and completes a typed one.
 */
#include "reportfilename.h"

#include <QDir>
#include <QFileInfo>

namespace ReportFileName {

QString suggested(const QString& folder, const QString& shotFileName)
{
    // Only the last suffix goes: "a.b.bmp" gives "a.b.pdf", while ".bmp" leaves nothing and gives
    // "report.pdf".
    QString base = QFileInfo(shotFileName).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("report");
    return QDir(folder).filePath(base + QStringLiteral(".pdf"));
}

QString withPdfSuffix(const QString& chosen)
{
    if (chosen.isEmpty() || chosen.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".pdf");
}

}
