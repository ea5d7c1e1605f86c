#pragma once

#include <QTabWidget>

class ImageViewer;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class ProfileChartView;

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

    QSize sizeHint() const override;

public slots:
    void refresh();
    void copyProfile();

private slots:
    void onProfileHovered(int index);
    void applyIsotherm();
    void chooseIsothermColour();

private:
    QWidget* makeProfilePage();
    QWidget* makeHistogramPage();
    QWidget* makeIsothermPage();
    void refreshProfile();
    void refreshHistogram();
    void refreshIsothermResult();
    void followIsotherm();
    // Why there is nothing to draw, or empty when there is.
    QString missingReason(bool needsLine) const;
    void updateIsothermColourButton();

    ImageViewer* m_viewer;
    QString m_shownUnit;

    QStackedWidget* m_profileStack = nullptr;
    QLabel* m_profileNote = nullptr;
    ProfileChartView* m_profileView = nullptr;
    QtCharts::QLineSeries* m_profileSeries = nullptr;
    QtCharts::QScatterSeries* m_profileCursor = nullptr;
    QtCharts::QValueAxis* m_profileX = nullptr;
    QtCharts::QValueAxis* m_profileY = nullptr;
    QPushButton* m_copyButton = nullptr;

    QStackedWidget* m_histogramStack = nullptr;
    QLabel* m_histogramNote = nullptr;
    QLabel* m_histogramTitle = nullptr;
    QtCharts::QChartView* m_histogramView = nullptr;
    QtCharts::QLineSeries* m_histogramSeries = nullptr;
    QtCharts::QLineSeries* m_rangeLow = nullptr;
    QtCharts::QLineSeries* m_rangeHigh = nullptr;
    QtCharts::QValueAxis* m_histogramX = nullptr;
    QtCharts::QValueAxis* m_histogramY = nullptr;

    QComboBox* m_isothermMode = nullptr;
    QDoubleSpinBox* m_isothermLow = nullptr;
    QDoubleSpinBox* m_isothermHigh = nullptr;
    QToolButton* m_isothermColour = nullptr;
    QLabel* m_isothermResult = nullptr;
};
