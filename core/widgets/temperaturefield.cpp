#include "temperaturefield.h"

#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {
// Room for every temperature a camera gives in either unit ("-5866.2") without growing.
const QString widestUsual = QStringLiteral("-0000.0");
}

TemperatureField::TemperatureField(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A longer text (a typed one, an extreme calibration's) widens the field instead of
    // scrolling its start out of view.
    connect(this, &QLineEdit::textChanged, this, [this] { updateGeometry(); });
}

void TemperatureField::setUnitText(const QString& unitText)
{
    m_unitText = unitText;
}

void TemperatureField::showTemperature(double temperature)
{
    m_shownText = TemperatureEntry::fieldText(temperature, QLocale());
    setText(m_shownText);
    setCursorPosition(0);
}

void TemperatureField::keepTyped()
{
    m_shownText = text();
}

TemperatureEntry::Reading TemperatureField::reading() const
{
    return TemperatureEntry::read(text(), QLocale(), m_unitText);
}

bool TemperatureField::isTyped() const
{
    return text() != m_shownText;
}

QSize TemperatureField::sizeHint() const
{
    return fitting(text());
}

QSize TemperatureField::minimumSizeHint() const
{
    return fitting(text());
}

QSize TemperatureField::fitting(const QString& text) const
{
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = std::max(
        metrics.horizontalAdvance(widestUsual), metrics.horizontalAdvance(text + QLatin1Char('0')));
    QStyleOptionFrame option;
    initStyleOption(&option);
    // QLineEdit's own inner margins: two pixels each side beside the frame.
    const QSize contents(textWidth + 4 + textMargins().left() + textMargins().right(),
        QLineEdit::sizeHint().height());
    const QSize frame = style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, this);
    return QSize(frame.width(), QLineEdit::sizeHint().height());
}
