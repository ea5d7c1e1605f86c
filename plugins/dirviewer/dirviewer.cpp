/*
 * Shows a folder tree over a QFileSystemModel that is built on first need, by showing the widget
 * or by asking for its model, a path or an index. Clicks and activations both end in report, which
 * resolves the index to a path, notes the path and the time, and emits dirChanged; onActivated
 * compares against that note to drop the second half of a double click.
 */
#include "dirviewer.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QShowEvent>
#include <QStyle>

DirViewer::DirViewer(const QString& startFolder, QWidget* parent)
    : QTreeView(parent)
    , m_startFolder(startFolder)
{
    header()->hide();
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setAnimated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    connect(this, &QAbstractItemView::clicked, this, &DirViewer::onClicked);
    connect(this, &QAbstractItemView::activated, this, &DirViewer::onActivated);
}

void DirViewer::ensureModel()
{
    // Later calls stop here, so the folders the user has opened and the current row stay as they
    // are.
    if (m_model)
        return;
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_model->setReadOnly(true);
    m_model->setRootPath(QDir::rootPath());
    setModel(m_model);
    setRootIndex(m_model->index(QDir::rootPath()));

    // Only the names: size, kind and date say nothing about a folder worth showing here.
    for (int column = 1; column < m_model->columnCount(); ++column)
        hideColumn(column);

    // An empty path given to QDir would mean the working folder, so home is put in its place
    // first.
    const QString start
        = QDir(m_startFolder.isEmpty() ? QDir::homePath() : m_startFolder).absolutePath();
    const QModelIndex home = m_model->index(start);
    if (home.isValid()) {
        setCurrentIndex(home);
        expand(home);
        scrollTo(home, QAbstractItemView::PositionAtTop);
    }
}

void DirViewer::showEvent(QShowEvent* event)
{
    ensureModel();
    QTreeView::showEvent(event);
}

QFileSystemModel* DirViewer::fileSystemModel()
{
    ensureModel();
    return m_model;
}

QString DirViewer::folderOf(const QModelIndex& index)
{
    ensureModel();
    if (!index.isValid() || index.model() != m_model || !m_model->isDir(index))
        return QString();
    return m_model->filePath(index);
}

QModelIndex DirViewer::indexOf(const QString& folder)
{
    ensureModel();
    return m_model->index(folder);
}

void DirViewer::onClicked(const QModelIndex& index)
{
    // Styles that activate on a single click send activated for the same click.
    if (style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, this))
        return;
    report(index);
}

void DirViewer::onActivated(const QModelIndex& index)
{
    // A double click is a click first: that click has already reported the folder.
    const QString folder = folderOf(index);
    // With an interval of 400 ms, activating the same folder 150 ms after its report is dropped,
    // while at 600 ms it is reported again. The timer is invalid until the first report, so
    // nothing is dropped before it.
    if (folder == m_lastReported && m_sinceReport.isValid()
        && m_sinceReport.elapsed() <= QApplication::doubleClickInterval()) {
        return;
    }
    report(index);
}

void DirViewer::report(const QModelIndex& index)
{
    const QString folder = folderOf(index);
    if (folder.isEmpty())
        return;
    m_lastReported = folder;
    m_sinceReport.start();
    emit dirChanged(folder);
}
