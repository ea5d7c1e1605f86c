/*
 * Charts the viewer's temperatures on three tabs and edits its isotherm. Data comes in through
 * refresh, which runs when the viewer reports a change or another tab is opened: it settles the
 * unit, takes over the viewer's isotherm, then refills both charts and the result text. Input goes
 * the other way: the isotherm controls end in the viewer's setIsotherm, whose signal leads back to
 * refresh. The panel holds the thresholds in the shown unit while the viewer keeps them in
 * Celsius, so the unit has to be settled before the two are compared.
 */
#include "analysispanel.h"

#include "axisticks.h"
#include "imageviewer.h"
#include "temperaturefield.h"
#include "temperaturetext.h"
#include "temperatureunit.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QGraphicsLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

using namespace QtCharts;

// A chart that tells which of its points (the profile's, the histogram's bars) the mouse is
// nearest along the x axis.
class PointChartView : public QChartView
{
    Q_OBJECT
public:
    using QChartView::QChartView;
    // Has to be set together with the chart's series and cleared with it, because the index in
    // hovered counts entries of this list. For the histogram one entry stands for three points of
    // the series.
    QVector<double> distances; // x of the plotted points, rising

signals:
    void hovered(int index); // -1 when the mouse left the plot

protected:
    // Turns the mouse position into a chart x and looks up the nearest entry by binary search,
    // which is why distances must rise. An empty list or a position outside the plot area gives
    // -1.
    void mouseMoveEvent(QMouseEvent* event) override
    {
        QChartView::mouseMoveEvent(event);
        if (distances.isEmpty() || !chart()->plotArea().contains(event->localPos())) {
            emit hovered(-1);
            return;
        }
        const double x = chart()->mapToValue(event->localPos()).x();
        // The nearest plotted distance.
        const auto it = std::lower_bound(distances.cbegin(), distances.cend(), x);
        // With distances 0, 1, 2 and x = 1.4 the search finds index 2; 1.4 is 0.4 from 1 and 0.6
        // from 2, so it steps back to 1. Halfway, at 1.5, the higher index stays. Past the last
        // entry the index equals the size, and that test comes first so at(index) is not read out
        // of range.
        int index = int(it - distances.cbegin());
        if (index >= distances.size()
            || (index > 0 && x - distances.at(index - 1) < distances.at(index) - x))
            --index;
        emit hovered(std::clamp(index, 0, int(distances.size()) - 1));
    }
    void leaveEvent(QEvent* event) override
    {
        QChartView::leaveEvent(event);
        emit hovered(-1);
    }
};

namespace {
// The chart is returned without an owner; both callers hand it to a PointChartView, which takes it
// over.
QChart* newChart()
{
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    // Axis numbers as the rest of the window writes them: "48,0" in a German window.
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale());
    return chart;
}

QLabel* newNote()
{
    auto* note = new QLabel;
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setEnabled(false); // greyed: a remark, not a value
    return note;
}

// Axis texts in the application's font: a style sheet on a window around the chart leaves the
// chart's own fonts without a size, and every label would be cut to "...".
void useApplicationFont(QValueAxis* axis)
{
    const QFont font = QApplication::font();
    axis->setLabelsFont(font);
    QFont title = font;
    title.setBold(true);
    axis->setTitleFont(title);
}

// The axis divides its range evenly, so range and tick count must come from the same AxisTicks for
// labels to fall on round values. Covering 0 to 37 gives a step of 10, a range of 0 to 40 and 5
// ticks.
void showTicks(QValueAxis* axis, const AxisTicks& ticks)
{
    axis->setRange(ticks.first, ticks.last);
    axis->setTickCount(ticks.count);
    axis->setLabelFormat(ticks.labelFormat());
}

// Axis ends a little beyond the values, so the extremes do not sit on the frame, on round ticks.
void showPaddedTicks(QValueAxis* axis, double low, double high)
{
    // Five percent on each side: 20 to 30 is padded to 19.5 to 30.5, which covering rounds out to
    // 15 to 35 in steps of 5. For a flat profile the pad is 0, and covering itself opens one unit
    // around the value.
    const double pad = (high - low) * 0.05;
    showTicks(axis, AxisTicks::covering(low - pad, high + pad));
}
}

// Needs a viewer that is not null, as it is read during construction and kept for as long as the
// panel lives.
AnalysisPanel::AnalysisPanel(ImageViewer* viewer, QWidget* parent)
    : QTabWidget(parent)
    , m_viewer(viewer)
{
    setObjectName(QStringLiteral("analysisPanel"));
    // Tabs as wide as their texts, with the red captions of the window's own tabs.
    setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 0px; padding: 3px 12px; "
                                 "font-weight: normal; color: rgb(255, 0, 0); }"));
    // Below this the charts have no room for their axis labels.
    setMinimumHeight(250);
    addTab(makeProfilePage(), tr("Profile"));
    addTab(makeHistogramPage(), tr("Histogram"));
    addTab(makeIsothermPage(), tr("Isotherm"));
    // Connected only after the three pages exist: refresh writes to widgets on all of them, and
    // adding the first tab already changes the current one. The direct call at the end fills the
    // panel for a shot that was shown before the panel was made.
    connect(viewer, &ImageViewer::analysisChanged, this, &AnalysisPanel::refresh);
    connect(this, &QTabWidget::currentChanged, this, &AnalysisPanel::refresh);
    refresh();
}

// Call it after the chart stack was added, since the row goes to the end of the page's layout. The
// button does nothing until the caller connects it.
QPushButton* AnalysisPanel::addCopyButton(QVBoxLayout* page, const QString& name)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* button = new QPushButton(tr("Copy data"));
    button->setObjectName(name);
    row->addWidget(button);
    page->addLayout(row);
    return button;
}

QSize AnalysisPanel::sizeHint() const
{
    return QSize(640, 280);
}

// The stack holds a note and a chart, and refreshProfile picks which of the two is seen. The
// hovered point is a scatter series of its own, so it can move without the line being refilled.
QWidget* AnalysisPanel::makeProfilePage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    m_profileStack = new QStackedWidget;
    m_profileNote = newNote();
    m_profileStack->addWidget(m_profileNote);

    QChart* chart = newChart();
    m_profileSeries = new QLineSeries;
    m_profileCursor = new QScatterSeries;
    m_profileCursor->setMarkerSize(9);
    chart->addSeries(m_profileSeries);
    chart->addSeries(m_profileCursor);
    m_profileX = new QValueAxis;
    m_profileY = new QValueAxis;
    m_profileX->setTitleText(tr("Distance along the line (pixels)"));
    useApplicationFont(m_profileX);
    useApplicationFont(m_profileY);
    chart->addAxis(m_profileX, Qt::AlignBottom);
    chart->addAxis(m_profileY, Qt::AlignLeft);
    // Both series share the two axes, so the cursor's dot lands on the line. An axis can be
    // attached only once the series and the axis are in the chart, hence the order.
    for (QAbstractSeries* series : { static_cast<QAbstractSeries*>(m_profileSeries),
             static_cast<QAbstractSeries*>(m_profileCursor) }) {
        series->attachAxis(m_profileX);
        series->attachAxis(m_profileY);
    }
    m_profileView = new PointChartView(chart);
    m_profileView->setObjectName(QStringLiteral("profileChart"));
    m_profileView->setRenderHint(QPainter::Antialiasing);
    m_profileView->setMouseTracking(true);
    connect(m_profileView, &PointChartView::hovered, this, &AnalysisPanel::onProfileHovered);
    m_profileStack->addWidget(m_profileView);
    layout->addWidget(m_profileStack, 1);

    m_copyButton = addCopyButton(layout, QStringLiteral("copyProfile"));
    connect(m_copyButton, &QPushButton::clicked, this, &AnalysisPanel::copyProfile);
    return page;
}

// Built like the profile page, with a title above the stack that stays visible while the note is
// shown. The two dashed marks are line series of two points each, standing at the ends of the
// viewer's display range.
QWidget* AnalysisPanel::makeHistogramPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    m_histogramTitle = new QLabel;
    m_histogramTitle->setObjectName(QStringLiteral("histogramTitle"));
    layout->addWidget(m_histogramTitle);
    m_histogramStack = new QStackedWidget;
    m_histogramNote = newNote();
    m_histogramStack->addWidget(m_histogramNote);

    QChart* chart = newChart();
    m_histogramSeries = new QLineSeries;
    m_rangeLow = new QLineSeries;
    m_rangeHigh = new QLineSeries;
    for (QLineSeries* mark : { m_rangeLow, m_rangeHigh }) {
        QPen pen(QColor(90, 90, 90));
        pen.setStyle(Qt::DashLine);
        pen.setWidthF(1.5);
        mark->setPen(pen);
    }
    chart->addSeries(m_histogramSeries);
    chart->addSeries(m_rangeLow);
    chart->addSeries(m_rangeHigh);
    m_histogramX = new QValueAxis;
    m_histogramY = new QValueAxis;
    m_histogramY->setTitleText(tr("Pixels"));
    useApplicationFont(m_histogramX);
    useApplicationFont(m_histogramY);
    chart->addAxis(m_histogramX, Qt::AlignBottom);
    chart->addAxis(m_histogramY, Qt::AlignLeft);
    // The marks use the histogram's axes, so their x is a temperature and their height a pixel
    // count.
    for (QLineSeries* series : { m_histogramSeries, m_rangeLow, m_rangeHigh }) {
        series->attachAxis(m_histogramX);
        series->attachAxis(m_histogramY);
    }
    m_histogramView = new PointChartView(chart);
    m_histogramView->setObjectName(QStringLiteral("histogramChart"));
    m_histogramView->setRenderHint(QPainter::Antialiasing);
    m_histogramView->setMouseTracking(true);
    connect(m_histogramView, &PointChartView::hovered, this, &AnalysisPanel::onHistogramHovered);
    m_histogramStack->addWidget(m_histogramView);
    layout->addWidget(m_histogramStack, 1);

    m_copyHistogramButton = addCopyButton(layout, QStringLiteral("copyHistogram"));
    connect(m_copyHistogramButton, &QPushButton::clicked, this, &AnalysisPanel::copyHistogram);
    return page;
}

// Thresholds start from the panel's own values; followIsotherm replaces them once the viewer has
// an isotherm that is on.
QWidget* AnalysisPanel::makeIsothermPage()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_isothermMode = new QComboBox;
    m_isothermMode->setObjectName(QStringLiteral("isothermMode"));
    // Each item carries its mode as data, and the code looks modes up by that data, so the order
    // of the rows can change without touching the rest.
    m_isothermMode->addItem(tr("Off"), int(Isotherm::Mode::Off));
    m_isothermMode->addItem(tr("Above"), int(Isotherm::Mode::Above));
    m_isothermMode->addItem(tr("Below"), int(Isotherm::Mode::Below));
    m_isothermMode->addItem(tr("Between"), int(Isotherm::Mode::Between));
    form->addRow(tr("Isotherm"), m_isothermMode);

    // Any temperature is taken, beyond the shot's too: "above 60" on a cold shot is an empty
    // isotherm, and the result says where the picture lies.
    const auto newValueField = [this, form](const char* name, const QString& label, QLabel** unit) {
        auto* field = new TemperatureField;
        field->setObjectName(QLatin1String(name));
        // Signalled on Enter or when the field loses focus, so a half-typed number does not reach
        // the viewer.
        connect(field, &QLineEdit::editingFinished, this, &AnalysisPanel::applyIsotherm);
        *unit = new QLabel;
        auto* row = new QHBoxLayout;
        row->addWidget(field);
        row->addWidget(*unit);
        row->addStretch(1);
        form->addRow(label, row);
        return field;
    };
    m_isothermLow = newValueField("isothermLow", tr("Temperature"), &m_isothermLowUnit);
    m_isothermHigh = newValueField("isothermHigh", tr("Up to"), &m_isothermHighUnit);
    m_isothermHint = new QLabel;
    m_isothermHint->setObjectName(QStringLiteral("isothermHint"));
    m_isothermHint->setWordWrap(true);
    m_isothermHint->hide();
    form->addRow(m_isothermHint);
    // Writes to both fields and the hint, so all three have to exist by now.
    showIsothermValues();

    m_isothermColour = new QToolButton;
    m_isothermColour->setObjectName(QStringLiteral("isothermColour"));
    m_isothermColour->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_isothermColour->setText(tr("Choose..."));
    connect(m_isothermColour, &QToolButton::clicked, this, &AnalysisPanel::chooseIsothermColour);
    form->addRow(tr("Colour"), m_isothermColour);
    updateIsothermColourButton();

    m_isothermResult = new QLabel;
    m_isothermResult->setObjectName(QStringLiteral("isothermResult"));
    m_isothermResult->setWordWrap(true);
    m_isothermResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(m_isothermResult);

    // Connected last: the first addItem moves the current index from -1 to 0, and an earlier
    // connection would run applyIsotherm before the fields exist and overwrite the viewer's
    // isotherm with the panel's starting values.
    connect(m_isothermMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &AnalysisPanel::applyIsotherm);
    return page;
}

// The checks go from the general to the particular, and the first that fails gives the text. An
// empty result for needsLine also promises that selectedProfile has at least one point, on which
// refreshProfile relies. A line still being drawn counts as well, because the viewer profiles it
// too.
QString AnalysisPanel::missingReason(bool needsLine) const
{
    if (!m_viewer->imageFile())
        return tr("No shot is shown.");
    if (!m_viewer->temperaturesUsable())
        return tr("This shot holds no usable temperatures (its calibration is broken), so "
                  "there is nothing to plot.");
    if (needsLine && m_viewer->selectedProfile().isEmpty())
        return tr("Select a line to see its profile.");
    return QString();
}

void AnalysisPanel::refresh()
{
    const QString unit = m_viewer->unitText();
    // Without a shot the unit is empty; the last unit and axis titles then stay, so the thresholds
    // are not converted for nothing.
    if (!unit.isEmpty() && unit != m_shownUnit) {
        setIsothermUnit(unit);
        m_profileY->setTitleText(tr("Temperature (%1)").arg(unit));
        m_histogramX->setTitleText(tr("Temperature (%1)").arg(unit));
        // Set only after setIsothermUnit, which reads the old value to tell a change of unit from
        // the first one.
        m_shownUnit = unit;
    }
    // Comes after the unit, because it compares thresholds in the shown unit, and before
    // refreshIsothermResult, which reads the mode from the combo box set here.
    followIsotherm();
    refreshProfile();
    refreshHistogram();
    refreshIsothermResult();
}

void AnalysisPanel::followIsotherm()
{
    // The isotherm may be set from outside the panel (a shot's kept settings): the controls
    // show it, without applying it once more. Typed ends of an isotherm that is off stay.
    const IsothermRecord record = m_viewer->isothermRecord();
    const int mode = int(record.mode);
    const int index = m_isothermMode->findData(mode);
    if (index >= 0 && index != m_isothermMode->currentIndex()) {
        // Unblocked, the new index would run applyIsotherm, which would send the panel's old
        // thresholds to the viewer before the lines below have taken over the new ones.
        QSignalBlocker blocker(m_isothermMode);
        m_isothermMode->setCurrentIndex(index);
    }
    if (mode == int(Isotherm::Mode::Off))
        return;
    // The record is in Celsius, so for a shot shown in Fahrenheit a threshold of 30 is compared
    // and shown as 86.
    const bool fahrenheit = m_viewer->unitText() == QStringLiteral("\u2109");
    const auto shown = [fahrenheit](double celsius) {
        return fahrenheit ? kelvo::fahrenheitFromCelsius(celsius) : celsius;
    };
    // Only a threshold set elsewhere is shown anew: a text still being typed stays.
    const QLocale locale;
    // Compares what the field would write, not the doubles: a value typed in Fahrenheit comes back
    // through Celsius and may differ in its last bits, which must not count as a new threshold.
    const auto same = [&locale](double a, double b) {
        return TemperatureEntry::fieldText(a, locale) == TemperatureEntry::fieldText(b, locale);
    };
    if (same(shown(record.lowC), m_isothermLowValue)
        && same(shown(record.highC), m_isothermHighValue))
        return;
    m_isothermLowValue = shown(record.lowC);
    m_isothermHighValue = shown(record.highC);
    showIsothermValues();
}

// Refresh calls this only when the unit differs from the shown one, so each call is either the
// first unit or a real switch. For the first there is nothing to convert from, and the numbers
// stay as they are.
void AnalysisPanel::setIsothermUnit(const QString& unit)
{
    // Typed values follow a change of unit, so the isotherm keeps its place.
    if (!m_shownUnit.isEmpty()) {
        const bool toFahrenheit = unit == QStringLiteral("\u2109");
        // Switching to Fahrenheit turns 30 and 40 into 86 and 104, and switching back restores
        // them. Any unit other than the Fahrenheit sign is treated as Celsius.
        for (double* value : { &m_isothermLowValue, &m_isothermHighValue }) {
            *value = toFahrenheit ? kelvo::fahrenheitFromCelsius(*value)
                                  : kelvo::celsiusFromFahrenheit(*value);
        }
    }
    for (QLabel* label : { m_isothermLowUnit, m_isothermHighUnit })
        label->setText(unit);
    for (TemperatureField* field : { m_isothermLow, m_isothermHigh })
        field->setUnitText(unit);
    showIsothermValues();
}

// Both fields are written anew from the stored values, so a hint about a refused text no longer
// has anything to refer to and goes too.
void AnalysisPanel::showIsothermValues()
{
    m_isothermLow->showTemperature(m_isothermLowValue);
    m_isothermHigh->showTemperature(m_isothermHighValue);
    m_isothermHint->clear();
    m_isothermHint->hide();
}

// Either the note is shown and everything belonging to the chart is emptied, or the chart is
// refilled. Clearing distances matters as well: with an empty list the chart view reports -1
// instead of an index into a profile that is gone.
void AnalysisPanel::refreshProfile()
{
    const QString reason = missingReason(true);
    m_copyButton->setEnabled(reason.isEmpty());
    if (!reason.isEmpty()) {
        m_profileNote->setText(reason);
        m_profileStack->setCurrentWidget(m_profileNote);
        m_profileView->distances.clear();
        m_profileSeries->clear();
        m_profileCursor->clear();
        return;
    }
    // Not empty here, since missingReason(true) would have given a reason otherwise; first and
    // last below depend on it.
    const QVector<PictureAnalysis::ProfilePoint> profile = m_viewer->selectedProfile();
    QVector<QPointF> points;
    QVector<double> distances;
    points.reserve(profile.size());
    double low = profile.first().temperature;
    double high = low;
    for (const PictureAnalysis::ProfilePoint& p : profile) {
        points.append(QPointF(p.distance, p.temperature));
        distances.append(p.distance);
        low = std::min(low, p.temperature);
        high = std::max(high, p.temperature);
    }
    m_profileSeries->replace(points);
    // The dot belonged to a point of the old line; the next mouse move sets it again.
    m_profileCursor->clear();
    m_profileView->distances = distances;
    // Distances rise, so the last one is the length. A line of a single pixel has length 0, and
    // the lower limit of 1 still gives it an axis from 0 to 1.
    showTicks(m_profileX, AxisTicks::covering(0.0, std::max(1.0, distances.last())));
    showPaddedTicks(m_profileY, low, high);
    m_profileStack->setCurrentWidget(m_profileView);
}

// The title is set even when there is nothing to plot, so it names the current selection beside
// the note too.
void AnalysisPanel::refreshHistogram()
{
    const QString reason = missingReason(false);
    const QString name = m_viewer->selectedShapeName();
    m_histogramTitle->setText(
        name.isEmpty() ? tr("Whole picture") : tr("Measurement %1").arg(name));
    m_copyHistogramButton->setEnabled(reason.isEmpty());
    if (!reason.isEmpty()) {
        m_histogramNote->setText(reason);
        m_histogramStack->setCurrentWidget(m_histogramNote);
        m_histogramView->distances.clear();
        m_histogramSeries->clear();
        return;
    }
    // Has to hold at least one bin and come in rising temperature: first and last are read below
    // as the coldest and the hottest, and the chart view searches the same temperatures.
    const QVector<PictureAnalysis::HistogramBin> bins = m_viewer->selectedHistogram();
    // One spike per level that occurs: up from the axis to its count and down again.
    QVector<QPointF> spikes;
    QVector<double> temperatures;
    spikes.reserve(bins.size() * 3);
    temperatures.reserve(bins.size());
    // Starts at 1 so that the range marks have a height and the count axis has a length.
    int most = 1;
    for (const PictureAnalysis::HistogramBin& bin : bins) {
        // A bin of 40 pixels at 21.5 becomes (21.5, 0), (21.5, 40), (21.5, 0). Back at 0, the line
        // to the next bin runs along the axis instead of slanting from peak to peak.
        spikes << QPointF(bin.temperature, 0) << QPointF(bin.temperature, bin.count)
               << QPointF(bin.temperature, 0);
        temperatures.append(bin.temperature);
        most = std::max(most, bin.count);
    }
    m_histogramSeries->replace(spikes);
    m_histogramView->distances = temperatures;
    const DisplayRange range = m_viewer->range();
    // The display range is kept in levels; the viewer translates its ends into temperatures so
    // they fit this axis.
    const double rangeLow = m_viewer->levelTemperature(range.minV);
    const double rangeHigh = m_viewer->levelTemperature(range.maxV);
    m_rangeLow->replace(QVector<QPointF> { QPointF(rangeLow, 0), QPointF(rangeLow, most) });
    m_rangeHigh->replace(QVector<QPointF> { QPointF(rangeHigh, 0), QPointF(rangeHigh, most) });
    // Either mark may be the colder one and either may lie outside the bins, so all the ends take
    // part and both marks stay in view.
    const double low = std::min({ rangeLow, rangeHigh, bins.first().temperature });
    const double high = std::max({ rangeLow, rangeHigh, bins.last().temperature });
    showPaddedTicks(m_histogramX, low, high);
    showTicks(m_histogramY, AxisTicks::forCounts(most));
    m_histogramStack->setCurrentWidget(m_histogramView);
}

// Describes the isotherm the viewer holds, using the mode from the combo box, which followIsotherm
// has already brought into line with it.
void AnalysisPanel::refreshIsothermResult()
{
    const auto mode = Isotherm::Mode(m_isothermMode->currentData().toInt());
    m_isothermLow->setEnabled(mode != Isotherm::Mode::Off);
    // Above and Below work with one threshold, typed in the first field; only Between needs the
    // second.
    m_isothermHigh->setEnabled(mode == Isotherm::Mode::Between);
    if (mode == Isotherm::Mode::Off) {
        m_isothermResult->clear();
        return;
    }
    const QString reason = missingReason(false);
    if (!reason.isEmpty()) {
        m_isothermResult->setText(reason);
        return;
    }
    const Isotherm isotherm = m_viewer->isotherm();
    const QLocale locale;
    const QString unit = m_viewer->unitText();
    const auto text = [&](double t) { return kelvo::temperatureText(t, locale) + unit; };
    QString range;
    switch (mode) {
    case Isotherm::Mode::Above:
        range = tr("At or above %1").arg(text(isotherm.low()));
        break;
    case Isotherm::Mode::Below:
        range = tr("At or below %1").arg(text(isotherm.high()));
        break;
    default:
        range = tr("From %1 to %2").arg(text(isotherm.low()), text(isotherm.high()));
        break;
    }
    const int count = m_viewer->isothermCount();
    // At least 1, so the percentage below cannot divide by zero.
    const int total = std::max(1, m_viewer->pictureCount());
    // A threshold beyond the picture's temperatures holds nothing (or everything): say where
    // the picture lies, so an empty isotherm does not read as a fault.
    const PictureAnalysis::Spots spots = m_viewer->spots();
    const QString span = tr("the picture runs from %1 to %2")
                             .arg(text(spots.coldest.temperature), text(spots.hottest.temperature));
    QString result;
    // Zero is tested before the total, so an empty isotherm does not read as "all". Otherwise 1920
    // of 19200 pixels gives 10.0 %; the 100.0 keeps the division from being done in whole numbers.
    if (count == 0)
        result = tr("%1: no pixels; %2").arg(range, span);
    else if (count == total)
        result = tr("%1: all %2 pixels; %3").arg(range, locale.toString(count), span);
    else
        result = tr("%1: %2 pixels, %3 % of the picture")
                     .arg(range, locale.toString(count),
                         locale.toString(100.0 * count / total, 'f', 1));
    m_isothermResult->setText(result);
}

// Serves both the fields and the mode box. It ends by calling the viewer even if a text was
// refused, because the mode may have changed all the same.
void AnalysisPanel::applyIsotherm()
{
    // A typed threshold counts once the field reads it; a refused one stays in its field, to be
    // mended, and the isotherm keeps the last threshold it was given.
    QString hint;
    for (TemperatureField* field : { m_isothermLow, m_isothermHigh }) {
        // A field nobody typed in keeps its stored value at full precision instead of having it
        // read back from its text.
        if (!field->isTyped())
            continue;
        const TemperatureEntry::Reading reading = field->reading();
        if (reading.value) {
            (field == m_isothermLow ? m_isothermLowValue : m_isothermHighValue) = *reading.value;
            // Marks the text as taken over, once the value it stands for is stored.
            field->keepTyped();
        } else if (hint.isEmpty()) {
            // Only the first refused field gets its hint shown, as there is one label for both.
            hint = reading.isEmpty() ? tr("Type a temperature.") : reading.hint;
        }
    }
    m_isothermHint->setText(hint);
    m_isothermHint->setVisible(!hint.isEmpty());
    // The viewer answers with analysisChanged, so refresh has run by the time this returns, and
    // the stored thresholds must be final before the call.
    m_viewer->setIsotherm(Isotherm::Mode(m_isothermMode->currentData().toInt()), m_isothermLowValue,
        m_isothermHighValue, m_viewer->isothermColour());
}

void AnalysisPanel::chooseIsothermColour()
{
    const QColor colour = QColorDialog::getColor(m_viewer->isothermColour(), this, QString());
    // A cancelled dialog returns an invalid colour, and the isotherm then stays untouched.
    if (!colour.isValid())
        return;
    // The colour is handed over in the Off mode as well, where the viewer keeps it for the next
    // isotherm.
    m_viewer->setIsotherm(Isotherm::Mode(m_isothermMode->currentData().toInt()), m_isothermLowValue,
        m_isothermHighValue, colour);
    // Must follow setIsotherm, because the swatch is painted with the colour read back from the
    // viewer.
    updateIsothermColourButton();
}

void AnalysisPanel::updateIsothermColourButton()
{
    QPixmap swatch(16, 16);
    swatch.fill(m_viewer->isothermColour());
    m_isothermColour->setIcon(QIcon(swatch));
}

// Passes the index on so the viewer marks the same pixel in the picture, then moves the dot in the
// chart. An index of -1 removes both.
void AnalysisPanel::onProfileHovered(int index)
{
    m_viewer->setProfileMarker(index);
    m_profileCursor->clear();
    if (index >= 0) {
        // The point comes from the plotted series rather than a fresh profile, so the dot sits on
        // the line that is drawn. The size check covers an index that no longer fits it.
        const QVector<QPointF> points = m_profileSeries->pointsVector();
        if (index < points.size())
            m_profileCursor->append(points.at(index));
    }
}

// A point at distance 1.41421 with 23.456 degrees becomes the row "1.414,23.46". Without a usable
// line the loop has nothing to run over and the text stays empty.
QString AnalysisPanel::profileText() const
{
    QString text;
    for (const PictureAnalysis::ProfilePoint& p : m_viewer->selectedProfile()) {
        // Plain numbers with a point, whatever the locale: the rows go to other programs.
        text += QString::number(p.distance, 'f', 3) + QLatin1Char(',')
            + QString::number(p.temperature, 'f', 2) + QLatin1Char('\n');
    }
    return text;
}

void AnalysisPanel::copyProfile()
{
    const QString text = profileText();
    // An empty text would wipe what the clipboard holds, so it is left alone.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

// A bin of 40 pixels at 21.5 degrees becomes the row "21.50,40". The temperature is in the shown
// unit, which the row itself does not name.
QString AnalysisPanel::histogramText() const
{
    if (!missingReason(false).isEmpty())
        return QString();
    QString text;
    for (const PictureAnalysis::HistogramBin& bin : m_viewer->selectedHistogram()) {
        // Plain numbers with a point, whatever the locale, as the profile's rows.
        text += QString::number(bin.temperature, 'f', 2) + QLatin1Char(',')
            + QString::number(bin.count) + QLatin1Char('\n');
    }
    return text;
}

void AnalysisPanel::copyHistogram()
{
    const QString text = histogramText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

// The index counts bins as refreshHistogram plotted them. The bins are fetched again here in the
// same order, and the bounds check covers -1 and an index that no longer fits.
void AnalysisPanel::onHistogramHovered(int index)
{
    const QVector<PictureAnalysis::HistogramBin> bins = m_viewer->selectedHistogram();
    QString text;
    if (index >= 0 && index < bins.size()) {
        const PictureAnalysis::HistogramBin& bin = bins.at(index);
        const QLocale locale;
        text = tr("%1%2: %3 pixels")
                   .arg(kelvo::temperatureText(bin.temperature, locale), m_viewer->unitText(),
                       locale.toString(bin.count));
    }
    // Stored for Qt's own delayed tooltip, while showText below brings the text up at once and
    // lets it follow the mouse. Leaving the plot gives an empty text, which clears both.
    m_histogramView->setToolTip(text);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), text, m_histogramView);
}

#include "analysispanel.moc"
