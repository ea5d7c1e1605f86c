#include "nameitem.h"

#include "iimagelister.h"

#include <QCollator>
#include <QCoreApplication>
#include <QThread>

NameItem::NameItem(IImageFile* file, const QString& name)
    : QTableWidgetItem(name, QTableWidgetItem::UserType + 1)
{
    setData(ListerRole::ImageFile, ListerRole::imageFileData(file));
}

NameItem::~NameItem()
{
    if (m_label && !m_label->parent())
        delete m_label.data();
}

QVariant NameItem::data(int role) const
{
    if (role == ListerRole::Label)
        return QVariant::fromValue(reinterpret_cast<quintptr>(label()));
    if (role == ListerRole::HasPicture)
        return m_hasPicture;
    return QTableWidgetItem::data(role);
}

void NameItem::setData(int role, const QVariant& value)
{
    if (role == ListerRole::HasPicture)
        m_hasPicture = value.toBool();
    else
        QTableWidgetItem::setData(role, value);
}

bool NameItem::operator<(const QTableWidgetItem& other) const
{
    // Sorting happens on the GUI thread only; one collator serves every comparison.
    static const QCollator collator = [] {
        QCollator made;
        made.setNumericMode(true);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    const QString name = text();
    const QString otherName = other.text();
    const int order = collator.compare(name, otherName);
    // Names equal but for case still get one order.
    return order != 0 ? order < 0 : name < otherName;
}

QLabel* NameItem::label() const
{
    // Widgets are made only on the GUI thread; a table being torn down asks for none.
    if (!m_label && tableWidget()
        && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        m_label = new QLabel;
        m_label->setAlignment(Qt::AlignCenter);
    }
    return m_label;
}
