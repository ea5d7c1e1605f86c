#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class IImagePlate2;
class IImagePlate3;
class IImageViewer2;
class QAction;
class QActionGroup;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QMenu;
class QWidget;
class RangeEditor;

// The viewer's View menu (the picture's context menu) and the settings beside the picture:
// the palette of the viewer and the plate, the pixel grid, hot and cold spots, the analysis
// panel, zoom, and the typed display range, through the second contracts of the viewer and the
// plate.
class ViewMenuController : public QObject
{
    Q_OBJECT

public:
    // window: the parent of the menu and of the widgets it adds to the viewer page.
    ViewMenuController(
        QWidget* viewerFrame, IImageViewer2* viewer, IImagePlate2* plate, QWidget* window);

    // The palette the viewer and the plate show shots in (a viewer palette name).
    QString paletteName() const { return m_paletteName; }
    // Shows the viewer's palette name in the viewer, the plate, the menu and the box; a name the
    // viewer does not know changes nothing.
    void applyPalette(const QString& name);
    static QString paletteTitle(const QString& name);

    // Made by setUp(); null before.
    QMenu* menu() const { return m_menu; }
    RangeEditor* rangeEditor() const { return m_rangeEditor; }
    // Makes the menu, and the palette box, the tool row and the range fields in the viewer page's
    // settings form (its first row, the unit, gives the box its width); the analysis panel goes
    // under the picture in viewerLayout when first asked for.
    void setUp(QFormLayout* settings, int paletteBoxWidth, QGridLayout* viewerLayout);
    // From now on the plate's bar shows the viewer's isotherm (set in the analysis panel or
    // brought back with a shot); a plate without the contract (null) shows none.
    void followIsothermOnPlate(IImagePlate3* plate);

private slots:
    void showIsothermOnPlate();

private:
    void setUpPalettes(const QStringList& names);
    void setUpZoom();
    void setUpSettingsRows(const QStringList& names, QFormLayout* settings, int boxWidth);
    // The viewer's analysis panel under the picture; made on the first call with create.
    QWidget* analysisPanel(bool create);

    QWidget* const m_viewerFrame;
    IImageViewer2* const m_viewer;
    IImagePlate2* const m_plate;
    IImagePlate3* m_isothermPlate = nullptr;
    QWidget* const m_window;
    QGridLayout* m_viewerLayout = nullptr;
    QString m_paletteName;
    QMenu* m_menu = nullptr;
    QAction* m_spots = nullptr;
    QAction* m_analysis = nullptr;
    QPointer<QWidget> m_analysisPanel; // made when first shown
    QActionGroup* m_paletteGroup = nullptr;
    QComboBox* m_paletteBox = nullptr;
    RangeEditor* m_rangeEditor = nullptr;
};
