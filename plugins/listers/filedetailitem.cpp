#include "filedetailitem.h"

#include "detailtable.h"
#include "shotdate.h"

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
            m_text = m_detail == Date ? DetailTable::dateText(kelvo::shotDate(info))
                                      : DetailTable::sizeText(info.size());
        }
    }
    return m_text;
}
