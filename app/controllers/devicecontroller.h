#pragma once

#include <QObject>
#include <QString>

class BrowseController;
class IDmm;
class IUDisk;
class QAction;
class QListWidget;
class QListWidgetItem;
class QWidget;
class SerialDeviceInf;
class SerialRS232VirInf;

// The outside world other than shots: the camera's link and its serial port, the removable
// drives, the link's messages, the user manual and the window's settings and about dialogs.
class DeviceController : public QObject
{
    Q_OBJECT

public:
    // The plug-ins it works through, bound by the window.
    struct Parts
    {
        IDmm* dmm = nullptr;
        SerialDeviceInf* serialDevice = nullptr;
        SerialRS232VirInf* virtualPort = nullptr;
        IUDisk* uDisk = nullptr;
        BrowseController* browse = nullptr;
    };
    // The window's actions and lists it drives.
    struct Views
    {
        QAction* connect = nullptr;
        QAction* disconnect = nullptr;
        QAction* start = nullptr;
        QAction* stop = nullptr;
        QAction* option = nullptr;
        QAction* close = nullptr;
        QAction* about = nullptr;
        QListWidget* messages = nullptr;
        QListWidget* drives = nullptr;
    };

    // USB ids of the camera's serial port.
    static constexpr int cameraVendorId = 0x0483;
    static constexpr int cameraProductId = 0x5740;
    // The message list keeps the latest lines of the device link, this many.
    static constexpr int messageLimit = 10000;
    // The user manual, opened by name (current folder first, then the application folder).
    static QString manualFileName() { return QStringLiteral("Software User Manual.pdf"); }

    // window: the parent of the dialogs and boxes, closed by the Close action.
    DeviceController(const Parts& parts, const Views& views, QWidget* window);

    // Does what action (one of the views' actions) stands for; language is the settings' code.
    void trigger(QAction* action, const QString& language);
    // The action states that follow the link's opened() and closed().
    void linkOpened();
    void linkClosed();
    void addMessage(const QString& text);
    void clearMessages();
    // Connect is on while the camera's port is there.
    void refreshPort();
    bool cameraPortPresent() const;
    // Lists the drives the drive watcher knows.
    void listDrives();
    void openDrive(QListWidgetItem* item);
    void openManual();

signals:
    // The settings dialog was accepted with another language (its code).
    void languageChosen(const QString& code);
    // A drive of the list is to be opened, with all its sub-folders.
    void driveChosen(const QString& drive);
    // The drives changed while a drive was open: it may be the one that went away.
    void openDriveChanged();

private:
    void showSettings(const QString& language);
    void showAbout();
    void setLinkActions(bool open);

    const Parts m_parts;
    const Views m_views;
    QWidget* const m_window;
};
