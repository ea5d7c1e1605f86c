#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QAbstractNativeEventFilter;
class QFrame;
class QListWidget;
class QObject;
class QTableWidget;
class QTreeView;
class IDirViewer;
class IDmm;
class IImageLister;
class IImageLister2;
class IImagePlate;
class IImagePlate2;
class IImagePlate3;
class IImageViewer;
class IImageViewer2;
class IMyDmm;
class IShotStore;
class IUDisk;
class SerialDeviceInf;
class SerialRS232VirInf;

// The interfaces and widgets one scan bound. A later file that supplies an interface replaces
// what an earlier one gave, widget included.
struct BoundPlugins
{
    SerialDeviceInf* serialDevice = nullptr;
    SerialRS232VirInf* virtualPort = nullptr;
    IDmm* dmm = nullptr;
    IMyDmm* myDmm = nullptr;
    IShotStore* shotStore = nullptr;
    IImageViewer* viewer = nullptr;
    QFrame* viewerFrame = nullptr;
    IImageLister* lister = nullptr;
    QListWidget* listerWidget = nullptr;
    IUDisk* uDisk = nullptr;
    QAbstractNativeEventFilter* uDiskFilter = nullptr;
    IDirViewer* dirViewer = nullptr;
    QTreeView* dirViewerWidget = nullptr;
    IImagePlate* plate = nullptr;
    QFrame* plateFrame = nullptr;
    IImageLister2* lister2 = nullptr;
    QTableWidget* lister2Widget = nullptr;
    // The second contracts of the viewer and the plate, from the instance that gave the first.
    IImageViewer2* viewer2 = nullptr;
    IImagePlate2* plate2 = nullptr;
    // Optional later contracts of the same instance: null from a plug-in built before them.
    IImagePlate3* plate3 = nullptr;

    // Every required interface is there, and each widget interface's object is of the class
    // the window lays out (QFrame, QListWidget, QTreeView, QFrame, QTableWidget).
    bool isComplete() const;
    // The identifiers of the required interfaces that are missing, in binding order.
    QStringList missing() const;
};

// Scans one folder for plug-ins and binds the thirteen interfaces the window needs. Files are
// taken in name order ignoring case; only regular files with the platform's library suffix
// (any case) are loaded. Loaded libraries stay loaded for the rest of the process.
class PluginBinder
{
public:
    enum class Outcome {
        Bound, // a plug-in that supplied at least one interface
        NoInterface, // a plug-in that supplied none of the thirteen
        NotAPlugin, // the library did not load or holds no Qt plug-in
        Skipped, // not a regular file with the library suffix
    };

    struct FileRecord
    {
        QString fileName;
        Outcome outcome = Outcome::Skipped;
        QString reason; // why a file was not bound, for diagnostics
        QStringList interfaces; // the identifiers it supplied, in binding order
    };

    // The folder Kelvo binds from: Lib under the application folder, or the application
    // folder itself when there is no Lib.
    static QString defaultFolder();
    static QString defaultFolder(const QString& appDir);

    // The thirteen identifiers in the order every plug-in is asked for them.
    static QStringList interfaceIds();

    BoundPlugins bind(const QString& folder);

    const QVector<FileRecord>& records() const { return m_records; }

private:
    QStringList bindInstance(QObject* instance, BoundPlugins& bound);

    QVector<FileRecord> m_records;
};
