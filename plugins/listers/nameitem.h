#pragma once

#include <QLabel>
#include <QPointer>
#include <QTableWidgetItem>

class IImageFile;

// The detail table's name cell. Besides the name it carries the row's file and the picture label
// the program puts into the row's picture cell. The label is made when it is first asked for, so
// a large folder fills at once; until it becomes a cell widget it belongs to the item and goes
// with it, and from then on the table owns it. When the table lets go of it (a row scrolled far
// out of view loses its picture), the next call makes a new one.
class NameItem : public QTableWidgetItem
{
public:
    NameItem(IImageFile* file, const QString& name);
    ~NameItem() override;

    QVariant data(int role) const override;
    // The picture mark is kept without telling the table: it is shown nowhere.
    void setData(int role, const QVariant& value) override;
    // Names sort as a file manager sorts them: "IR_9" before "IR_10", case aside.
    bool operator<(const QTableWidgetItem& other) const override;
    // The row's picture label, made on the first call after it was last deleted.
    QLabel* label() const;

private:
    mutable QPointer<QLabel> m_label;
    bool m_hasPicture = false;
};
