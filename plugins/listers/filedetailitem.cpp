/*
 * Holds only a path until data or a comparison calls know, which reads the file once and caches
 * the text with the date or size behind it. The cached values are mutable because both callers are
 * const.
 */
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
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        know();
        return m_text;
    }
    return QTableWidgetItem::data(role);
}

bool FileDetailItem::operator<(const QTableWidgetItem& other) const
{
    const auto* detail = dynamic_cast<const FileDetailItem*>(&other);
    if (!detail || detail->m_detail != m_detail)
        return QTableWidgetItem::operator<(other);
    know();
    detail->know();
    if (m_detail == Size)
        return m_size < detail->m_size;
    // An unknown date (the file is gone) is invalid and sorts before every real one.
    if (!m_date.isValid() || !detail->m_date.isValid())
        return !m_date.isValid() && detail->m_date.isValid();
    return m_date < detail->m_date;
}

void FileDetailItem::know() const
{
    if (m_known)
        return;
    // Set before the file is looked at, so a missing file is not asked about again: its text stays
    // empty and its size -1, which sorts before an empty file's 0.
    m_known = true;
    const QFileInfo info(m_path);
    if (!info.exists())
        return;
    if (m_detail == Date) {
        m_date = kelvo::shotDate(info);
        m_text = DetailTable::dateText(m_date);
    } else {
        m_size = info.size();
        m_text = DetailTable::sizeText(m_size);
    }
}
