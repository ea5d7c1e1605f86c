#include "reportscale.h"
#include "thermalimagedata.h"

#include <QtTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<ReportScaleBand>)

// The colour scale of the report as the picture is shown, the one function the window's report
// and kelvo-export's share: the shot's scale, the palette shown and the isotherm's band.
class tst_ReportScale : public QObject
{
    Q_OBJECT

private slots:
    void shownScale_data();
    void shownScale();
};

namespace {
// A shot whose palette entry k (stored hottest first) is (k, 0, 255 - k), calibrated 20.0 °C at
// level 100 and 30.0 °C at level 200.
ThermalImageData shot(int paletteSize, bool inverted)
{
    ThermalImageData data;
    for (int k = 0; k < paletteSize; ++k)
        data.paletteColors.append(QColor(k, 0, 255 - k));
    data.lowLevel = inverted ? 200 : 100; // inverted: 30.0 at level 100, 20.0 at 200
    data.lowTemp = 200;
    data.highLevel = inverted ? 100 : 200;
    data.highTemp = 300;
    return data;
}

QVector<QRgb> grey(int size)
{
    QVector<QRgb> table;
    for (int k = 0; k < size; ++k)
        table.append(qRgb(k, k, k));
    return table;
}
}

void tst_ReportScale::shownScale_data()
{
    QTest::addColumn<int>("paletteSize"); // of the shot
    QTest::addColumn<QVector<QRgb>>("shownPalette");
    QTest::addColumn<std::optional<ReportScaleBand>>("band");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QVector<QRgb>>("colours"); // entries 0 and 255 of the bar, or none
    QTest::addColumn<QString>("texts"); // low|high
    QTest::addColumn<QString>("bandText"); // from|to|colour, or empty
    QTest::addColumn<bool>("inverted"); // the shot's level 0 is its hottest

    const std::optional<ReportScaleBand> none;
    const std::optional<ReportScaleBand> magenta = ReportScaleBand { 0.25, 0.5, Qt::magenta };
    // The shot's own palette: entry 0 of the bar is its coldest, stored last.
    const QVector<QRgb> camera { qRgb(255, 0, 0), qRgb(0, 0, 255) };

    QTest::newRow("the shot's palette, Celsius")
        << 256 << QVector<QRgb> {} << none << 0 << camera << "20,0|30,0"
        << "" << false;
    QTest::newRow("Fahrenheit") << 256 << QVector<QRgb> {} << none << 1 << camera << "68,0|86,0"
                                << "" << false;
    QTest::newRow("the palette shown replaces the bar")
        << 256 << grey(256) << none << 0 << QVector<QRgb> { qRgb(0, 0, 0), qRgb(255, 255, 255) }
        << "20,0|30,0"
        << "" << false;
    QTest::newRow("a palette shown of another length is ignored")
        << 256 << grey(255) << none << 0 << camera << "20,0|30,0"
        << "" << false;
    QTest::newRow("the isotherm's band")
        << 256 << grey(256) << magenta << 0 << QVector<QRgb> { qRgb(0, 0, 0), qRgb(255, 255, 255) }
        << "20,0|30,0"
        << "0.25|0.5|#ff00ff" << false;
    QTest::newRow("no full palette: no bar")
        << 10 << grey(256) << none << 0 << QVector<QRgb> {} << "|"
        << "" << false;
    // The range 100..200 runs from 30 down to 20 degrees: the low end is still the colder.
    QTest::newRow("an inverted calibration, ends by temperature")
        << 256 << grey(256) << none << 0 << QVector<QRgb> { qRgb(0, 0, 0), qRgb(255, 255, 255) }
        << "20,0|30,0"
        << "" << true;
}

void tst_ReportScale::shownScale()
{
    QFETCH(int, paletteSize);
    QFETCH(QVector<QRgb>, shownPalette);
    QFETCH(std::optional<ReportScaleBand>, band);
    QFETCH(int, unit);
    QFETCH(QVector<QRgb>, colours);
    QFETCH(QString, texts);
    QFETCH(QString, bandText);
    QFETCH(bool, inverted);

    const ReportColourScale scale = shownColourScale(shot(paletteSize, inverted), 100, 200, unit,
        QLocale(QLocale::German, QLocale::Germany), shownPalette, band);
    if (colours.isEmpty()) {
        QVERIFY(scale.isEmpty());
    } else {
        QCOMPARE(scale.colours.size(), 256);
        QCOMPARE(scale.colours.first(), colours.first());
        QCOMPARE(scale.colours.last(), colours.last());
    }
    QCOMPARE(scale.lowText + '|' + scale.highText, texts);
    QCOMPARE(scale.hasBand, !bandText.isEmpty());
    if (scale.hasBand) {
        QCOMPARE(
            QString("%1|%2|%3").arg(scale.bandFrom).arg(scale.bandTo).arg(scale.bandColour.name()),
            bandText);
    }
}

QTEST_GUILESS_MAIN(tst_ReportScale)
#include "tst_reportscale.moc"
