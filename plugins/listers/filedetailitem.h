#pragma once

#include <QTableWidgetItem>

// A date or size cell of the detail table. The file is asked when the cell is first shown, so
// filling the table with a large folder costs no file system calls for the rows out of sight.
class FileDetailItem : public QTableWidgetItem
{
public:
    enum Detail { Date, Size };

    FileDetailItem(Detail detail, const QString& path);

    QVariant data(int role) const override;

private:
    QString detailText() const;

    Detail m_detail;
    QString m_path;
    mutable QString m_text;
    mutable bool m_known = false;
};
