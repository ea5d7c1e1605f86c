// Browsing: opening a folder or drive into the collection, the two listers, the viewer's tools,
// the shape colour, the plate range, the cursor readout, the temperature unit and the photo
// information panel.

#include "widget.h"
#include "ui_viewerpage.h"
#include "ui_widget.h"

#include "diplaythumbnailthread.h"
#include "imageinfo.h"
#include "infotable.h"
#include "rangeeditor.h"
#include "recentfolders.h"
#include "selmodel.h"
#include "shotsession.h"
#include "temperatureunit.h"
#include "toolicon.h"
#include "viewmenucontroller.h"
#include "windowtexts.h"

#include <QApplication>
#include <QBitmap>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QPixmap>
#include <QStatusBar>
#include <QStackedLayout>
#include <QTableWidget>

void Widget::loadFolder(const QString& folder, bool topLevelOnly)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents(); // lets the wait cursor show before the work

    resetCollection(folder, topLevelOnly);
    ui->tabWidget->setCurrentWidget(ui->tabLister);

    QApplication::restoreOverrideCursor();
    m_browse->startThumbnails();
}

void Widget::resetCollection(const QString& folder, bool topLevelOnly)
{
    m_browse->stopThumbnails();
    // An old message goes; what saving the shown shot's annotations reports stays.
    statusBar()->clearMessage();
    m_session->close();
    m_browse->setCollection(folder, topLevelOnly);
}

void Widget::slotActGroupToggled(bool b)
{
    Q_UNUSED(b)
    auto* action = qobject_cast<QAction*>(sender());
    if (!action || action->data().toInt() != 1)
        return; // drives are opened from the drive list

    const QString folder = QFileDialog::getExistingDirectory(
        this, QString(), RecentFolders::dialogStartFolder(preDir()), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    loadFolder(folder, true);
    m_browse->folderChosen(folder, true);
}

void Widget::slotDirViewerDirChanged(QString dir)
{
    loadFolder(dir, true);
}

void Widget::slotActShowModeTriggered(bool b)
{
    Q_UNUSED(b)
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    layListerStack->setCurrentIndex(action->data().toInt());
}

void Widget::slotImageListerCurrentRowChanged(int row)
{
    m_browse->listerRowChanged(row);
}

void Widget::slotImageLister2CurrentRowChanged(QModelIndex current, QModelIndex previous)
{
    Q_UNUSED(previous)
    m_browse->lister2RowChanged(current);
}

void Widget::slotImageListerItemDoubleClicked(QListWidgetItem* item)
{
    if (item)
        openInViewer(ListerRole::imageFileOf(item->data(ListerRole::ImageFile)));
}

void Widget::slotImageLister2ItemDoubleClicked(QTableWidgetItem* item)
{
    if (!item)
        return;
    if (QTableWidgetItem* name = m_lister2Widget->item(item->row(), 1))
        openInViewer(ListerRole::imageFileOf(name->data(ListerRole::ImageFile)));
}

void Widget::on_actView_triggered()
{
    if (!m_listerWidget->currentIndex().isValid())
        return;
    if (QListWidgetItem* item = m_listerWidget->currentItem())
        openInViewer(ListerRole::imageFileOf(item->data(ListerRole::ImageFile)));
}

void Widget::on_actView2_triggered()
{
    const QModelIndex current = m_lister2Widget->currentIndex();
    if (!current.isValid())
        return;
    if (QTableWidgetItem* name = m_lister2Widget->item(current.row(), 1))
        openInViewer(ListerRole::imageFileOf(name->data(ListerRole::ImageFile)));
}

bool Widget::openInViewer(IImageFile* file)
{
    if (!file)
        return false;
    if (!file->load()) {
        // The viewer keeps what it shows; the status bar says why, and the shot's thumbnail and
        // row are marked so the user sees which one it was.
        const QString reason = WindowTexts::loadFailure(file, m_locale);
        showFeedback(reason);
        m_browse->markUndecodable(file, reason);
        return false;
    }
    statusBar()->clearMessage();
    // The old shot's readout would name a place and a unit of a picture no longer shown.
    viewerPage()->lblCursorInfo->clear();
    m_cursorPixel = QPoint(-1, -1);
    m_session->open(file);
    m_measure->tools().dot->setChecked(true);
    ui->tabWidget->setCurrentIndex(1);
    updateTitle();
    return true;
}

void Widget::slotActImageViewerToggled(bool b)
{
    m_measure->useTool(qobject_cast<QAction*>(sender()), b);
}

void Widget::slotImagePlateRangeChanged(int minV, int maxV)
{
    m_session->followPlateRange(minV, maxV);
}

void Widget::slotImageViewerFileUpdated(IImageFile* file)
{
    // The viewer may report "no file" while it had none (a folder opened before any shot):
    // that is no change, and the panels keep the state the window started with.
    if (!m_session->followViewerFile(file))
        return;
    const bool shown = file != nullptr;
    viewerPage()->frameImageInfo->setVisible(shown);
    viewerPage()->toolBarImageViewer->setVisible(shown);
    m_plateFrame->setVisible(shown);
    updateTitle();
    if (!file)
        return;
    viewerPage()->cbUnit->setCurrentIndex(kelvo::unitBoxIndex(file->unit()));
    updateImageInfo();
    m_viewer->setShapeColor(m_measure->shapeColor());
}

void Widget::updateImageInfo()
{
    if (!currentFile())
        return;
    const int needed = InfoTable::show(
        viewerPage()->tblImageInfo, ImageInfo::valueTexts(currentFile(), m_locale));
    // Long labels (German) leave the values too little room: the panel widens so that every
    // value shows whole, and the tip holds the full text should the window be narrower still.
    viewerPage()->frameImageInfo->setMaximumWidth(qMax(360, needed));
    viewerPage()->frameImageInfo->setMinimumWidth(qMin(qMax(300, needed), 480));
}

QString Widget::cursorReadout(
    const QPoint& cursor, double temper, const QString& unit, const QLocale& locale)
{
    // At least three digits with leading zeros, a minus sign before them ("%0.3d" prints the
    // same: the precision already pads with zeros, and the compiler warns of the flag).
    return QStringLiteral("X:%1 Y:%2   %3%4")
        .arg(QString::asprintf("%.3d", cursor.x()), QString::asprintf("%.3d", cursor.y()),
            locale.toString(temper, 'f', 1), unit);
}

void Widget::slotImageViewerCursorInfo(const QPoint& cursor, double temper, const QString& unit)
{
    m_cursorPixel = cursor;
    viewerPage()->lblCursorInfo->setText(cursorReadout(cursor, temper, unit, m_locale));
}

void Widget::redrawCursorReadout()
{
    // The pixel under the mouse, read anew from the shot in its present unit.
    if (!currentFile() || m_cursorPixel.x() < 0)
        return;
    const ThermalImageData* data = currentFile()->data();
    const QVector<double>& temps = currentFile()->unit() == 0 ? data->tempsC : data->tempsF;
    const int index = m_cursorPixel.y() * data->width + m_cursorPixel.x();
    if (m_cursorPixel.x() >= data->width || index < 0 || index >= temps.size())
        return;
    viewerPage()->lblCursorInfo->setText(
        cursorReadout(m_cursorPixel, temps.at(index), data->unitText, m_locale));
}

void Widget::slotCbUnitCurrentIndexChanged(int index)
{
    // When the box only follows a newly shown shot, the shot keeps its stored unit code: any
    // code but 0 is already Fahrenheit.
    if (currentFile() && kelvo::unitBoxIndex(currentFile()->unit()) != index)
        currentFile()->setUnit(kelvo::unitOfBoxIndex(index));
}

void Widget::slotUpdateUnit(int unit)
{
    Q_UNUSED(unit) // the values come from the file
    if (currentFile())
        updateImageInfo();
    if (RangeEditor* range = m_view->rangeEditor())
        range->refreshTexts();
    redrawCursorReadout();
    viewerPage();
    m_measure->refreshRows();
}
