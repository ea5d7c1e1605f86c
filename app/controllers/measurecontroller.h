#pragma once

#include <QColor>
#include <QModelIndex>
#include <QObject>

class IImageViewer;
class QAction;
class QActionGroup;
class QMenu;
class QTableView;
class QTableWidget;
class QWidget;
class SelModel;
struct SelParam;

// Measuring: the viewer's shape tools and shape colour, the measurement table of the shown
// shapes kept in step with the viewer, the ΔT reference, and copying the measurement and the
// information tables.
class MeasureController : public QObject
{
    Q_OBJECT

public:
    // The dynamic property of a shape tool action that holds its tool number (0 Select,
    // 1 Dot, 2 Line, 3 Rectangle, 4 Circle).
    static constexpr const char* toolNumberProperty = "toolNumber";

    // The tool actions; the five shape tools form an exclusive group.
    struct Tools
    {
        QAction* select = nullptr;
        QAction* dot = nullptr;
        QAction* line = nullptr;
        QAction* rectangle = nullptr;
        QAction* circle = nullptr;
        QAction* palette = nullptr;
        QAction* eraser = nullptr;
        QAction* removeAll = nullptr;
        QActionGroup* shapes = nullptr;
    };

    // Makes the table's model and the tool and copy actions, as children of window.
    MeasureController(IImageViewer* viewer, QWidget* window);

    SelModel* model() const { return m_model; }
    const Tools& tools() const { return m_tools; }
    QAction* copyMeasurementsAction() const { return m_copyMeasurements; }
    QAction* copyInfoAction() const { return m_copyInfo; }
    QColor shapeColor() const { return m_shapeColor; }
    void applyShapeColor(const QColor& colour);

    // The tables of the viewer page, which is made after the controller.
    void setTables(QTableView* measurements, QTableWidget* info);

    // A tool action was triggered (or a shape tool toggled to checked).
    void useTool(QAction* action, bool checked);
    // The viewer holds the one selection, by shape: the table's current row shows it after
    // every change of the rows (which may reset them), and the table's own changes move it.
    void showViewerSelection();
    // The unit changed: every row anew, the current one kept.
    void refreshRows();
    // The shape of the measurement row under a right-click, made the viewer's selected shape so
    // that Remove removes it; null beside the rows.
    const QObject* pointAtRow(const QModelIndex& index);
    // Adds to menu the entry that makes shape (or stops it being) the ΔT reference.
    void addReferenceEntry(QMenu* menu, const QObject* shape);

public slots:
    // The viewer's reports.
    void shapeParamUpdate(QObject* shape, SelParam* param);
    void selectedShape(const QObject* shape);
    void removedShape(const QObject* shape);
    // A click on a row selects its shape in the viewer.
    void rowClicked(const QModelIndex& index);
    // The whole table, or the selected rows when several are; temperature titles carry the
    // unit.
    void copyMeasurements();
    void copyImageInfo();

    // How often the table's columns were measured to their texts.
    int columnFits() const { return m_columnFits; }

private:
    void followCurrentRow(const QModelIndex& current);
    void createTools(QWidget* window);
    void showChanges();
    void showNow();
    void createCopying(QWidget* window);

    IImageViewer* const m_viewer;
    QWidget* const m_window;
    SelModel* m_model = nullptr;
    Tools m_tools;
    QAction* m_copyMeasurements = nullptr;
    QAction* m_copyInfo = nullptr;
    QColor m_shapeColor = Qt::red;
    QTableView* m_table = nullptr;
    QTableWidget* m_infoTable = nullptr;
    bool m_showingSelection = false; // the controller itself moves the current row
    bool m_scrollToNew = false; // a row added and not scrolled to yet
    bool m_showPending = false; // to be shown once a shot's kept shapes are in
    int m_columnFits = 0;
};
