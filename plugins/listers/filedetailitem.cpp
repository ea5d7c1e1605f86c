#include "filedetailitem.h"

#include "detailtable.h"

#include <QDateTime>
#include <QFileInfo>

FileDetailItem::FileDetailItem(Detail detail, const QString& path)
    : QTableWidgetItem(QTableWidgetItem::UserType + 2)
    , m_detail(detail)
    , m_path(path)
{
    if (detail == Size)
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

namespace
{
// The shot's date is when the camera created the file, as the collection sorts it and the
// information panel shows it; file systems without a birth time give the last change.
QDateTime creationTime(const QFileInfo& info)
{
    const QDateTime born = info.birthTime();
    return born.isValid() ? born : info.lastModified();
}
}

QVariant FileDetailItem::data(int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return detailText();
    return QTableWidgetItem::data(role);
}

QString FileDetailItem::detailText() const
{
    if (!m_known) {
        m_known = true;
        const QFileInfo info(m_path);
        if (info.exists()) {
            m_text = m_detail == Date ? DetailTable::dateText(creationTime(info))
                                      : DetailTable::sizeText(info.size());
        }
    }
    return m_text;
}
