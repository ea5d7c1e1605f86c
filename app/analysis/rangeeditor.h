#pragma once

#include "levelorder.h"
#include "typedrange.h"

#include <QLocale>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>

class IImageFile;
class QCheckBox;
class QLabel;
class TemperatureField;

// The display range as numbers: the temperatures of the plate's two ends, which the user may
// type over, and "Keep range", which carries the range to the next shots opened. What is kept
// are temperatures, not levels: each shot has its own calibration, so the same levels would
// stand for other temperatures on the next shot.
class RangeEditor : public QWidget
{
    Q_OBJECT
public:
    explicit RangeEditor(QWidget* parent = nullptr);

    // The shot now shown (null for none): its calibration and unit turn levels into
    // temperatures.
    void setFile(IImageFile* file);
    // The range the plate shows now, in levels. byUser: the user chose it (a drag on the plate,
    // or typed), so a kept range follows it; false while a shot opens.
    void showRange(int minV, int maxV, bool byUser);
    // The shot's unit changed: the fields show the same range in the new unit.
    void refreshTexts();

    bool keepsRange() const;
    void setKeepsRange(bool keep);
    // The kept range on the shown shot; refused when nothing is kept or it cannot be shown
    // there, the hint saying why.
    TypedRange::Levels keptLevels();

    QString lowText() const;
    QString highText() const;
    QString hint() const;
    // The label of the hint, out of the editor's own layout, for the window to place where it
    // has room: a long note (German) under the fields would push the information table below it
    // out of sight on a small screen.
    QLabel* releaseHint();

signals:
    // The user typed a range that the shot can show; the plate is to show it.
    void rangeTyped(int minV, int maxV);

private:
    void applyTyped();
    void showHint(const QString& hint);
    void keepShownRange();
    std::array<double, 256> levelTemperatures() const;
    // The range's ends by temperature: on an inverted shot minV is the hot one.
    kelvo::LevelOrder levelOrder() const;
    int colderEnd() const;
    int hotterEnd() const;
    QString unitText() const;

    TemperatureField* m_low = nullptr;
    TemperatureField* m_high = nullptr;
    QLabel* m_unit = nullptr;
    QCheckBox* m_keep = nullptr;
    QLabel* m_hint = nullptr;
    IImageFile* m_file = nullptr;
    int m_minV = 0;
    int m_maxV = 255;
    // The kept ends in Celsius, so a unit switch or a shot in the other unit changes nothing.
    std::optional<std::pair<double, double>> m_keptCelsius;
    QLocale m_locale;
};
