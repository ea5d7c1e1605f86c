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
        const QString folder = m_browse->openFolder();
        const int dirMode = m_browse->dirMode();
        loadFolder(folder, false);
        m_browse->setDirMode(dirMode);
    });

    connect(ui->tabWidget, &QTabWidget::currentChanged, this, [this] { updateTitle(); });
    updateListerHint();
    updateTitle();
}

void Widget::folderOpened()
{
    const QString folder = openFolder();
    m_statusFolder->setText(folder.isEmpty()
            ? QString()
            : WindowTexts::folderStatus(m_shotStore->files().size(), folder, m_locale));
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
    const QString folder = openFolder();
    if (folder.isEmpty()) {
        m_listerHintText->setText(WindowTexts::noFolderHint());
    } else {
        offer = m_browse->openTopLevelOnly() && OpenTarget::subFoldersHoldShots(folder);
        m_listerHintText->setText(WindowTexts::noShotsHint(folder, offer));
    }
    m_openWithSubFolders->setVisible(offer);
}

void Widget::updateTitle()
{
    QString subject;
    if (currentFile() && ui->tabWidget->currentIndex() == 1)
        subject = currentFile()->fileInfo().fileName();
    else if (!openFolder().isEmpty())
        subject = WindowTexts::folderName(openFolder());
    setWindowTitle(WindowTexts::title(subject));
}

void Widget::showFeedback(const QString& text)
{
    statusBar()->showMessage(text);
}

void Widget::updateRecentMenu()
{
    if (!m_recentMenu)
        return;
    m_recentMenu->clear();
    const QStringList folders = recentFolders();
    for (const QString& folder : folders) {
        QAction* action = m_recentMenu->addAction(QDir::toNativeSeparators(folder));
        connect(action, &QAction::triggered, this, [this, folder] {
            if (!openPath(folder))
                m_browse->forgetFolder(folder);
        });
    }
    // The menu stays enabled even when empty: it is the Directory action's own menu, and a
    // disabled menu disables its action, the Directory button with it.
    if (folders.isEmpty())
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
    m_browse->folderChosen(target.folder, true);
    if (target.kind == OpenTarget::Shot)
        return openShotOfCollection(target.shot);
    return true;
}

bool Widget::openShotOfCollection(const QString& shotPath)
{
    if (IImageFile* file = m_browse->shotOfPath(shotPath)) {
        m_browse->selectInListers(file);
        return openInViewer(file);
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
    const QStringList recent = recentFolders();
    if (reopenLastFolder() && !recent.isEmpty() && QFileInfo(recent.first()).isDir()) {
        loadFolder(recent.first(), true);
        m_browse->folderChosen(recent.first(), false);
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
