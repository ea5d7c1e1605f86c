#pragma once

#include <QDateTime>
#include <QTableWidgetItem>

// A date or size cell of the detail table. The file is asked when the cell is first shown (or
// sorted), so filling the table with a large folder costs no file system calls for the rows out
// of sight. Cells sort by the date or the size itself, not by their texts; a file that is gone
// sorts first.
class FileDetailItem : public QTableWidgetItem
{
public:
    enum Detail { Date, Size };

    FileDetailItem(Detail detail, const QString& path);

    QVariant data(int role) const override;
    bool operator<(const QTableWidgetItem& other) const override;

private:
    void know() const;

    Detail m_detail;
    QString m_path;
    mutable QString m_text;
    mutable QDateTime m_date;
    mutable qint64 m_size = -1;
    mutable bool m_known = false;
};
