/*
 * Shows the two ends of a level range as temperatures and turns typed temperatures back into
 * levels. The range is held as levels, and the texts are derived from them through the shot's
 * calibration whenever the shot, the range or the unit changes. Typed text goes the other way: it
 * is read, mapped to levels, announced by a signal and then replaced by the temperatures it landed
 * on. The kept range is separate state in Celsius that outlives a change of shot.
 */
#include "rangeeditor.h"

#include "calibrationline.h"
#include "iimagefile.h"
#include "temperaturefield.h"
#include "temperatureunit.h"
#include "thermalimagedata.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

RangeEditor::RangeEditor(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("rangeEditor"));
    const auto field = [this](const char* name, const QString& tip) {
        auto* edit = new TemperatureField(this);
        edit->setObjectName(QLatin1String(name));
        edit->setToolTip(tip);
        connect(edit, &QLineEdit::editingFinished, this, &RangeEditor::applyTyped);
        return edit;
    };
    m_low = field("rangeLow", tr("The temperature shown in the palette's coldest colour"));
    m_high = field("rangeHigh", tr("The temperature shown in the palette's hottest colour"));
    m_unit = new QLabel(this);
    m_keep = new QCheckBox(tr("Keep range"), this);
    m_keep->setObjectName(QStringLiteral("keepRange"));
    m_keep->setToolTip(tr("Open the next shots in this range instead of their own, to compare "
                          "them"));
    connect(m_keep, &QCheckBox::toggled, this, [this](bool on) {
        // Cleared first because keepShownRange does nothing without a shot: ticking the box then
        // leaves nothing kept, rather than temperatures from an earlier time.
        m_keptCelsius.reset();
        if (on)
            keepShownRange();
    });
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("rangeHint"));
    m_hint->setWordWrap(true);
    m_hint->hide();

    auto* fields = new QHBoxLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(m_low);
    fields->addWidget(new QLabel(QStringLiteral("\u2013"), this));
    fields->addWidget(m_high);
    fields->addWidget(m_unit);
    fields->addSpacing(6);
    fields->addWidget(m_keep);
    fields->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(fields);
    layout->addWidget(m_hint);
    // Starts in the state without a shot, with empty, disabled fields. It must come last, as it
    // uses the fields, the unit label and the hint created above.
    setFile(nullptr);
}

void RangeEditor::setFile(IImageFile* file)
{
    // A file without data counts as no file, so the other methods test only m_file before they
    // dereference data(). The kept temperatures are left alone here, which is what carries them to
    // the next shot.
    m_file = file && file->data() ? file : nullptr;
    m_minV = 0;
    m_maxV = 255;
    m_low->setEnabled(m_file);
    m_high->setEnabled(m_file);
    showHint(QString());
    refreshTexts();
}

void RangeEditor::showRange(int minV, int maxV, bool byUser)
{
    m_minV = minV;
    m_maxV = maxV;
    refreshTexts();
    if (byUser) {
        showHint(QString());
        if (keepsRange())
            keepShownRange();
    }
}

void RangeEditor::refreshTexts()
{
    m_unit->setText(m_file ? unitText() : QString());
    m_low->setUnitText(unitText());
    m_high->setUnitText(unitText());
    if (!m_file) {
        m_low->clear();
        m_high->clear();
        return;
    }
    // The ends index a table of 256 entries, so the levels given to showRange must lie within 0 to
    // 255.
    const std::array<double, 256> temperatures = levelTemperatures();
    m_low->showTemperature(temperatures[size_t(colderEnd())]);
    m_high->showTemperature(temperatures[size_t(hotterEnd())]);
}

bool RangeEditor::keepsRange() const
{
    return m_keep->isChecked();
}

void RangeEditor::setKeepsRange(bool keep)
{
    // A real change of the box emits toggled, whose handler keeps or forgets the range; setting
    // the state it already has emits nothing and leaves the kept temperatures as they are.
    m_keep->setChecked(keep);
}

TypedRange::Levels RangeEditor::keptLevels()
{
    if (!m_file || !keepsRange() || !m_keptCelsius)
        return {};
    // The level temperatures are in the shot's own unit, so the kept Celsius ends are converted to
    // it before they are compared.
    const int unit = m_file->unit();
    const TypedRange::Levels levels
        = TypedRange::keptToLevels(kelvo::inUnit(m_keptCelsius->first, unit),
            kelvo::inUnit(m_keptCelsius->second, unit), levelTemperatures(), unitText(), m_locale);
    showHint(levels.hint);
    return levels;
}

QString RangeEditor::lowText() const
{
    return m_low->text();
}

QString RangeEditor::highText() const
{
    return m_high->text();
}

QString RangeEditor::hint() const
{
    return m_hint->text();
}

QLabel* RangeEditor::releaseHint()
{
    // This only ends the layout's hold on the label. The editor still writes to it through m_hint,
    // so it must stay alive as long as the editor uses it.
    layout()->removeWidget(m_hint);
    return m_hint;
}

void RangeEditor::applyTyped()
{
    if (!m_file)
        return;
    // Leaving the fields as shown applies nothing: the shown text is a rounded value.
    if (!m_low->isTyped() && !m_high->isTyped()) {
        showHint(QString()); // a refused text mended back to the shown range
        return;
    }
    const TemperatureEntry::Reading low = m_low->reading();
    const TemperatureEntry::Reading high = m_high->reading();
    for (const TemperatureEntry::Reading& reading : { low, high }) {
        // A reading without a value that is not empty is text that could not be read; an empty
        // field is dealt with further down.
        if (!reading.value && !reading.isEmpty()) {
            showHint(reading.hint); // the typed text stays, to be mended
            return;
        }
    }
    // One end typed is no error yet: an empty other end, or one that still shows the shot's
    // value and the typed end passes, waits for its turn.
    const bool bothTyped = m_low->isTyped() && m_high->isTyped();
    // With 20 to 30 shown and 35 typed as the low end, 35 < 30 fails and the range waits for the
    // other end; typing 40 there then applies 35 to 40. If both ends are typed in the wrong order,
    // toLevels refuses them with its own hint.
    if (low.isEmpty() || high.isEmpty() || (!bothTyped && !(*low.value < *high.value))) {
        showHint(tr("Now type the other end: the range applies when both ends are typed."));
        return;
    }
    const std::array<double, 256> temperatures = levelTemperatures();
    const TypedRange::Levels levels
        = TypedRange::toLevels(*low.value, *high.value, temperatures, unitText(), m_locale);
    if (!levels.ok) {
        showHint(levels.hint); // the typed text stays, to be mended
        return;
    }
    // The typed ends are what is kept, not where they landed on this shot: the next shot may
    // reach further.
    const int unit = m_file->unit();
    const auto celsius = [unit](double value) {
        return kelvo::isFahrenheit(unit) ? kelvo::celsiusFromFahrenheit(value) : value;
    };
    const std::pair<double, double> typedCelsius(celsius(*low.value), celsius(*high.value));
    const QString note = levels.hint;
    if (levels.minV != m_minV || levels.maxV != m_maxV)
        emit rangeTyped(levels.minV, levels.maxV); // comes back through showRange
    // Must follow the signal: showRange, called for a user's choice, has by then kept the
    // temperatures of the levels reached, and this puts the typed ones back in their place.
    if (keepsRange())
        m_keptCelsius = typedCelsius;
    // Needed even when the levels did not change and no signal went out: the refresh replaces the
    // typed text with the temperatures really shown. The note comes last because showRange clears
    // the hint.
    m_minV = levels.minV;
    m_maxV = levels.maxV;
    refreshTexts();
    showHint(note);
}

void RangeEditor::showHint(const QString& hint)
{
    m_hint->setText(hint);
    m_hint->setVisible(!hint.isEmpty());
}

void RangeEditor::keepShownRange()
{
    if (!m_file)
        return;
    // Taken from the calibration directly in Celsius, not from the fields, whose texts are rounded
    // and in the shot's unit.
    const kelvo::CalibrationLine line(*m_file->data());
    m_keptCelsius = std::pair(line.celsiusAt(colderEnd()), line.celsiusAt(hotterEnd()));
}

kelvo::LevelOrder RangeEditor::levelOrder() const
{
    return m_file ? kelvo::LevelOrder(*m_file->data()) : kelvo::LevelOrder();
}

int RangeEditor::colderEnd() const
{
    return levelOrder().colder(m_minV, m_maxV);
}

int RangeEditor::hotterEnd() const
{
    return levelOrder().hotter(m_minV, m_maxV);
}

std::array<double, 256> RangeEditor::levelTemperatures() const
{
    if (!m_file)
        return {};
    return kelvo::CalibrationLine(*m_file->data()).levelTemperatures(m_file->unit());
}

QString RangeEditor::unitText() const
{
    return m_file ? kelvo::unitText(m_file->unit()) : QString();
}
