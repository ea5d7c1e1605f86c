#pragma once

#include <QLocale>
#include <QObject>
#include <QPoint>
#include <QString>

class IImageFile;
class IImageViewer;
class MeasureController;
class QComboBox;
class QLabel;
class QTableWidget;
class QWidget;
class ShotSession;
class ViewMenuController;

// What the Viewer tab reads off the shown shot: the cursor readout, the information panel, the
// unit box, and the panels that show only while a shot is shown.
class ViewerPanel : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        ShotSession* session = nullptr; // the shown shot
        IImageViewer* viewer = nullptr;
        MeasureController* measure = nullptr;
        ViewMenuController* view = nullptr;
    };
    // The Viewer tab's widgets it fills or shows.
    struct Views
    {
        QLabel* cursorReadout = nullptr;
        QWidget* infoFrame = nullptr;
        QTableWidget* infoTable = nullptr;
        QWidget* viewerToolBar = nullptr;
        QWidget* plateFrame = nullptr;
        QComboBox* unitBox = nullptr;
    };

    ViewerPanel(const Parts& parts, const Views& views, QObject* parent = nullptr);

    // The cursor readout "X:%1 Y:%2   %3%4": the coordinates with at least three digits, the
    // temperature with one decimal in the locale's notation, the unit as given.
    static QString cursorReadout(
        const QPoint& cursor, double temper, const QString& unit, const QLocale& locale);

    // A shot is about to be shown: the readout of the one before goes.
    void clearCursorReadout();
    // The viewer shows another shot (null: none).
    void showFile(IImageFile* file);
    // The viewer reports the pixel under the mouse.
    void showCursor(const QPoint& cursor, double temper, const QString& unit);
    // The unit box was set (by the user, or to follow a shot).
    void unitChosen(int index);
    // The shown shot's unit changed: every temperature shown anew.
    void unitChanged();

private:
    void updateImageInfo();
    void redrawCursorReadout();

    const Parts m_parts;
    const Views m_views;
    QLocale m_locale;
    QPoint m_cursorPixel { -1, -1 }; // the picture pixel of the readout; -1 while none
};
