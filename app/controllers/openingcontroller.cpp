/*
 * Turns every request to open something (a drop, a recent folder, a start path, the folder dialog,
 * the sub-folders button) into a loadFolder() call, and a shot's path into openInViewer() after
 * it. The browse controller keeps the open folder and the session keeps the shown shot; this class
 * holds widgets and asks those two afresh whenever it writes the title, the status label or the
 * hint. A folder is loaded before its shot is looked up, since the shot is taken from the new
 * collection.
 */
#include "openingcontroller.h"

#include "browsecontroller.h"
#include "opentarget.h"
#include "recentfolders.h"
#include "shotsession.h"
#include "windowtexts.h"

#include "iimagefile.h"
#include "ishotstore.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

// The label, menu and hint are made before the signals are connected and before the first update
// calls, because the slots use these widgets without a null check.
OpeningController::OpeningController(const Parts& parts, const Views& views, QObject* parent)
    : QObject(parent)
    , m_parts(parts)
    , m_views(views)
{
    // Qt sends drag and drop events only to a widget that accepts drops, so the filter below
    // depends on this.
    m_views.window->setAcceptDrops(true);
    m_views.window->installEventFilter(this);
    makeStatusAndMenu();
    makeListerHint();
    connect(
        m_parts.browse, &BrowseController::folderOpened, this, &OpeningController::folderOpened);
    connect(m_parts.browse, &BrowseController::recentFoldersChanged, this,
        &OpeningController::updateRecentMenu);
    connect(m_views.tabs, &QTabWidget::currentChanged, this, [this] { updateTitle(); });
    updateListerHint();
    updateTitle();
}

void OpeningController::makeStatusAndMenu()
{
    m_statusFolder = new QLabel;
    m_statusFolder->setObjectName(QStringLiteral("lblStatusFolder"));
    // The status bar takes ownership of the label. As a permanent widget it stays visible while
    // showMessage() shows a text.
    m_views.statusBar->addPermanentWidget(m_statusFolder);

    // The Directory button opens the folder dialog; its arrow lists the folders opened last.
    m_recentMenu = new QMenu(m_views.window);
    m_recentMenu->setObjectName(QStringLiteral("menuRecentFolders"));
    m_views.directory->setMenu(m_recentMenu);
    QWidget* button = m_views.sourceBar->widgetForAction(m_views.directory);
    // The cast gives null when the bar has no tool button for the action; the popup mode is then
    // left alone.
    if (auto* toolButton = qobject_cast<QToolButton*>(button))
        toolButton->setPopupMode(QToolButton::MenuButtonPopup);
    updateRecentMenu();
}

void OpeningController::makeListerHint()
{
    // Above the (empty) lists: what to do next, and for a card's root the offer to take in its
    // sub-folders.
    m_listerHint = new QWidget;
    m_listerHint->setObjectName(QStringLiteral("listerHint"));
    auto* hintLayout = new QHBoxLayout(m_listerHint);
    hintLayout->setContentsMargins(6, 12, 6, 12);
    m_listerHintText = new QLabel;
    m_listerHintText->setObjectName(QStringLiteral("lblListerHint"));
    m_listerHintText->setWordWrap(true);
    m_openWithSubFolders
        = new QPushButton(QCoreApplication::translate("Widget", "Open with sub-folders"));
    m_openWithSubFolders->setObjectName(QStringLiteral("btnOpenWithSubFolders"));
    hintLayout->addWidget(m_listerHintText, 1);
    hintLayout->addWidget(m_openWithSubFolders);
    // The index counts the items the window has already put in the column, so it must follow any
    // change to their order.
    m_views.listerColumn->insertWidget(2, m_listerHint);
    connect(m_openWithSubFolders, &QPushButton::clicked, this, [this] {
        // Folder and mode are read before loadFolder() replaces the collection, and the mode is
        // set again once the same folder is loaded with its sub-folders.
        const QString folder = m_parts.browse->openFolder();
        const int dirMode = m_parts.browse->dirMode();
        loadFolder(folder, false);
        m_parts.browse->setDirMode(dirMode);
    });
}

bool OpeningController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    // One cast serves both events, as QDragEnterEvent derives from QDropEvent. Of several dropped
    // files the first alone counts.
    auto* drop = static_cast<QDropEvent*>(event);
    const QList<QUrl> urls = drop->mimeData()->urls();
    // Taken as a copy whatever the source proposes: a source told "moved" may delete the shot.
    // A drag that cannot be copied is refused.
    if (urls.isEmpty() || !urls.first().isLocalFile()
        || !(drop->possibleActions() & Qt::CopyAction))
        return QObject::eventFilter(watched, event);
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() == QEvent::Drop) {
        // The drop ends before anything opens, so the source is not held while a message
        // shows.
        const QString path = urls.first().toLocalFile();
        QMetaObject::invokeMethod(
            this, [this, path] { openPath(path); }, Qt::QueuedConnection);
    }
    // Returning true keeps the event from the window's own handlers, which could change the answer
    // given here.
    return true;
}

void OpeningController::loadFolder(const QString& folder, bool topLevelOnly)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents(); // lets the wait cursor show before the work

    resetCollection(folder, topLevelOnly);
    m_views.tabs->setCurrentIndex(0);

    QApplication::restoreOverrideCursor();
    // resetCollection() stopped the walk over the old shots; the new one starts once the new
    // collection is in place.
    m_parts.browse->startThumbnails();
}

void OpeningController::resetCollection(const QString& folder, bool topLevelOnly)
{
    // The walk is stopped and the session closed before setCollection(), so neither is still
    // working on a shot of the old collection while it is replaced.
    m_parts.browse->stopThumbnails();
    // An old message goes; what saving the shown shot's annotations reports stays.
    m_views.statusBar->clearMessage();
    m_parts.session->close();
    m_parts.browse->setCollection(folder, topLevelOnly);
}

bool OpeningController::openPath(const QString& path)
{
    const OpenTarget target = OpenTarget::resolve(path);
    // Refused before anything is touched, so the open folder and the shown shot stay.
    if (target.kind == OpenTarget::Refused) {
        emit refused(target.reason);
        return false;
    }
    loadFolder(target.folder, true);
    m_parts.browse->folderChosen(target.folder, true);
    // From here on false does not mean that nothing changed: when the shot is missing from the
    // collection or cannot be loaded, its folder is open all the same.
    if (target.kind == OpenTarget::Shot)
        return openShotOfCollection(target.shot);
    return true;
}

bool OpeningController::openShotOfCollection(const QString& shotPath)
{
    // Looked up in the collection rather than opened by path, so the lists and the viewer work on
    // the same IImageFile.
    if (IImageFile* file = m_parts.browse->shotOfPath(shotPath)) {
        m_parts.browse->selectInListers(file);
        return openInViewer(file);
    }
    m_views.statusBar->showMessage(WindowTexts::tr("%1 is not among the shots of its folder.")
                                       .arg(QDir::toNativeSeparators(shotPath)));
    return false;
}

void OpeningController::openAtStart(const QStringList& paths)
{
    if (!paths.isEmpty()) {
        // A refused path does not fall back to the last folder, and further paths are ignored.
        openPath(paths.first());
        return;
    }
    // The last folder comes back only while it is there: a card taken out is no error.
    const QStringList recent = m_parts.browse->recentFolders();
    if (m_parts.browse->reopenLastFolder() && !recent.isEmpty()
        && QFileInfo(recent.first()).isDir()) {
        loadFolder(recent.first(), true);
        m_parts.browse->folderChosen(recent.first(), false);
    }
}

void OpeningController::chooseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(m_views.window, QString(),
        RecentFolders::dialogStartFolder(m_parts.browse->preDir()), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    loadFolder(folder, true);
    m_parts.browse->folderChosen(folder, true);
}

bool OpeningController::openInViewer(IImageFile* file)
{
    if (!file)
        return false;
    if (!file->load()) {
        // The viewer keeps what it shows; the status bar says why, and the shot's thumbnail and
        // row are marked so the user sees which one it was.
        const QString reason = WindowTexts::loadFailure(file, m_locale);
        m_views.statusBar->showMessage(reason);
        m_parts.browse->markUndecodable(file, reason);
        return false;
    }
    // Cleared before open(), which saves the old shot's work and restores the new one's, so a
    // message from either is not wiped.
    m_views.statusBar->clearMessage();
    emit shotOpening();
    m_parts.session->open(file);
    m_views.defaultTool->setChecked(true);
    m_views.tabs->setCurrentIndex(1);
    // Needed besides the currentChanged connection: stepping from shot to shot leaves the tab at
    // 1, so no signal comes and the title would keep the old name.
    updateTitle();
    return true;
}

void OpeningController::stepShot(int step)
{
    if (IImageFile* file = m_parts.browse->step(step, m_parts.session->currentFile()))
        openInViewer(file);
}

void OpeningController::folderOpened()
{
    const QString folder = m_parts.browse->openFolder();
    // The count comes from the shot store, which must hold the new folder's shots before
    // folderOpened is signalled.
    m_statusFolder->setText(folder.isEmpty()
            ? QString()
            : WindowTexts::folderStatus(m_parts.shotStore->files().size(), folder, m_locale));
    updateListerHint();
    updateTitle();
}

void OpeningController::updateListerHint()
{
    const bool empty = m_parts.shotStore->files().isEmpty();
    m_listerHint->setVisible(empty);
    if (!empty)
        return;
    bool offer = false;
    const QString folder = m_parts.browse->openFolder();
    if (folder.isEmpty()) {
        m_listerHintText->setText(WindowTexts::noFolderHint());
    } else {
        // The sub-folders are searched only when they were left out. A card's root without shots
        // of its own gets the offer if its sub-folders hold some; once opened with them,
        // openTopLevelOnly() is false and the button goes, even if the list is still empty.
        offer = m_parts.browse->openTopLevelOnly() && OpenTarget::subFoldersHoldShots(folder);
        m_listerHintText->setText(WindowTexts::noShotsHint(folder, offer));
    }
    m_openWithSubFolders->setVisible(offer);
}

void OpeningController::updateTitle()
{
    QString subject;
    IImageFile* shown = m_parts.session->currentFile();
    const QString folder = m_parts.browse->openFolder();
    // An open shot gives way to the folder's name while the Photos tab is in front; with no folder
    // either, the subject stays empty.
    if (shown && m_views.tabs->currentIndex() == 1)
        subject = shown->fileInfo().fileName();
    else if (!folder.isEmpty())
        subject = WindowTexts::folderName(folder);
    m_views.window->setWindowTitle(WindowTexts::title(subject));
}

void OpeningController::updateRecentMenu()
{
    m_recentMenu->clear();
    const QStringList folders = m_parts.browse->recentFolders();
    for (const QString& folder : folders) {
        QAction* action = m_recentMenu->addAction(QDir::toNativeSeparators(folder));
        // The folder is captured by value because the list is gone by the time of the click. An
        // entry that can no longer be opened, such as a deleted folder, is dropped from the list.
        connect(action, &QAction::triggered, this, [this, folder] {
            if (!openPath(folder))
                m_parts.browse->forgetFolder(folder);
        });
    }
    // The menu stays enabled even when empty: it is the Directory action's own menu, and a
    // disabled menu disables its action, the Directory button with it.
    if (folders.isEmpty())
        m_recentMenu->addAction(WindowTexts::tr("No folder opened yet"))->setEnabled(false);
}
