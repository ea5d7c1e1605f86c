#pragma once

#include <QTabWidget>

class ImageViewer;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class PointChartView;
class TemperatureField;

namespace QtCharts {
class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
}

// The viewer's analysis tools beside the picture: the selected line's profile, the histogram of
// the selected shape (or the whole picture) and the isotherm. It reads everything from its
// viewer and redraws whenever the viewer says the analysis changed.
class AnalysisPanel : public QTabWidget
{
    Q_OBJECT
public:
    explicit AnalysisPanel(ImageViewer* viewer, QWidget* parent = nullptr);

    // The profile as "distance,temperature" rows, one per pixel of the line; empty without one.
    QString profileText() const;

    // The histogram as "temperature,pixels" rows, one per level that occurs; empty without one.
    QString histogramText() const;

    QSize sizeHint() const override;

public slots:
    void refresh();
    void copyProfile();
    void copyHistogram();

private slots:
    void onProfileHovered(int index);
    void onHistogramHovered(int index);
    void applyIsotherm();
    void chooseIsothermColour();

private:
    QWidget* makeProfilePage();
    QWidget* makeHistogramPage();
    QWidget* makeIsothermPage();
    // A "Copy data" button at the right end of a row below the page's chart.
    static QPushButton* addCopyButton(QVBoxLayout* page, const QString& name);
    void refreshProfile();
    void refreshHistogram();
    void refreshIsothermResult();
    void followIsotherm();
    // Why there is nothing to draw, or empty when there is.
    QString missingReason(bool needsLine) const;
    void updateIsothermColourButton();
    // The isotherm's thresholds as the fields show them, in the shown unit.
    void showIsothermValues();
    void setIsothermUnit(const QString& unit);

    ImageViewer* m_viewer;
    QString m_shownUnit;

    QStackedWidget* m_profileStack = nullptr;
    QLabel* m_profileNote = nullptr;
    PointChartView* m_profileView = nullptr;
    QtCharts::QLineSeries* m_profileSeries = nullptr;
    QtCharts::QScatterSeries* m_profileCursor = nullptr;
    QtCharts::QValueAxis* m_profileX = nullptr;
    QtCharts::QValueAxis* m_profileY = nullptr;
    QPushButton* m_copyButton = nullptr;

    QStackedWidget* m_histogramStack = nullptr;
    QLabel* m_histogramNote = nullptr;
    QLabel* m_histogramTitle = nullptr;
    PointChartView* m_histogramView = nullptr;
    QtCharts::QLineSeries* m_histogramSeries = nullptr;
    QtCharts::QLineSeries* m_rangeLow = nullptr;
    QtCharts::QLineSeries* m_rangeHigh = nullptr;
    QtCharts::QValueAxis* m_histogramX = nullptr;
    QtCharts::QValueAxis* m_histogramY = nullptr;
    QPushButton* m_copyHistogramButton = nullptr;

    QComboBox* m_isothermMode = nullptr;
    TemperatureField* m_isothermLow = nullptr;
    TemperatureField* m_isothermHigh = nullptr;
    QLabel* m_isothermLowUnit = nullptr;
    QLabel* m_isothermHighUnit = nullptr;
    QLabel* m_isothermHint = nullptr;
    // The thresholds in the shown unit: what the fields show and the viewer is given.
    double m_isothermLowValue = 30.0;
    double m_isothermHighValue = 40.0;
    QToolButton* m_isothermColour = nullptr;
    QLabel* m_isothermResult = nullptr;
};
