#pragma once

#include <QFrame>
#include <QMetaObject>
#include <QString>

#include "calibration.h"
#include "displayrange.h"
#include "iimagefile.h"
#include "isotherm.h"
#include "isothermrecord.h"
#include "platelayout.h"

// The palette plate: a vertical colour bar of the shot's palette, hottest level at the top,
// with two handles that set the display range and the temperatures of the range's ends. The
// plug-in hands this frame out as the plate's object(); it emits rangeChanged(minV, maxV).
class ImagePlate : public QFrame
{
    Q_OBJECT
    // The palette the bar is shown in (a name of Palettes::names()); "camera" by default.
    Q_PROPERTY(QString paletteName READ paletteName WRITE setPaletteName)
    // The labels of the range's ends, readable through the plate's object like its palette.
    Q_PROPERTY(QString lowText READ lowText)
    Q_PROPERTY(QString highText READ highText)
public:
    explicit ImagePlate(QWidget* parent = nullptr);
    ~ImagePlate() override;

    IImageFile* imageFile() const { return m_file; }
    // Shows the file's palette with the full range 0..255; null (or a file that does not
    // load) shows an empty plate.
    void setImageFile(IImageFile* file);

    DisplayRange range() const { return m_range; }
    // Back to 0..255, reported with rangeChanged when that changes the range.
    void resetRange();
    // Shows the range minV..maxV (levels, clamped and put in order), reported with rangeChanged
    // when that changes the range: the program restores a shot's kept range with it.
    void showRange(int minV, int maxV);

    // The temperatures of the range's colder and hotter end in the display unit, as labelled;
    // empty without a file.
    QString lowText() const;
    QString highText() const;

    PlateLayout plateLayout() const;

    QString paletteName() const { return m_paletteName; }
    void setPaletteName(const QString& name); // an unknown name is ignored

    // The isotherm whose levels the bar shows in its colour, as the viewer paints them; kept
    // for the next shot.
    void setIsotherm(const IsothermRecord& isotherm);
    IsothermRecord isotherm() const { return m_isothermRecord; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void rangeChanged(int minV, int maxV);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private slots:
    void onFileUnitChanged();

private:
    void applyRange(const DisplayRange& range);
    // The isotherm's levels for the shown file, in the unit it is shown in.
    void rebuildIsotherm();
    // The range as places on the bar, 0 its cold end (DisplayColours::ranked), and back: the
    // bar, its handles and their drags work in places, so an inverted shot's hot end is on top.
    DisplayRange barRange() const;
    void applyBarRange(const DisplayRange& bar);
    QString textAt(int level) const;
    void paintBar(QPainter& painter, const PlateLayout& layout) const;
    void paintHandle(QPainter& painter, const PlateLayout& layout, int level, bool held) const;
    void paintLabels(QPainter& painter, const PlateLayout& layout) const;

    IImageFile* m_file = nullptr;
    QMetaObject::Connection m_unitConnection;
    Calibration m_calibration;
    kelvo::LevelOrder m_order;
    DisplayRange m_range;
    RangeDrag m_drag;
    QString m_paletteName;
    IsothermRecord m_isothermRecord;
    Isotherm m_isotherm;
};
