// Measures writing a photo report with 200 measurement rows next to a baseline written in the
// same run: a one-page PDF holding the same picture only.

#include "photoreport.h"
#include "shotwriter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int measurementRows = 200;
constexpr int rounds = 15;

// What the viewer shows of a shot: the picture of a 320 x 240 shot, doubled.
QImage viewerPicture()
{
    const ShotSpec spec = ShotWriter::makeSpec(320, 240, [](int x, int y) {
        const double hot = 250.0 - std::hypot(x - 170, y - 100) * 1.4;
        return quint8(std::clamp(hot + 12 * std::sin(x / 7.0) * std::cos(y / 5.0), 0.0, 255.0));
    });
    const QImage shot = QImage::fromData(ShotWriter::bitmapPart(spec), "BMP");
    return shot.scaled(shot.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

ReportInput reportInput(const QImage& picture)
{
    ReportInput input;
    input.info = QStringList { "IR_0042.bmp", "KX-14", QString(), QString(), "225.6 KB",
        "12/17/24 10:30 AM", "0.95", QString::fromUtf8("320×240"), QString::fromUtf8("120×160"),
        QString::fromUtf8("℃"), "25.3", "35.0", "20.0", "27.4" };
    input.remarks = QStringLiteral("Roof over the east wing, inspected after rain.\n"
                                   "Moisture suspected near the drain; see S3 and S7.");
    input.columns = ReportColumn::measurementColumns();
    input.columnCount = 5;
    static const char* const kinds[] = { "Dot", "Line", "Rectangle", "Circle" };
    for (int row = 0; row < measurementRows; ++row) {
        input.rows.append({ QStringLiteral("S%1").arg(row + 1), kinds[row % 4],
            QString::number(30.0 + row * 0.1, 'f', 1), QString::number(18.0 + row * 0.05, 'f', 1),
            "25.5" });
    }
    input.picture = picture;
    input.unit = 0;
    input.language = QStringLiteral("EN");
    return input;
}

// The baseline: the same picture at the same place on an A4 page, and nothing else.
bool writePictureOnly(const QString& fileName, const QImage& picture)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        // The picture as wide as the report shows it (five inches), a third down the page.
        const QSize size = picture.size().scaled(writer.logicalDpiX() * 5, writer.height(),
            Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint((writer.width() - size.width()) / 2, writer.height() / 3),
                              size),
            picture);
        if (!painter.end())
            return false;
    }
    return file.commit();
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QImage picture = viewerPicture();
    const ReportInput input = reportInput(picture);
    const QString reportFile = dir.filePath("report.pdf");
    const QString baselineFile = dir.filePath("baseline.pdf");

    // One unmeasured round each, so font loading and first-use costs stay out of the figures.
    if (!PhotoReport().write(reportFile, input) || !writePictureOnly(baselineFile, picture))
        return 1;

    QVector<double> reportTimes;
    QVector<double> baselineTimes;
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        timer.start();
        if (!PhotoReport().write(reportFile, input))
            return 1;
        reportTimes.append(timer.nsecsElapsed() / 1e6);
        timer.start();
        if (!writePictureOnly(baselineFile, picture))
            return 1;
        baselineTimes.append(timer.nsecsElapsed() / 1e6);
    }

    QTextStream out(stdout);
    out << QStringLiteral("bench\twrite a report with %1 measurement rows\t%2\t%3\tms\t"
                          "<= 3x baseline\n")
               .arg(measurementRows)
               .arg(median(reportTimes), 0, 'f', 2)
               .arg(median(baselineTimes), 0, 'f', 2);
    out << QStringLiteral("bench\treport file size with %1 measurement rows\t%2\t%3\tKB\t"
                          "< 1024 KB\n")
               .arg(measurementRows)
               .arg(QFileInfo(reportFile).size() / 1024.0, 0, 'f', 1)
               .arg(QFileInfo(baselineFile).size() / 1024.0, 0, 'f', 1);
    out.flush();
    return 0;
}
