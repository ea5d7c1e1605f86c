/*
 * Presents the measurement shapes as a table, one row per shape, with texts made on demand from
 * the shape and statistics pointers each row holds. Changes made through those pointers go
 * unnoticed until updateShape() or refresh() tells the views. An optional reference shape, matched
 * by address, adds the ΔT column. Because that column comes and goes with the reference, changes
 * that set or drop it reset the whole model instead of reporting single rows.
 */
#include "selmodel.h"

#include "temperaturetext.h"

#include "imeasurementshape.h"

#include <QMetaObject>

namespace {
// An object that is null or does not offer the interface gets an empty name.
QString shapeName(QObject* shape)
{
    auto* named = shape ? qobject_cast<IMeasurementShape*>(shape) : nullptr;
    return named ? named->record().name : QString();
}
}

SelModel::SelModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

SelModel::~SelModel() = default;

int SelModel::rowCount(const QModelIndex& parent) const
{
    // A table: rows have no children.
    return parent.isValid() ? 0 : m_items.size();
}

int SelModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_reference ? ColumnCount + 1 : ColumnCount;
}

QVariant SelModel::data(const QModelIndex& index, int role) const
{
    // columnCount() shrinks without a reference, so an index for the ΔT column is refused here
    // then.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();

    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    const SelItem& row = m_items.at(index.row());
    // The first test keeps a row with a null shape from matching a null reference.
    const bool isReference = m_reference && row.shape == m_reference;
    if (role == ReferenceRole)
        return isReference;
    if (role == Qt::ToolTipRole && isReference)
        return tr("The reference of the ΔT column");
    if (role != Qt::DisplayRole)
        return QVariant();

    switch (index.column()) {
    case NameColumn:
        return shapeName(row.shape);
    case TypeColumn:
        return kindName(row.shape);
    case HighColumn:
        return row.param ? kelvo::temperatureText(row.param->high, m_valueLocale) : QString();
    case LowColumn:
        return row.param ? kelvo::temperatureText(row.param->low, m_valueLocale) : QString();
    case AverageColumn:
        return row.param ? kelvo::temperatureText(row.param->average, m_valueLocale) : QString();
    case DeltaColumn: {
        // Looked up on each call since rows move when others are removed. A row of -1 makes
        // value() return a default item instead of failing.
        const int referenceRow = rowOfShape(m_reference);
        const SelParam* reference = m_items.value(referenceRow).param;
        if (!row.param || !reference)
            return QString();
        // Both Highs are in the shown unit, so their difference is one too (x 1.8 for
        // Fahrenheit, no offset). A warmer row reads with a plus sign.
        const double delta = row.param->high - reference->high;
        const QString text = kelvo::temperatureText(delta, m_valueLocale);
        // A High of 30.5 against a reference of 28.0 gives 2.5 and the plus sign. A difference so
        // small that its text equals that of zero gets none.
        return delta > 0 && text != kelvo::temperatureText(0.0, m_valueLocale)
            ? m_valueLocale.positiveSign() + text
            : text;
    }
    default:
        return QVariant();
    }
}

void SelModel::setReference(const QObject* shape)
{
    // A shape that is not in the table counts as null, which removes the reference and its column.
    const QObject* reference = rowOfShape(shape) >= 0 ? shape : nullptr;
    if (reference == m_reference)
        return;
    // The column count may change and every ΔT does, so views must reread everything.
    beginResetModel();
    m_reference = reference;
    endResetModel();
}

QVariant SelModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // The reference row is marked beside the row, not in its cells, which reports and
        // copies read as values.
        if (role != Qt::DisplayRole || !m_reference)
            return QVariant();
        return section == rowOfShape(m_reference) ? tr("Ref") : QString();
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case NameColumn:
        return tr("Name");
    case TypeColumn:
        return tr("Type");
    case HighColumn:
        return tr("High");
    case LowColumn:
        return tr("Low");
    case AverageColumn:
        return tr("Avg");
    case DeltaColumn:
        return m_reference ? tr("ΔT") : QVariant();
    default:
        return QVariant();
    }
}

// Returns the new number of rows, not the row: the first shape gives 1. The counter does not go
// back on removal, so after S1 and S2 the next shape is S3 even if S2 was removed.
int SelModel::addShape(SelItem item)
{
    ++m_nameCounter;
    // Named before the row is announced, so views read the final name.
    if (auto* shape = qobject_cast<IMeasurementShape*>(item.shape))
        shape->setName(QStringLiteral("S%1").arg(m_nameCounter));
    const int row = m_items.size();
    beginInsertRows(QModelIndex(), row, row);
    m_items.append(item);
    endInsertRows();
    return m_items.size();
}

// Swaps the pointers of an existing row and leaves the name alone; a row outside the table is
// ignored.
void SelModel::updateShape(int row, QObject* shape, SelParam* param)
{
    if (row < 0 || row >= m_items.size())
        return;
    m_items[row].shape = shape;
    m_items[row].param = param;
    // Only the row's texts change, unless it is the reference every ΔT is measured from.
    const bool reference = shape == m_reference;
    emit dataChanged(
        index(reference ? 0 : row, 0), index(reference ? rowCount() - 1 : row, columnCount() - 1));
}

// Only the row is dropped; the shape itself is not deleted here.
void SelModel::removeShape(const QObject* shape)
{
    const int row = rowOfShape(shape);
    if (row < 0)
        return;
    if (shape == m_reference) {
        // The ΔT column goes with its reference.
        beginResetModel();
        m_items.removeAt(row);
        m_reference = nullptr;
        endResetModel();
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_items.removeAt(row);
    endRemoveRows();
}

void SelModel::clear()
{
    const int count = rowCount();
    if (count == 0)
        return;
    // The next shape added is S1 again.
    m_nameCounter = 0;
    if (m_reference) {
        beginResetModel();
        m_items.clear();
        // Must be cleared before endResetModel(), when views ask for the column count again.
        m_reference = nullptr;
        endResetModel();
        return;
    }
    beginRemoveRows(QModelIndex(), 0, count - 1);
    m_items.clear();
    endRemoveRows();
}

// An empty reset makes views reread all texts, for instance after statistics changed behind the
// row pointers. Views drop their selection and current index with it.
void SelModel::refresh()
{
    beginResetModel();
    endResetModel();
}

// A row out of range gives a default item.
SelItem SelModel::item(int row) const
{
    return m_items.value(row);
}

// Null finds no row, even if a row holds a null shape; callers rely on the -1 to mean "not
// listed".
int SelModel::rowOfShape(const QObject* shape) const
{
    if (!shape)
        return -1;
    for (int row = 0; row < m_items.size(); ++row) {
        if (m_items.at(row).shape == shape)
            return row;
    }
    return -1;
}

bool SelModel::holdsTemperatures(int column)
{
    return column == HighColumn || column == LowColumn || column == AverageColumn
        || column == DeltaColumn;
}

QString SelModel::kindName(const QObject* shape)
{
    if (!shape)
        return QString();
    // The meta-object's class name is the plain class name on every compiler, unlike the
    // run-time type name, whose form differs between them.
    const QString name = QString::fromLatin1(shape->metaObject()->className()).trimmed();
    if (name == QLatin1String("Dot"))
        return tr("Dot");
    if (name == QLatin1String("Line"))
        return tr("Line");
    if (name == QLatin1String("Rectangle"))
        return tr("Rectangle");
    if (name == QLatin1String("Circle"))
        return tr("Circle");
    // A class of another name is shown untranslated.
    return name;
}
