#pragma once

#include "selparam.h"

#include <QAbstractTableModel>
#include <QList>
#include <QLocale>

// One row of the measurement table: a shape of the viewer and its statistics. Both stay owned
// by the viewer; the table only reads them while the row exists.
struct SelItem
{
    QObject* shape = nullptr;
    SelParam* param = nullptr;
};

// The measurement table: one row per shape with its name, kind and high, low and average
// temperature, and while a reference shape is set the difference of each High to its High. A
// shape's name lives in the shape (IMeasurementShape), which addShape() names.
class SelModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // DeltaColumn is there only while a reference shape is set.
    enum Column {
        NameColumn,
        TypeColumn,
        HighColumn,
        LowColumn,
        AverageColumn,
        ColumnCount,
        DeltaColumn = ColumnCount,
    };

    // True on every cell of the reference row, which views draw bold.
    static constexpr int ReferenceRole = Qt::UserRole + 1;

    explicit SelModel(QObject* parent = nullptr);
    ~SelModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Appends a row for a new shape and names it S1, S2, ...; returns the new row count.
    int addShape(SelItem item);
    // Replaces the shape and statistics of a row; a row out of range is left alone.
    void updateShape(int row, QObject* shape, SelParam* param);
    // Removes the first row of the shape; a shape that is not listed changes nothing.
    void removeShape(const QObject* shape);
    // Removes every row and starts the names at S1 again. An empty table keeps its count, so
    // names go on rising after rows were removed one by one.
    void clear();
    // Every value may have changed (a new temperature unit): views read all cells again.
    void refresh();
    // While a shot brings back its kept shapes, the table leaves laying out and measuring the
    // rows until the last is in (see MeasureController).
    void setRestoring(bool restoring) { m_restoring = restoring; }
    bool isRestoring() const { return m_restoring; }
    // The row's record; an empty one for a row out of range.
    SelItem item(int row) const;
    // The first row that lists the shape, or -1.
    int rowOfShape(const QObject* shape) const;
    // The number the last name was made from; the next shape is named after the one above.
    // A shot's kept shapes bring their count back with them.
    int nameCounter() const { return m_nameCounter; }
    void setNameCounter(int counter) { m_nameCounter = counter; }

    // The reference of the ΔT column: each row then shows its High minus the reference's High
    // (a difference, in the unit of the values). Null, or a shape not listed, removes the
    // column; removing the reference's row or clearing the table removes it too. The reference
    // row answers ReferenceRole and its vertical header reads "Ref".
    void setReference(const QObject* shape);
    const QObject* reference() const { return m_reference; }

    // Whether a column's values are temperatures (or, ΔT, a difference of two), in the shown
    // unit.
    static bool holdsTemperatures(int column);

    // The kind shown in the Type column: the class name of the shape, translated for the
    // viewer's four kinds.
    static QString kindName(const QObject* shape);

private:
    QList<SelItem> m_items;
    int m_nameCounter = 0;
    bool m_restoring = false;
    const QObject* m_reference = nullptr;
    QLocale m_valueLocale;
};
