// What is open and how it gets opened: the title, the status bar and the hints of an empty
// Photos tab; the command line, drops on the window and the recent folders of the Directory
// button.

#include "widget.h"
#include "ui_widget.h"

#include "opentarget.h"
#include "recentfolders.h"
#include "windowtexts.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

void Widget::setUpOpening()
{
    setAcceptDrops(true);

    m_statusFolder = new QLabel;
    m_statusFolder->setObjectName(QStringLiteral("lblStatusFolder"));
    statusBar()->addPermanentWidget(m_statusFolder);

    // The Directory button opens the folder dialog; its arrow lists the folders opened last.
    m_recentMenu = new QMenu(this);
    m_recentMenu->setObjectName(QStringLiteral("menuRecentFolders"));
    actDirectory->setMenu(m_recentMenu);
    if (auto* button = qobject_cast<QToolButton*>(ui->toolBarGroup->widgetForAction(actDirectory)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    updateRecentMenu();

    // Above the (empty) lists: what to do next, and for a card's root the offer to take in its
    // sub-folders.
    m_listerHint = new QWidget;
    m_listerHint->setObjectName(QStringLiteral("listerHint"));
    auto* hintLayout = new QHBoxLayout(m_listerHint);
    hintLayout->setContentsMargins(6, 12, 6, 12);
    m_listerHintText = new QLabel;
    m_listerHintText->setObjectName(QStringLiteral("lblListerHint"));
    m_listerHintText->setWordWrap(true);
    m_openWithSubFolders = new QPushButton(tr("Open with sub-folders"));
    m_openWithSubFolders->setObjectName(QStringLiteral("btnOpenWithSubFolders"));
    hintLayout->addWidget(m_listerHintText, 1);
    hintLayout->addWidget(m_openWithSubFolders);
    ui->layImageLister->insertWidget(2, m_listerHint);
    connect(m_openWithSubFolders, &QPushButton::clicked, this, [this] {
        const QString folder = m_openFolder;
        const int dirMode = m_dirMode;
        loadFolder(folder, false);
        m_dirMode = dirMode;
    });

    connect(ui->tabWidget, &QTabWidget::currentChanged, this, [this] { updateTitle(); });
    updateListerHint();
    updateTitle();
}

void Widget::folderOpened(const QString& folder, bool topLevelOnly)
{
    m_openFolder = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    m_openTopLevelOnly = topLevelOnly;
    m_statusFolder->setText(m_openFolder.isEmpty()
            ? QString()
            : WindowTexts::folderStatus(m_shotStore->files().size(), m_openFolder, m_locale));
    updateListerHint();
    updateTitle();
}

void Widget::updateListerHint()
{
    if (!m_listerHint)
        return;
    const bool empty = m_shotStore->files().isEmpty();
    m_listerHint->setVisible(empty);
    if (!empty)
        return;
    bool offer = false;
    if (m_openFolder.isEmpty()) {
        m_listerHintText->setText(WindowTexts::noFolderHint());
    } else {
        offer = m_openTopLevelOnly && OpenTarget::subFoldersHoldShots(m_openFolder);
        m_listerHintText->setText(WindowTexts::noShotsHint(m_openFolder, offer));
    }
    m_openWithSubFolders->setVisible(offer);
}

void Widget::updateTitle()
{
    QString subject;
    if (currentFile() && ui->tabWidget->currentIndex() == 1)
        subject = currentFile()->fileInfo().fileName();
    else if (!m_openFolder.isEmpty())
        subject = WindowTexts::folderName(m_openFolder);
    setWindowTitle(WindowTexts::title(subject));
}

void Widget::showFeedback(const QString& text)
{
    statusBar()->showMessage(text);
}

void Widget::rememberFolder(const QString& folder)
{
    m_recentFolders = RecentFolders::remember(m_recentFolders, folder);
    updateRecentMenu();
}

void Widget::updateRecentMenu()
{
    if (!m_recentMenu)
        return;
    m_recentMenu->clear();
    for (const QString& folder : qAsConst(m_recentFolders)) {
        QAction* action = m_recentMenu->addAction(QDir::toNativeSeparators(folder));
        connect(action, &QAction::triggered, this, [this, folder] {
            if (!openPath(folder)) {
                m_recentFolders.removeAll(folder);
                updateRecentMenu();
            }
        });
    }
    // The menu stays enabled even when empty: it is the Directory action's own menu, and a
    // disabled menu disables its action, the Directory button with it.
    if (m_recentFolders.isEmpty())
        m_recentMenu->addAction(WindowTexts::tr("No folder opened yet"))->setEnabled(false);
}

bool Widget::openPath(const QString& path)
{
    if (!m_bound)
        return false;
    const OpenTarget target = OpenTarget::resolve(path);
    if (target.kind == OpenTarget::Refused) {
        QMessageBox::warning(this, QString(), target.reason, QMessageBox::Ok);
        return false;
    }
    loadFolder(target.folder, true);
    m_dirMode = 1;
    m_preDir = target.folder;
    rememberFolder(target.folder);
    if (target.kind == OpenTarget::Shot)
        return openShotOfCollection(target.shot);
    return true;
}

bool Widget::openShotOfCollection(const QString& shotPath)
{
    const QString wanted = QFileInfo(shotPath).canonicalFilePath();
    const QList<IImageFile*> files = m_shotStore->files();
    for (IImageFile* file : files) {
        if (file && file->fileInfo().canonicalFilePath() == wanted) {
            m_lister->selectImageFile(file);
            m_lister2->selectImageFile(file);
            return openInViewer(file);
        }
    }
    showFeedback(WindowTexts::tr("%1 is not among the shots of its folder.")
                     .arg(QDir::toNativeSeparators(shotPath)));
    return false;
}

void Widget::openAtStart(const QStringList& paths)
{
    if (!m_bound)
        return;
    if (!paths.isEmpty()) {
        openPath(paths.first());
        return;
    }
    // The last folder comes back only while it is there: a card taken out is no error.
    if (m_reopenLastFolder && !m_recentFolders.isEmpty()
        && QFileInfo(m_recentFolders.first()).isDir()) {
        const QString folder = m_recentFolders.first();
        loadFolder(folder, true);
        m_dirMode = 1;
        m_preDir = folder;
    }
}

void Widget::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (m_bound && !urls.isEmpty() && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void Widget::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    // The drop ends before anything opens, so the source is not held while a message shows.
    const QString path = urls.first().toLocalFile();
    QMetaObject::invokeMethod(
        this, [this, path] { openPath(path); }, Qt::QueuedConnection);
}
