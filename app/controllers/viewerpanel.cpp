#include "viewerpanel.h"

#include "imageinfo.h"
#include "infotable.h"
#include "measurecontroller.h"
#include "rangeeditor.h"
#include "shotsession.h"
#include "temperaturetext.h"
#include "temperatureunit.h"
#include "viewmenucontroller.h"

#include "iimagefile.h"
#include "iimageviewer.h"

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

ViewerPanel::ViewerPanel(const Parts& parts, const Views& views, QObject* parent)
    : QObject(parent)
    , m_parts(parts)
    , m_views(views)
{
}

QString ViewerPanel::cursorReadout(
    const QPoint& cursor, double temper, const QString& unit, const QLocale& locale)
{
    // At least three digits with leading zeros, a minus sign before them ("%0.3d" prints the
    // same: the precision already pads with zeros, and the compiler warns of the flag).
    return QStringLiteral("X:%1 Y:%2   %3%4")
        .arg(QString::asprintf("%.3d", cursor.x()), QString::asprintf("%.3d", cursor.y()),
            kelvo::temperatureText(temper, locale), unit);
}

void ViewerPanel::clearCursorReadout()
{
    // The old shot's readout would name a place and a unit of a picture no longer shown.
    m_views.cursorReadout->clear();
    m_cursorPixel = QPoint(-1, -1);
}

void ViewerPanel::showFile(IImageFile* file)
{
    const bool shown = file != nullptr;
    m_views.infoFrame->setVisible(shown);
    m_views.viewerToolBar->setVisible(shown);
    m_views.plateFrame->setVisible(shown);
    if (file) {
        m_views.unitBox->setCurrentIndex(kelvo::unitBoxIndex(file->unit()));
        updateImageInfo();
        m_parts.viewer->setShapeColor(m_parts.measure->shapeColor());
    }
}

void ViewerPanel::updateImageInfo()
{
    IImageFile* file = m_parts.session->currentFile();
    if (!file)
        return;
    const int needed = InfoTable::show(m_views.infoTable, ImageInfo::valueTexts(file, m_locale));
    // Long labels (German) leave the values too little room: the panel widens so that every
    // value shows whole, and the tip holds the full text should the window be narrower still.
    m_views.infoFrame->setMaximumWidth(qMax(360, needed));
    m_views.infoFrame->setMinimumWidth(qMin(qMax(300, needed), 480));
}

void ViewerPanel::showCursor(const QPoint& cursor, double temper, const QString& unit)
{
    m_cursorPixel = cursor;
    m_views.cursorReadout->setText(cursorReadout(cursor, temper, unit, m_locale));
}

void ViewerPanel::redrawCursorReadout()
{
    // The pixel under the mouse, read anew from the shot in its present unit.
    IImageFile* file = m_parts.session->currentFile();
    if (!file || m_cursorPixel.x() < 0)
        return;
    const ThermalImageData* data = file->data();
    const QVector<double>& temps = file->unit() == 0 ? data->tempsC : data->tempsF;
    const int index = m_cursorPixel.y() * data->width + m_cursorPixel.x();
    if (m_cursorPixel.x() >= data->width || index < 0 || index >= temps.size())
        return;
    m_views.cursorReadout->setText(
        cursorReadout(m_cursorPixel, temps.at(index), data->unitText, m_locale));
}

void ViewerPanel::unitChosen(int index)
{
    // When the box only follows a newly shown shot, the shot keeps its stored unit code: any
    // code but 0 is already Fahrenheit.
    IImageFile* file = m_parts.session->currentFile();
    if (file && kelvo::unitBoxIndex(file->unit()) != index)
        file->setUnit(kelvo::unitOfBoxIndex(index));
}

void ViewerPanel::unitChanged()
{
    updateImageInfo();
    if (RangeEditor* range = m_parts.view->rangeEditor())
        range->refreshTexts();
    redrawCursorReadout();
    m_parts.measure->refreshRows();
}
