/*
 * Loads the libraries of a folder and gathers the interfaces they supply into one BoundPlugins.
 * bind goes through the entries by name, passes each loaded root object to bindInstance, and
 * leaves one record per entry with the outcome. An interface supplied again by a later library
 * replaces the earlier one. missing then checks the result against interfaceIds, whose order it
 * shares, and isComplete is true when that list is empty.
 */
#include "pluginbinder.h"

#include "pluginlibrary.h"

#include "idirviewer.h"
#include "idmm.h"
#include "iimagelister.h"
#include "iimageplate.h"
#include "iimageviewer.h"
#include "ishotstore.h"
#include "iudisk.h"
#include "serialdeviceinf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QListWidget>
#include <QPluginLoader>
#include <QTableWidget>
#include <QTreeView>

namespace {
template <typename Widget> Widget* widgetOf(QObject* object)
{
    // A meta-object cast: null when the object is not of that class.
    return object ? qobject_cast<Widget*>(object) : nullptr;
}

// qt_metacast looks the interface up by its identifier and returns a pointer already adjusted to
// that base, or null, so the static_cast from void* is right only when iid belongs to Interface.
// The instance itself must not be null.
template <typename Interface> Interface* answer(QObject* instance, const char* iid)
{
    return static_cast<Interface*>(instance->qt_metacast(iid));
}
}

bool BoundPlugins::isComplete() const
{
    return missing().isEmpty();
}

QStringList BoundPlugins::missing() const
{
    // A widget interface whose object is not of the window's widget class counts as missing:
    // the window could not lay it out.
    const bool present[] = { serialDevice != nullptr, virtualPort != nullptr, dmm != nullptr,
        myDmm != nullptr, shotStore != nullptr, viewer && viewerFrame, viewer2 != nullptr,
        lister && listerWidget, uDisk != nullptr, dirViewer && dirViewerWidget, plate && plateFrame,
        plate2 != nullptr, lister2 && lister2Widget };
    // present and interfaceIds go by position: an interface added to one needs its entry at the
    // same place in the other, or the wrong name is reported.
    const QStringList ids = PluginBinder::interfaceIds();
    QStringList result;
    for (int i = 0; i < ids.size(); ++i) {
        if (!present[i])
            result.append(ids.at(i));
    }
    return result;
}

QString PluginBinder::defaultFolder()
{
    return defaultFolder(QCoreApplication::applicationDirPath());
}

QString PluginBinder::defaultFolder(const QString& appDir)
{
    QDir dir(appDir);
    dir.cd(QStringLiteral("Lib")); // stays in the application folder when there is no Lib
    return dir.absolutePath();
}

QStringList PluginBinder::interfaceIds()
{
    return { QStringLiteral(SerialDeviceInf_iid), QStringLiteral(SerialRS232VirInf_iid),
        QStringLiteral(IDmm_iid), QStringLiteral(IMyDmm_iid), QStringLiteral(IShotStore_iid),
        QStringLiteral(IImageViewer_iid), QStringLiteral(IImageViewer2_iid),
        QStringLiteral(IImageLister_iid), QStringLiteral(IUDisk_iid),
        QStringLiteral(IDirViewer_iid), QStringLiteral(IImagePlate_iid),
        QStringLiteral(IImagePlate2_iid), QStringLiteral(IImageLister2_iid) };
}

BoundPlugins PluginBinder::bind(const QString& folder)
{
    m_records.clear();
    BoundPlugins bound;

    const QDir dir(folder);
    // The order decides which library wins: with a.so and B.so supplying the same interface,
    // ignoring case puts B.so last and its object is kept.
    const QFileInfoList entries
        = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    const QString suffix = kelvo::pluginSuffix();
    for (const QFileInfo& entry : entries) {
        FileRecord record;
        record.fileName = entry.fileName();
        // suffix() is what follows the last dot: if the wanted suffix is "so", libx.so.1 has "1"
        // and is passed over, while X.SO is taken.
        if (!entry.isFile() || entry.suffix().compare(suffix, Qt::CaseInsensitive) != 0) {
            record.reason = entry.isFile() ? QStringLiteral("not a .%1 file").arg(suffix)
                                           : QStringLiteral("not a regular file");
            m_records.append(record);
            continue;
        }

        // The loader is a temporary: destroying it leaves the library loaded.
        QPluginLoader loader(entry.absoluteFilePath());
        // Loads the library if needed and creates its root object, which belongs to the library
        // and lives until that is unloaded; the pointers in bound rely on this.
        QObject* instance = loader.instance();
        if (!instance) {
            record.outcome = Outcome::NotAPlugin;
            record.reason = loader.errorString();
            m_records.append(record);
            continue;
        }
        record.interfaces = bindInstance(instance, bound);
        if (record.interfaces.isEmpty()) {
            record.outcome = Outcome::NoInterface;
            record.reason = QStringLiteral("supplies none of the interfaces");
        } else {
            record.outcome = Outcome::Bound;
        }
        m_records.append(record);
    }
    return bound;
}

QStringList PluginBinder::bindInstance(QObject* instance, BoundPlugins& bound)
{
    QStringList supplied;
    const auto take = [&supplied](auto* answered, auto*& member, const char* iid) {
        if (!answered)
            return false;
        // Reached only with an answer, so an instance without the interface leaves an earlier
        // library's pointer in place.
        member = answered;
        supplied.append(QString::fromLatin1(iid));
        return true;
    };

    take(answer<SerialDeviceInf>(instance, SerialDeviceInf_iid), bound.serialDevice,
        SerialDeviceInf_iid);
    take(answer<SerialRS232VirInf>(instance, SerialRS232VirInf_iid), bound.virtualPort,
        SerialRS232VirInf_iid);
    take(answer<IDmm>(instance, IDmm_iid), bound.dmm, IDmm_iid);
    take(answer<IMyDmm>(instance, IMyDmm_iid), bound.myDmm, IMyDmm_iid);
    take(answer<IShotStore>(instance, IShotStore_iid), bound.shotStore, IShotStore_iid);
    // A second contract works on the frame of the first, so it is taken from the same instance
    // only, and a later first contract without one leaves it missing.
    if (take(answer<IImageViewer>(instance, IImageViewer_iid), bound.viewer, IImageViewer_iid)) {
        // A wrong widget class gives null here while the interface still counts as supplied; that
        // is how missing can list an interface that a file's record also names.
        bound.viewerFrame = widgetOf<QFrame>(bound.viewer->object());
        bound.viewer2 = nullptr;
        take(answer<IImageViewer2>(instance, IImageViewer2_iid), bound.viewer2, IImageViewer2_iid);
    }
    if (take(answer<IImageLister>(instance, IImageLister_iid), bound.lister, IImageLister_iid))
        bound.listerWidget = widgetOf<QListWidget>(bound.lister->object());
    if (take(answer<IUDisk>(instance, IUDisk_iid), bound.uDisk, IUDisk_iid))
        bound.uDiskFilter = bound.uDisk->nativeFilter();
    if (take(answer<IDirViewer>(instance, IDirViewer_iid), bound.dirViewer, IDirViewer_iid))
        bound.dirViewerWidget = widgetOf<QTreeView>(bound.dirViewer->object());
    if (take(answer<IImagePlate>(instance, IImagePlate_iid), bound.plate, IImagePlate_iid)) {
        bound.plateFrame = widgetOf<QFrame>(bound.plate->object());
        bound.plate2 = nullptr;
        take(answer<IImagePlate2>(instance, IImagePlate2_iid), bound.plate2, IImagePlate2_iid);
        // Assigned without take: it appears in neither the record nor the missing list, so a plate
        // without it can still be complete. The plain assignment also clears the pointer of an
        // earlier plate.
        bound.plate3 = answer<IImagePlate3>(instance, IImagePlate3_iid);
    }
    // Independent of IImageLister above, so the two can come from different libraries.
    if (take(answer<IImageLister2>(instance, IImageLister2_iid), bound.lister2, IImageLister2_iid))
        bound.lister2Widget = widgetOf<QTableWidget>(bound.lister2->object());
    return supplied;
}
