#pragma once

#include "browsecontroller.h"
#include "devicecontroller.h"
#include "measurecontroller.h"
#include "pluginbinder.h"
#include "reportcontroller.h"
#include "reportinput.h"

#include "idirviewer.h"
#include "idmm.h"
#include "iimagefile.h"
#include "iimagelister.h"
#include "iimageplate.h"
#include "iimageviewer.h"
#include "ishotstore.h"
#include "iudisk.h"
#include "serialdeviceinf.h"

#include <QColor>
#include <QLocale>
#include <QMainWindow>
#include <QMetaObject>
#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QVector>

#include <functional>

class QLabel;
class QListWidgetItem;
class QMenu;
class QTableWidgetItem;

class ContextMenuController;
class DiplayThumbnailThread;
class KeyboardController;
class OpeningController;
class ShotSession;
class ViewerPanel;
class ViewMenuController;
class WindowLayout;

namespace Ui {
class ViewerPage;
class Widget;
}

// Kelvo's main window. It binds the plug-ins of one folder at construction, lays out its panes
// (WindowLayout) and wires the plug-ins to the controllers that own each concern; its slots are
// forwards to them.
class Widget : public QMainWindow
{
    Q_OBJECT

public:
    // Binds the plug-ins of Lib under the application folder and keeps its options in
    // options.xml next to the program.
    explicit Widget(QWidget* parent = nullptr);
    // Binds the plug-ins of pluginFolder and keeps its options in optionsPath.
    Widget(const QString& pluginFolder, const QString& optionsPath, QWidget* parent = nullptr);
    ~Widget() override;

    // USB ids of the camera's serial port.
    static constexpr int cameraVendorId = DeviceController::cameraVendorId;
    static constexpr int cameraProductId = DeviceController::cameraProductId;
    // The message list keeps the latest lines of the device link, this many.
    static constexpr int messageLimit = DeviceController::messageLimit;
    // The dynamic property of a shape tool action that holds its tool number (0 Select,
    // 1 Dot, 2 Line, 3 Rectangle, 4 Circle).
    static constexpr const char* toolNumberProperty = MeasureController::toolNumberProperty;
    // The user manual, opened by name (current folder first, then the application folder).
    static QString manualFileName() { return DeviceController::manualFileName(); }

    // Whether every required interface was bound. When not, the window touches no interface
    // and the program reports missingPlugins() and ends.
    bool isBound() const { return m_bound; }
    // The Viewer tab's widgets, made when something first needs them and otherwise just after
    // the window's first paint: the window shows without waiting for them. Null while unbound.
    Ui::ViewerPage* viewerPage();
    // What is missing when the binding failed (MissingPlugins::describe); empty when bound.
    QStringList missingPlugins() const { return m_missingPlugins; }
    const QVector<PluginBinder::FileRecord>& pluginRecords() const { return m_pluginRecords; }
    QString pluginFolder() const { return m_pluginFolder; }
    QString optionsPath() const { return m_optionsPath; }
    // The connections connectSignals() made, in its order; each one must be valid.
    const QVector<QMetaObject::Connection>& signalConnections() const { return m_connections; }

    QString language() const { return m_language; }
    QColor shapeColor() const;
    QString preDir() const;
    QString preExportDir() const;
    // The palette the viewer and the plate show shots in (a viewer palette name).
    QString paletteName() const;
    // The viewer's View menu (its context menu): palette, zoom, marks and analysis.
    QMenu* viewMenu() const;
    // 0 while a drive (or nothing) is open, 1 while a folder from the folder dialog is open.
    int dirMode() const;

    // The shot the viewer shows, or null.
    IImageFile* currentFile() const;
    // The running thumbnail walk of the open folder, or null.
    const DiplayThumbnailThread* thumbnailThread() const;

    // Opens a folder (only its own level when topLevelOnly) or a drive (with its sub-folders)
    // into the collection and both listers, and starts a thumbnail walk over them.
    void loadFolder(const QString& folder, bool topLevelOnly);

    // The save-file dialog of the export: (parent, caption, start folder, filter) -> the chosen
    // file or an empty text. QFileDialog::getSaveFileName unless replaced.
    using SaveFileDialog = ReportController::SaveFileDialog;
    void setSaveFileDialog(const SaveFileDialog& dialog);

    // The cursor readout "X:%1 Y:%2   %3%4": the coordinates with at least three digits, the
    // temperature with one decimal in the locale's notation, the unit as given.
    static QString cursorReadout(
        const QPoint& cursor, double temper, const QString& unit, const QLocale& locale);

    // Where each shot's annotations are kept ($XDG_DATA_HOME/kelvo/annotations).
    QString annotationFolder() const;
    // Opens a folder (its own shots) or a shot (its folder, then the shot in the viewer), as the
    // command line and a drop on the window do. A path that is not there, cannot be read or is
    // neither is refused with a message naming it; false then.
    bool openPath(const QString& path);
    // At start, once the window shows: the first of paths when there is one, else the last
    // folder when reopenLastFolder() and it is still there.
    void openAtStart(const QStringList& paths);
    // The folders opened last, newest first (at most eight), and whether the last is reopened
    // at start.
    QStringList recentFolders() const;
    bool reopenLastFolder() const;
    // The folder whose shots the listers hold (empty when none), and the shot in the viewer.
    QString openFolder() const;

    // Applies every value options.xml holds; runs at the first show, so that a later show (a
    // restore from minimised) keeps the choices made since start.
    void readOptions();
    // Writes options.xml from the window's values; a failure is shown in a warning box.
    void writeOptions();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    // The device link, serial port, drives and messages: DeviceController.
    void slotAction();
    void slotDmmOpened();
    void slotDmmClosed();
    void slotMessage(QString msg);
    void slotDmmDisplay(const DmmData* data);
    void slotUSBRefreshed();
    void slotDisksFresh(int count);
    void slotLstDriverItemClicked(QListWidgetItem* item);
    void on_actionClearMsg_triggered();
    void on_actionManual_triggered();
    void on_actionTest_triggered();

    // Browsing, opening and the Viewer tab's readouts: BrowseController, OpeningController,
    // ViewerPanel, ShotSession.
    void slotActGroupToggled(bool b);
    void slotActShowModeTriggered(bool b);
    void slotActImageViewerToggled(bool b);
    void slotImageListerItemDoubleClicked(QListWidgetItem* item);
    void slotImageListerCurrentRowChanged(int row);
    void slotImageLister2CurrentRowChanged(QModelIndex current, QModelIndex previous);
    void slotImageLister2ItemDoubleClicked(QTableWidgetItem* item);
    void slotDirViewerDirChanged(QString dir);
    void slotImagePlateRangeChanged(int minV, int maxV);
    void slotImageViewerFileUpdated(IImageFile* file);
    void slotImageViewerCursorInfo(const QPoint& cursor, double temper, const QString& unit);
    void slotUpdateUnit(int unit);
    void on_actView_triggered();
    void on_actView2_triggered();
    void slotCbUnitCurrentIndexChanged(int index);

    // Measuring: MeasureController.
    void slotImageViewerShapeParamUpdate(QObject* shape, SelParam* param);
    void slotImageViewerSelectedShape(const QObject* shape);
    void slotImageViewerRemovedShape(const QObject* shape);
    void slotTblImageSelsClicked(QModelIndex index);
    void on_actRemoveShape_triggered();

    // The thumbnail walk's results: BrowseController.
    void slotLister2AddLabel(int row, QLabel* label);
    void slotRefreshLister1(int row);

    // Reports: ReportController.
    void on_actionExport_triggered();
    void slotReportSelectionTriggered();

private:
    // A warning box: text, and under it the system's reason for the failure.
    void showFailure(const QString& text, const QString& reason);

    void construct();
    void bindPlugins();
    void createShotControllers();
    void createWindowControllers();
    void createOpening();
    void createDevice();
    void completeViewerPage();
    void connectSignals();
    void connectBrowsing();
    void connectViewer();
    // Connects by signature and keeps the connection for signalConnections().
    void keep(QObject* sender, const char* signal, const char* slot);
    void applyPalette(const QString& name);

    Ui::Widget* ui;
    Ui::ViewerPage* m_page = nullptr;
    const QString m_pluginFolder;
    const QString m_optionsPath;
    bool m_bound = false;
    QVector<PluginBinder::FileRecord> m_pluginRecords;
    QStringList m_missingPlugins;
    QVector<QMetaObject::Connection> m_connections;
    BoundPlugins m_plugins; // set only by bindPlugins()
    WindowLayout* m_layout = nullptr;

    // Settings (options.xml).
    QString m_language;
    bool m_optionsRead = false;
    bool m_portCheckPosted = false;

    // The concerns, each with its state and slots.
    BrowseController* m_browse = nullptr;
    MeasureController* m_measure = nullptr;
    ShotSession* m_session = nullptr;
    ReportController* m_report = nullptr;
    ViewMenuController* m_view = nullptr;
    OpeningController* m_opening = nullptr;
    KeyboardController* m_keyboard = nullptr;
    ContextMenuController* m_menus = nullptr;
    ViewerPanel* m_panel = nullptr; // made with the Viewer tab's widgets
    DeviceController* m_device = nullptr;
};
