#include "nameitem.h"

#include "iimagelister.h"

#include <QCoreApplication>
#include <QThread>

NameItem::NameItem(IImageFile* file, const QString& name)
    : QTableWidgetItem(name, QTableWidgetItem::UserType + 1)
{
    setData(ListerRole::ImageFile, QVariant::fromValue(reinterpret_cast<quintptr>(file)));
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
    return QTableWidgetItem::data(role);
}

QLabel* NameItem::label() const
{
    // Made once: a label the table has taken and later deleted is not made again. Widgets are
    // made only on the GUI thread.
    if (!m_labelMade && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        m_labelMade = true;
        m_label = new QLabel;
        m_label->setAlignment(Qt::AlignCenter);
    }
    return m_label;
}
