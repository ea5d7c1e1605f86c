#pragma once

#include "reportinput.h"

#include <QLocale>
#include <QString>

#include <optional>

// The photo report of one shot as Kelvo prints it once the shot is open: what Kelvo keeps for
// the shot (shapes and names, remark, display range, palette, isotherm, ΔT reference) applied
// to the shot, drawn without a window. A shot with nothing kept gives page 1 alone.
namespace PdfShot {

struct Made
{
    bool ok = false;
    ReportInput input;
    QString reason; // why the shot gives no report (it cannot be read or is no shot)
    QStringList notes; // worth telling, but the report is made (ignored annotations)
};

// unit: -1 the shot's own, 0 Celsius, else Fahrenheit. pictureWhenDrawn: the input holds what
// the picture is made from, a quarter of its pixels, and makes it when its page is drawn (for a
// document of many shots). Thread-safe: each call has its own objects.
Made make(const QString& path, int unit, const QString& annotationFolder, const QLocale& locale,
    bool pictureWhenDrawn = false, std::optional<double> ambientC = std::nullopt);

}
