/*
 * Implements small test parts and the composite that joins them into one plug-in root.
 * FakeComposite creates the parts asked for by a bit mask, then answers interface casts by passing
 * the identifier to each part in turn. Shot files flow from the store, which owns them, into the
 * two listers and on to the viewer and plate as plain pointers. Many calls leave a counter or
 * their last arguments in dynamic properties, where an unset counter reads as 0, so the first call
 * records 1.
 */
#include "fakeparts.h"

#include <QDateTime>
#include <QDirIterator>
#include <QLabel>
#include <QSerialPortInfo>

#include <algorithm>

bool FakeSerialDevice::openPort(const QString& portName, qint32 baudRate)
{
    m_port.setPortName(portName);
    m_port.setBaudRate(baudRate);
    return m_port.open(QIODevice::ReadWrite);
}

void FakeSerialDevice::closePort()
{
    // A port that is not open emits nothing, so a repeated close gives one portClosed().
    if (m_port.isOpen()) {
        m_port.close();
        emit portClosed();
    }
}

qint64 FakeSerialDevice::writeBytes(const QByteArray& data)
{
    return m_port.isOpen() ? m_port.write(data) : -1;
}

QSerialPortInfo FakePortLookup::findPort(int vendorId, int productId)
{
    setProperty("askedVendor", vendorId);
    setProperty("askedProduct", productId);
    setProperty("findCount", property("findCount").toInt() + 1);
    const QVariant vendor = property("pluggedVendor");
    const QVariant product = property("pluggedProduct");
    // An unset property converts to 0, so without the isValid() test a search for ids 0 and 0
    // would match when nothing is plugged in. The search is counted above even when it fails.
    if (!vendor.isValid() || vendor.toInt() != vendorId || product.toInt() != productId)
        return QSerialPortInfo();
    return QSerialPortInfo::availablePorts().value(0);
}

FakeDmm::FakeDmm()
{
    // An unset property would read as false and make openDevice fail.
    setProperty("openResult", true);
}

bool FakeDmm::openDevice(SerialDeviceInf* port)
{
    setProperty("openCount", property("openCount").toInt() + 1);
    setProperty("openedWith", quintptr(port));
    if (!property("openResult").toBool())
        return false;
    m_open = true;
    // Queued, so the caller has its return value before opened() arrives. closed() is emitted
    // directly: a closeDevice made before the event loop runs is therefore reported first, and
    // opened() still follows.
    QMetaObject::invokeMethod(this, &FakeDmm::opened, Qt::QueuedConnection);
    return true;
}

void FakeDmm::closeDevice()
{
    setProperty("closeCount", property("closeCount").toInt() + 1);
    if (!m_open)
        return;
    m_open = false;
    emit closed();
}

FakeImageFile::FakeImageFile(const QString& path, QObject* parent)
    : QObject(parent)
    , m_info(path)
{
}

void FakeImageFile::setUnit(int unit)
{
    m_unit = unit;
    emit updateUnit(unit);
}

bool FakeShotStore::setFolder(const QString& folder, bool topLevelOnly)
{
    setProperty("lastFolder", folder);
    setProperty("lastTopLevelOnly", topLevelOnly);
    setProperty("setFolderCount", property("setFolderCount").toInt() + 1);
    // Deletes the files of the previous folder, so pointers taken earlier from files() or file()
    // end here. This runs before the folder is checked, so a failed call leaves the store empty.
    qDeleteAll(findChildren<FakeImageFile*>(QString(), Qt::FindDirectChildrenOnly));
    m_files.clear();

    const QFileInfo folderInfo(folder);
    if (folder.isEmpty() || !folderInfo.isDir())
        return false;
    QFileInfoList found;
    QDirIterator it(folder, { QStringLiteral("*.bmp") }, QDir::Files,
        topLevelOnly ? QDirIterator::NoIteratorFlags : QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        found.append(it.fileInfo());
    }
    // Files with equal times keep the order in which the iterator found them: times 10:00, 12:00,
    // 12:00 come out as second, third, first.
    std::stable_sort(found.begin(), found.end(),
        [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    for (const QFileInfo& info : found)
        m_files.append(new FakeImageFile(info.absoluteFilePath(), this));
    return true;
}

void FakeViewer::setImageFile(IImageFile* file)
{
    m_file = file;
    setProperty("setImageFileCount", property("setImageFileCount").toInt() + 1);
    // This is the address of the IImageFile base, which can differ from that of the QObject
    // returned by object(). Compare it with an IImageFile pointer.
    setProperty("imageFile", quintptr(file));
    emit fileUpdated(file);
}

void FakeViewer::setRange(int minV, int maxV)
{
    setProperty("rangeMin", minV);
    setProperty("rangeMax", maxV);
}

void FakeLister::setCollection(IShotStore* files)
{
    clear();
    const QList<IImageFile*> list = files->files();
    for (IImageFile* file : list) {
        // Passing the list as parent appends the item and gives the list ownership, so rows follow
        // the store's order.
        auto* item = new QListWidgetItem(file->fileInfo().fileName(), this);
        item->setData(ListerRole::ImageFile, ListerRole::imageFileData(file));
    }
    setProperty("setCollectionCount", property("setCollectionCount").toInt() + 1);
}

// Selects the first row holding this pointer; a file that is not listed leaves the current row as
// it was.
void FakeLister::selectImageFile(IImageFile* file)
{
    for (int row = 0; row < count(); ++row) {
        if (ListerRole::imageFileOf(item(row)->data(ListerRole::ImageFile)) == file) {
            if (currentRow() != row)
                setCurrentRow(row);
            return;
        }
    }
}

FakeLister2::FakeLister2()
{
    setColumnCount(4);
}

FakeLister2::~FakeLister2()
{
    freeLooseLabels();
}

void FakeLister2::freeLooseLabels()
{
    // Labels the window put into the table go with their rows; the others are ours.
    for (const QPointer<QLabel>& label : qAsConst(m_labels)) {
        // The QPointer turns null once a label is destroyed elsewhere, so such a label is not
        // deleted twice.
        if (label && !label->parent())
            delete label.data();
    }
    m_labels.clear();
}

void FakeLister2::setCollection(IShotStore* files)
{
    // Rows go before the labels: one used as a cell widget is by then destroyed or still has a
    // parent, and freeLooseLabels skips it in both cases.
    setRowCount(0);
    freeLooseLabels();
    const QList<IImageFile*> list = files->files();
    setRowCount(list.size());
    for (int row = 0; row < list.size(); ++row) {
        auto* label = new QLabel;
        m_labels.append(label);
        auto* item = new QTableWidgetItem(list.at(row)->fileInfo().fileName());
        item->setData(ListerRole::ImageFile, ListerRole::imageFileData(list.at(row)));
        // The item keeps only the address, which gives no ownership. Until somebody places the
        // label in a widget, m_labels is what frees it.
        item->setData(ListerRole::Label, quintptr(label));
        item->setData(ListerRole::HasPicture, false);
        setItem(row, 1, item);
    }
    setProperty("setCollectionCount", property("setCollectionCount").toInt() + 1);
}

void FakeLister2::selectImageFile(IImageFile* file)
{
    for (int row = 0; row < rowCount(); ++row) {
        QTableWidgetItem* nameItem = item(row, 1);
        // A cell without an item yields null, hence the test before reading its data.
        if (nameItem && ListerRole::imageFileOf(nameItem->data(ListerRole::ImageFile)) == file) {
            if (currentRow() != row)
                setCurrentCell(row, 1);
            return;
        }
    }
}

void FakeUDisk::refreshDisks()
{
    setProperty("refreshCount", property("refreshCount").toInt() + 1);
    // The count comes from the "disks" property: two entries report 2, an unset property reports
    // 0.
    emit disksFresh(disks().size());
}

void FakePlate::setImageFile(IImageFile* file)
{
    setProperty("setImageFileCount", property("setImageFileCount").toInt() + 1);
    setProperty("imageFile", quintptr(file));
}

FakeComposite::FakeComposite(unsigned parts)
{
    using namespace FakeParts;
    // The factory runs only when its bit is set, so parts not asked for are never built. Widget
    // parts need a QApplication to exist first.
    const auto add = [this, parts](unsigned part, auto make) {
        if (parts & part)
            m_parts.append(make());
    };
    add(SerialDevice, [] { return new FakeSerialDevice; });
    add(PortLookup, [] { return new FakePortLookup; });
    add(Dmm, [] { return new FakeDmm; });
    add(MyDmm, [] { return new FakeMyDmm; });
    add(ShotStore, [] { return new FakeShotStore; });
    add(Viewer, [] { return new FakeViewer; });
    add(Lister, [] { return new FakeLister; });
    // FakeParts::All covers bits 0 to 10, so this part, bit 11, must be named explicitly. If
    // Lister is requested too, that one answers for IImageLister because it was added earlier.
    add(PlainLister, [] { return new FakePlainLister; });
    add(UDisk, [] { return new FakeUDisk; });
    add(DirViewer, [] { return new FakeDirViewer; });
    add(Plate, [] { return new FakePlate; });
    add(Lister2, [] { return new FakeLister2; });
    m_firstContractsOnly = parts & FirstContractsOnly;
}

// qobject_cast to an interface calls this with the interface identifier, which lets one object
// appear to implement what its parts do. The pointer returned belongs to the part, not to the
// composite.
void* FakeComposite::qt_metacast(const char* name)
{
    // Refused before the parts are asked, since FakeViewer and FakePlate would otherwise answer
    // for their second contracts.
    if (m_firstContractsOnly && name
        && (qstrcmp(name, IImageViewer2_iid) == 0 || qstrcmp(name, IImagePlate2_iid) == 0))
        return nullptr;
    if (name && qstrncmp(name, "com.qv.", 7) == 0) {
        for (const QPointer<QObject>& part : m_parts) {
            if (!part)
                continue;
            if (void* answer = part->qt_metacast(name))
                return answer;
        }
        return nullptr;
    }
    return QObject::qt_metacast(name);
}

// Returns the part itself rather than its interface pointer. It asks the parts directly, so the
// FirstContractsOnly refusal does not apply here.
QObject* FakeComposite::partFor(const QString& iid) const
{
    const QByteArray name = iid.toLatin1();
    for (const QPointer<QObject>& part : m_parts) {
        if (part && part->qt_metacast(name.constData()))
            return part;
    }
    return nullptr;
}
