#pragma once

// Test-only companions: minimal but real objects of the classes the window expects, each
// supplying one interface. Tests steer and observe them through dynamic properties and
// signals, reaching them with FakePlugin::part().

#include "idirviewer.h"
#include "idmm.h"
#include "iimagefile.h"
#include "iimagelister.h"
#include "iimageplate.h"
#include "iimageviewer.h"
#include "ishotstore.h"
#include "iudisk.h"
#include "serialdeviceinf.h"

#include <QAbstractNativeEventFilter>
#include <QFrame>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QSerialPort>
#include <QTableWidget>
#include <QTreeView>
#include <QVector>

class QLabel;

namespace FakeParts {
// Which interfaces a fake plug-in supplies.
enum Part : unsigned {
    SerialDevice = 1u << 0,
    PortLookup = 1u << 1,
    Dmm = 1u << 2,
    MyDmm = 1u << 3,
    ShotStore = 1u << 4,
    Viewer = 1u << 5,
    Lister = 1u << 6,
    UDisk = 1u << 7,
    DirViewer = 1u << 8,
    Plate = 1u << 9,
    Lister2 = 1u << 10,
    PlainLister = 1u << 11, // an IImageLister whose object is a plain QWidget
    FirstContractsOnly = 1u << 12, // the viewer and the plate without IImageViewer2, IImagePlate2
    All = (1u << 11) - 1,
};
}

// Serial device around a real QSerialPort.
class FakeSerialDevice : public QObject, public SerialDeviceInf
{
    Q_OBJECT
    Q_INTERFACES(SerialDeviceInf)

public:
    bool openPort(const QString& portName, qint32 baudRate) override;
    void closePort() override;
    qint64 writeBytes(const QByteArray& data) override;
    QObject* object() override { return this; }

signals:
    void usbRefreshed();
    void bytesReceived(QByteArray data);
    void portClosed();

private:
    QSerialPort m_port;
};

// Port lookup. A port counts as plugged in when the ids asked for equal the properties
// "pluggedVendor" and "pluggedProduct"; it is then answered with a real port of this machine
// (a null port when the machine has none). Records "askedVendor", "askedProduct", "findCount".
class FakePortLookup : public QObject, public SerialRS232VirInf
{
    Q_OBJECT
    Q_INTERFACES(SerialRS232VirInf)

public:
    QSerialPortInfo findPort(int vendorId, int productId) override;
};

// Device link. openDevice answers the property "openResult" (true unless set) and, when it
// opens, emits opened() from the event loop; closeDevice emits closed() when open. Counts
// "openCount" and "closeCount" and keeps the device it was given as "openedWith".
class FakeDmm : public QObject, public IDmm
{
    Q_OBJECT
    Q_INTERFACES(IDmm)

public:
    FakeDmm();
    QObject* object() override { return this; }
    bool openDevice(SerialDeviceInf* port) override;
    void closeDevice() override;
    bool isDeviceOpen() override { return m_open; }

signals:
    void opened();
    void closed();
    void message(QString text);
    void display(const DmmData* data);

private:
    bool m_open = false;
};

class FakeMyDmm : public QObject, public IMyDmm
{
    Q_OBJECT
    Q_INTERFACES(IMyDmm)

public:
    QObject* object() override { return this; }
};

// One shot file as the fake store lists it; loads when the file exists.
class FakeImageFile : public QObject, public IImageFile
{
    Q_OBJECT
    Q_INTERFACES(IImageFile)

public:
    FakeImageFile(const QString& path, QObject* parent);
    QObject* object() override { return this; }
    bool isValid() override { return true; }
    QFileInfo fileInfo() override { return m_info; }
    ThermalImageData* data() override { return &m_data; }
    int unit() override { return m_unit; }
    void setUnit(int unit) override;
    bool load() override { return m_info.exists(); }

signals:
    void updateUnit(int unit);

private:
    QFileInfo m_info;
    ThermalImageData m_data;
    int m_unit = 0;
};

// Collection of a folder's *.bmp files, newest first. Records "lastFolder",
// "lastTopLevelOnly" and "setFolderCount".
class FakeShotStore : public QObject, public IShotStore
{
    Q_OBJECT
    Q_INTERFACES(IShotStore)

public:
    QObject* object() override { return this; }
    bool setFolder(const QString& folder, bool topLevelOnly) override;
    QList<IImageFile*> files() override { return m_files; }
    IImageFile* file(int index) override { return m_files.value(index); }

private:
    QList<IImageFile*> m_files;
};

// Viewer frame. setImageFile reports the file with fileUpdated. Records "setImageFileCount",
// "imageFile" (as an integer) and "tool". Its second contract keeps no shapes and has no
// palettes, isotherm or analysis panel.
class FakeViewer : public QFrame, public IImageViewer, public IImageViewer2
{
    Q_OBJECT
    Q_INTERFACES(IImageViewer IImageViewer2)

public:
    QObject* object() override { return this; }
    IImageFile* imageFile() override { return m_file; }
    void setImageFile(IImageFile* file) override;
    void setTool(int tool) override { setProperty("tool", tool); }
    void setRange(int minV, int maxV) override;
    void removeAllShapes() override { }
    QColor shapeColor() override { return m_color; }
    void setShapeColor(const QColor& c) override { m_color = c; }
    void selectShape(const QObject*) override { }
    const QObject* currentShape() override { return nullptr; }
    void removeSelectedShape() override { }
    QList<QObject*> shapes() override { return {}; }
    const QPixmap& viewPixmap() override { return m_pixmap; }

    QVector<ShapeRecord> shapeRecords() override { return {}; }
    QObject* addShapeRecord(const ShapeRecord&) override { return nullptr; }
    QVector<QRgb> paletteTable() override { return {}; }
    QStringList paletteNames() override { return {}; }
    QString paletteName() override { return QString(); }
    void setPaletteName(const QString&) override { }
    IsothermRecord isothermRecord() override { return {}; }
    void setIsothermRecord(const IsothermRecord&) override { }
    IsothermBand isothermBand() override { return {}; }
    void setPixelGrid(bool) override { }
    void setShowSpots(bool) override { }
    void zoomIn() override { }
    void zoomOut() override { }
    void zoomToFit() override { }
    void zoomOneToOne() override { }
    QWidget* analysisPanel() override { return nullptr; }

signals:
    void shapeParamUpdate(QObject* shape, SelParam* param);
    void fileUpdated(IImageFile* file);
    void selectedShape(const QObject* shape);
    void cursorInfo(const QPoint& cursor, double temper, const QString& unit);
    void removedShape(const QObject* shape);
    void updateUnit(int unit);

private:
    IImageFile* m_file = nullptr;
    QColor m_color = Qt::red;
    QPixmap m_pixmap;
};

// Thumbnail list: one item per file, text the file name, role 257 the file.
class FakeLister : public QListWidget, public IImageLister
{
    Q_OBJECT
    Q_INTERFACES(IImageLister)

public:
    QObject* object() override { return this; }
    void setCollection(IShotStore* files) override;
    void selectImageFile(IImageFile* file) override;
};

// Detail table: column 1 holds the file name item with roles 257, 258 (a fresh label) and 259.
class FakeLister2 : public QTableWidget, public IImageLister2
{
    Q_OBJECT
    Q_INTERFACES(IImageLister2)

public:
    FakeLister2();
    ~FakeLister2() override;
    QObject* object() override { return this; }
    void setCollection(IShotStore* files) override;
    void selectImageFile(IImageFile* file) override;

private:
    void freeLooseLabels();
    QVector<QPointer<QLabel>> m_labels;
};

// A thumbnail lister whose object is no list widget.
class FakePlainLister : public QWidget, public IImageLister
{
    Q_OBJECT
    Q_INTERFACES(IImageLister)

public:
    QObject* object() override { return this; }
    void setCollection(IShotStore*) override { }
    void selectImageFile(IImageFile*) override { }
};

// Drive watcher: disks() answers the property "disks"; refreshDisks() counts "refreshCount"
// and reports with disksFresh.
class FakeUDisk : public QObject, public IUDisk, public QAbstractNativeEventFilter
{
    Q_OBJECT
    Q_INTERFACES(IUDisk)

public:
    QObject* object() override { return this; }
    QAbstractNativeEventFilter* nativeFilter() override { return this; }
    QStringList disks() override { return property("disks").toStringList(); }
    void refreshDisks() override;
    bool nativeEventFilter(const QByteArray&, void*, long*) override { return false; }

signals:
    void disksFresh(int count);
};

class FakeDirViewer : public QTreeView, public IDirViewer
{
    Q_OBJECT
    Q_INTERFACES(IDirViewer)

public:
    QObject* object() override { return this; }

signals:
    void dirChanged(QString dir);
};

// Palette plate frame. Records "setImageFileCount" and "imageFile"; its second contract does
// nothing.
class FakePlate : public QFrame, public IImagePlate, public IImagePlate2
{
    Q_OBJECT
    Q_INTERFACES(IImagePlate IImagePlate2)

public:
    QObject* object() override { return this; }
    void setImageFile(IImageFile* file) override;
    void showRange(int, int) override { }
    void setPaletteName(const QString&) override { }

signals:
    void rangeChanged(int minV, int maxV);
};

// The plug-in root: answers each identifier with the part that supplies it.
class FakeComposite : public QObject
{
public:
    explicit FakeComposite(unsigned parts);
    void* qt_metacast(const char* name) override;

protected:
    QObject* partFor(const QString& iid) const;

private:
    QVector<QPointer<QObject>> m_parts;
    bool m_firstContractsOnly = false;
};
