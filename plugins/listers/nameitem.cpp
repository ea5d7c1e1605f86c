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
    // Widgets are made only on the GUI thread; a table being torn down asks for none.
    if (!m_label && tableWidget() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        m_label = new QLabel;
        m_label->setAlignment(Qt::AlignCenter);
    }
    return m_label;
}
