// Browsing: opening a folder or drive into the collection, the two listers, the viewer's tools,
// the shape colour, the plate range, the cursor readout and the temperature unit.

#include "widget.h"
#include "ui_widget.h"

#include "selmodel.h"

#include <QApplication>
#include <QBitmap>
#include <QFileDialog>
#include <QPixmap>

void Widget::loadFolder(const QString& folder, bool topLevelOnly)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents(); // lets the wait cursor show before the work

    stopThumbnailThread();
    m_selModel->clear();
    m_viewer->setImageFile(nullptr);
    m_plate->setImageFile(nullptr);
    m_shotStore->setFolder(folder, topLevelOnly);
    m_lister->setCollection(m_shotStore);
    m_lister2->setCollection(m_shotStore);
    ui->tabWidget->setCurrentWidget(ui->tabLister);

    QApplication::restoreOverrideCursor();
    // A new thumbnail thread starts here once it exists.
}

void Widget::stopThumbnailThread()
{
    // Stops and disposes of the thumbnail thread once it exists.
}

void Widget::slotActGroupToggled(bool b)
{
    Q_UNUSED(b)
    auto* action = qobject_cast<QAction*>(sender());
    if (!action || action->data().toInt() != 1)
        return; // drives are opened from the drive list

    const QString folder
        = QFileDialog::getExistingDirectory(this, QString(), m_preDir, QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    loadFolder(folder, true);
    m_dirMode = 1;
    m_preDir = folder;
}

void Widget::slotActShowModeTriggered(bool b)
{
    Q_UNUSED(b)
    // The browsing work fills this: switches between the thumbnail list and the detail table.
}

void Widget::slotActImageViewerToggled(bool b)
{
    Q_UNUSED(b)
    // The browsing work fills this: shape tools, shape colour and shape removal.
}

void Widget::slotImageListerItemDoubleClicked(QListWidgetItem* item)
{
    Q_UNUSED(item)
    // The browsing work fills this: opens the item's shot in the viewer.
}

void Widget::slotImageListerCurrentRowChanged(int row)
{
    Q_UNUSED(row)
    // The browsing work fills this: thumbnail on demand, the detail table follows.
}

void Widget::slotImageLister2CurrentRowChanged(QModelIndex current, QModelIndex previous)
{
    Q_UNUSED(current)
    Q_UNUSED(previous)
    // The browsing work fills this: small picture on demand, the thumbnail list follows.
}

void Widget::slotImageLister2ItemDoubleClicked(QTableWidgetItem* item)
{
    Q_UNUSED(item)
    // The browsing work fills this: opens the row's shot in the viewer.
}

void Widget::slotDirViewerDirChanged(QString dir)
{
    Q_UNUSED(dir)
    // The browsing work fills this: opens the folder without its sub-folders.
}

void Widget::slotImagePlateRangeChanged(int minV, int maxV)
{
    Q_UNUSED(minV)
    Q_UNUSED(maxV)
    // The browsing work fills this: passes the display range to the viewer.
}

void Widget::slotImageViewerFileUpdated(IImageFile* file)
{
    Q_UNUSED(file)
    // The browsing work fills this: the panels follow the shown file.
}

void Widget::slotImageViewerCursorInfo(const QPoint& cursor, double temper, const QString& unit)
{
    Q_UNUSED(cursor)
    Q_UNUSED(temper)
    Q_UNUSED(unit)
    // The browsing work fills this: the cursor readout.
}

void Widget::slotUpdateUnit(int unit)
{
    Q_UNUSED(unit)
    // The browsing work fills this: information panel and measurement table in the new unit.
}

void Widget::on_actView_triggered()
{
    // The browsing work fills this: opens the current thumbnail's shot.
}

void Widget::on_actView2_triggered()
{
    // The browsing work fills this: opens the current detail row's shot.
}

void Widget::on_cbUnit_currentIndexChanged(int index)
{
    Q_UNUSED(index)
    // The browsing work fills this: sets the unit of the shown shot.
}

void Widget::applyShapeColor(const QColor& c)
{
    m_shapeColor = c;
    if (actPalette)
        actPalette->setIcon(QIcon(colorIcon(QStringLiteral(":image/palette.png"), c)));
}

QPixmap Widget::colorIcon(const QString& resource, const QColor& c)
{
    // The picture's pure black pixels take the colour; every other pixel becomes transparent.
    QPixmap pixmap(resource);
    if (pixmap.isNull())
        return pixmap;
    const QBitmap mask = pixmap.createMaskFromColor(Qt::black, Qt::MaskOutColor);
    pixmap.fill(c);
    pixmap.setMask(mask);
    return pixmap;
}
