/*
 * Starts the main window against fake plug-ins and checks its look, its wiring and its handling of
 * the options file. A test that opens a window first builds a FakeLib, which supplies the plug-in
 * folder, the options path and, through part(), the fake objects behind the plug-in interfaces. It
 * then finds widgets and actions by object name and compares them with literal values, or reads
 * counters kept as properties on the fakes. Order matters in many tests: the Viewer tab's widgets
 * come into being late, options are read when the window is shown and written when it closes, and
 * modal boxes need an answer queued before they open.
 */
#include "apptestsupport.h"
#include "programtexts.h"
#include "imageinfo.h"
#include "missingplugins.h"
#include "languagecode.h"
#include "widget.h"

#include "idirviewer.h"
#include "idmm.h"
#include "iimageplate.h"
#include "iimageviewer.h"
#include "iudisk.h"
#include "serialdeviceinf.h"

#include <QActionGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeView>
#include <QWidgetAction>
#include <QStatusBar>

#include <cerrno>
#include <cstring>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

using namespace AppTest;

// Qt Test runs the private slots in the order declared here and calls a slot named NAME_data first
// to fill the table for NAME, which then runs once per row. The class has no data members, so
// nothing passes from one test to the next; a test that needs a second start builds it within its
// own body.
class tst_Widget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void titleAndIcon();
    void stateAfterStart();
    void viewerTabOpenedBeforeItsWidgetsWereMade();
    void formSettings_data();
    void formSettings();
    void formActions_data();
    void formActions();
    void windowActions_data();
    void windowActions();
    void toolBars();
    void toolBarButtonPlaces();
    void tabs();
    void informationTable();
    void pluginWidgetsPlaced();
    void connections();
    void bindingFailureReportsAndTouchesNothing();
    void closeHandling();
    void optionsWrittenAtCloseAndReadAtNextShow();
    void restoreKeepsTheChoicesSinceStart();
    void missingOptionsFile();
    void failedOptionsWriteWarns();

private:
    // With the Viewer tab's widgets, which a shown window makes just after its first paint.
    static std::unique_ptr<Widget> makeWindow(const FakeLib& lib)
    {
        // The window takes the folder to load plug-ins from and the file to keep its options in.
        // The result of viewerPage() is dropped because the call is made for its effect: without
        // it findChild() would return null for Viewer tab widgets in a window that is not shown.
        // The callers declare the FakeLib before the window, so the window is destroyed first.
        auto window = std::make_unique<Widget>(lib.libFolder(), lib.optionsPath());
        window->viewerPage();
        return window;
    }
    // Replaces the whole file. A short write counts as failure just as a failed open does, so
    // callers wrap it in QVERIFY to be sure the window reads the content they meant. The file is
    // closed when the local QFile goes out of scope, before the window gets to open it.
    static bool writeFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(content) == content.size();
    }
    // Gives a null string when the file cannot be opened, so a file that was not written makes the
    // contains() checks of the caller fail.
    static QString readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Rendering at one size and converting to one pixel format lets two icons be compared image
    // against image. Without the conversion two equal drawings could differ merely in format.
    static QImage iconImage(const QIcon& icon)
    {
        return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // The drawing resources/svg/NAME.svg as the SVG icon engine renders it.
    static QImage resourceImage(const QString& name)
    {
        // The name goes between a fixed prefix and suffix, so "dot" becomes ":/icon/dot.svg".
        // Passing through iconImage() gives the expected picture the same size and format as the
        // one taken from an action or a tab.
        return iconImage(QIcon(QStringLiteral(":/icon/") + name + QStringLiteral(".svg")));
    }
};

// A failure here makes Qt Test skip the test functions, so an absent fake plug-in shows up once
// instead of as a failure in each test.
void tst_Widget::initTestCase()
{
    // Sets the locale that default-constructed QLocale objects use, because the tests compare
    // English texts. QLocale::system() is not affected by it, which is why the language tests
    // compute their expected value instead of naming a language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(QFileInfo::exists(fakePlugin(QStringLiteral("all"))));
}

void tst_Widget::titleAndIcon()
{
    FakeLib lib;
    QVERIFY(lib.isValid());
    auto window = makeWindow(lib);
    QVERIFY(window->isBound());
    QCOMPARE(window->windowTitle(), QStringLiteral("Kelvo v%1").arg(ProgramTexts::version));
    QVERIFY(!window->windowIcon().isNull());
    // The window has not been shown, so this is the size it has from construction. Once shown it
    // is maximized, as stateAfterStart() checks, and this number would no longer hold.
    QCOMPARE(window->size(), QSize(933, 926));
}

void tst_Widget::viewerTabOpenedBeforeItsWidgetsWereMade()
{
    // The user reaches the Viewer tab before the first paint is over: its widgets are made
    // then, inside a page already shown, and show like the rest.
    FakeLib lib;
    // Built directly and not with makeWindow(), whose call to viewerPage() would make the widgets
    // ahead of time and leave nothing to test.
    auto window = std::make_unique<Widget>(lib.libFolder(), lib.optionsPath());
    window->show();
    auto* tabs = window->findChild<QTabWidget*>("tabWidget");
    // No event has been processed since show(), so no paint can have happened yet. The unit box
    // stands here for the rest of the Viewer tab's widgets.
    QVERIFY(!window->findChild<QWidget*>("cbUnit"));
    // The tab must change before the wait below. Waiting runs the event loop, and the first paint
    // would then make the widgets while the other tab was current.
    tabs->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    for (const char* name : { "frameImagePlat", "frameImageViewer" }) {
        auto* widget = window->findChild<QWidget*>(name);
        QVERIFY2(widget && widget->isVisible(), name);
    }
    // part() returns the plug-in's object, so this looks at the very widget the plug-in supplied,
    // whatever the window has put around it.
    QVERIFY(qobject_cast<QWidget*>(lib.part(IImageViewer_iid))->isVisible());
    QVERIFY(qobject_cast<QWidget*>(lib.part(IImagePlate_iid))->isVisible());
    // Hidden until a shot is shown, as at every start.
    QVERIFY(window->findChild<QWidget*>("frameImageInfo")->isHidden());
    // isHidden() reads the widget's own flag. With the Viewer tab current, isVisible() would say
    // the same here, but isHidden() also rules out that only a parent keeps the bar out of sight.
    QVERIFY(window->findChild<QWidget*>("toolBarImageViewer")->isHidden());
}

void tst_Widget::stateAfterStart()
{
    FakeLib lib;
    auto window = std::make_unique<Widget>(lib.libFolder(), lib.optionsPath());
    // The Viewer tab's widgets wait for the window's first paint, and come right after it.
    QVERIFY(!window->findChild<QWidget*>("frameImageInfo"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Exposure can be reported before the paint and what follows it are done, so this polls. The
    // checks below look up Viewer tab widgets and would dereference null if they ran earlier.
    QTRY_VERIFY(window->findChild<QWidget*>("frameImageInfo"));

    QCOMPARE(window->findChild<QTabWidget*>("tabWidget")->currentWidget(),
        window->findChild<QWidget*>("tabLister"));
    // The Photos tab is current, so nothing on the Viewer tab is visible at this point and
    // !isVisible() would prove nothing. isHidden() shows that the bar itself was hidden
    // explicitly.
    QVERIFY(window->findChild<QToolBar*>("toolBarImageViewer")->isHidden());
    QVERIFY(window->findChild<QFrame*>("frameImageInfo")->isHidden());
    QVERIFY(!window->findChild<QListWidget*>("listWidget")->isVisible());
    QVERIFY(!window->findChild<QWidget*>("widgetHeader")->isVisible());
    QVERIFY(!window->findChild<QWidget*>("lblHeader")->isVisible());
    QVERIFY(!lib.part(IImagePlate_iid)->property("hidden").toBool());
    QVERIFY(!qobject_cast<QWidget*>(lib.part(IImagePlate_iid))->isHidden());

    // No camera port: nothing of the device link is enabled.
    for (const char* name : { "actionConnect", "actionDisconnect", "actionStart", "actionStop" })
        QVERIFY2(!window->findChild<QAction*>(name)->isEnabled(), name);
    QVERIFY(window->findChild<QAction*>("actDot")->isChecked());

    // The order of the entries matters as much as their texts, since the box is also read by
    // index: 0 is Celsius, which is the unit at start. The signs are the single characters U+2103
    // and U+2109, not a degree sign followed by a letter.
    auto* unit = window->findChild<QComboBox*>("cbUnit");
    QCOMPARE(unit->count(), 2);
    QCOMPARE(unit->itemText(0), QStringLiteral("Celsius \u2103"));
    QCOMPARE(unit->itemText(1), QStringLiteral("Fahrenheit \u2109"));
    QCOMPARE(unit->currentIndex(), 0);

    // The cast gives null for any other kind of layout, so it also checks that the frame stacks
    // its pages rather than laying them side by side.
    const auto* dirStack
        = qobject_cast<QStackedLayout*>(window->findChild<QFrame*>("widget_3")->layout());
    QVERIFY(dirStack);
    QCOMPARE(dirStack->currentIndex(), 0);
    // The two listers are pages of one stacked layout, as pluginWidgetsPlaced() shows, so just one
    // of them can be visible at a time.
    QCOMPARE(window->findChild<QListWidget*>("Lister")->isVisible(), true);
    QCOMPARE(window->findChild<QTableWidget*>("Lister2")->isVisible(), false);
    // windowState() is a set of flags and an active window carries another bit as well, so the
    // maximized bit is tested by itself and not by equality.
    QVERIFY(window->windowState() & Qt::WindowMaximized);
}

void tst_Widget::formSettings_data()
{
    // The form's settings no behaviour shows; the labels' texts and the unit box's width are
    // checked as the user sees them at 1280 x 800 (tst_comfort's controlsUsableAt1280).
    // Property names starting with '@' are read by the test from the size policy.
    QTest::addColumn<QString>("object");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("expected");

    // Adds one row named after its object and property, for example "splitter handleWidth", so a
    // failure names the setting. Enum values are passed as int, which formSettings() relies on
    // when it picks the way to compare.
    const auto row = [](const char* object, const char* property, const QVariant& value) {
        QTest::addRow("%s %s", object, property)
            << QString::fromLatin1(object) << QByteArray(property) << value;
    };
    row("mainToolBar", "movable", false);
    row("mainToolBar", "floatable", false);
    row("mainToolBar", "iconSize", QSize(16, 16));
    row("mainToolBar", "toolButtonStyle", int(Qt::ToolButtonTextUnderIcon));
    row("mainToolBar", "windowTitle", QStringLiteral("Toolbar"));
    row("widgetHeader", "minimumSize", QSize(0, 90));
    row("widgetHeader", "maximumSize", QSize(16777215, 90));
    // The size policy is a single property holding several parts, so the '@' names pick one part
    // each and leave the others unchecked. Together with the two size rows above, this fixes the
    // header's height at 90.
    row("widgetHeader", "@vpolicy", int(QSizePolicy::Fixed));
    row("lblHeader", "geometry", QRect(0, 0, 54, 12));
    row("lblHeader", "text", QStringLiteral("TextLabel"));
    row("lblLogo", "geometry", QRect(780, 60, 100, 25));
    row("lblLogo", "scaledContents", true);
    row("lblLogo", "alignment", int(Qt::AlignRight | Qt::AlignVCenter));
    row("splitter_2", "orientation", int(Qt::Horizontal));
    row("splitter_2", "handleWidth", 1);
    row("splitter_2", "lineWidth", 0);
    row("widgetDir", "frameShape", int(QFrame::Box));
    row("widgetDir", "frameShadow", int(QFrame::Sunken));
    row("widgetDir", "minimumWidth", 230);
    row("widgetDir", "@hstretch", 2);
    row("toolBarGroup", "movable", false);
    row("toolBarGroup", "iconSize", QSize(32, 16));
    row("toolBarGroup", "toolButtonStyle", int(Qt::ToolButtonTextBesideIcon));
    row("toolBarGroup", "orientation", int(Qt::Vertical));
    row("toolBarGroup", "windowTitle", QStringLiteral("Item Tool"));
    row("frame", "frameShape", int(QFrame::HLine));
    row("frame", "styleSheet", QStringLiteral("background-color: rgb(172, 172, 172);"));
    row("widget_3", "frameShape", int(QFrame::NoFrame));
    row("widgetFile", "@hstretch", 8);
    row("splitter", "orientation", int(Qt::Vertical));
    row("splitter", "handleWidth", 3);
    row("tabWidget", "@vstretch", 7);
    row("tabWidget", "@hpolicy", int(QSizePolicy::Expanding));
    row("tabWidget", "tabShape", int(QTabWidget::Rounded));
    row("tabWidget", "elideMode", int(Qt::ElideNone));
    row("tabWidget", "usesScrollButtons", true);
    row("tabWidget", "tabsClosable", false);
    row("tabWidget", "tabBarAutoHide", false);
    row("toolBarListerMode", "iconSize", QSize(24, 32));
    row("toolBarListerMode", "toolButtonStyle", int(Qt::ToolButtonIconOnly));
    row("toolBarListerMode", "windowTitle", QStringLiteral("Viewer Tools"));
    row("frame_2", "frameShadow", int(QFrame::Sunken));
    row("frameImagePlat", "minimumWidth", 120);
    row("frameImagePlat", "maximumWidth", 130);
    row("frameImagePlat", "frameShape", int(QFrame::StyledPanel));
    row("frameImageViewer", "minimumWidth", 260);
    row("toolBarImageViewer", "iconSize", QSize(32, 16));
    row("toolBarImageViewer", "toolButtonStyle", int(Qt::ToolButtonTextUnderIcon));
    row("toolBarImageViewer", "windowTitle", QStringLiteral("Viewer Tools"));
    row("frameImageInfo", "minimumWidth", 300);
    row("frameImageInfo", "maximumWidth", 360);
    row("editRemarks", "minimumHeight", 50);
    row("editRemarks", "maximumHeight", 50);
    row("lblCursorInfo", "text", QString());
    row("lblCursorInfo", "alignment", int(Qt::AlignRight | Qt::AlignVCenter));
    row("tblImageSels", "frameShape", int(QFrame::NoFrame));
    row("tblImageSels", "selectionBehavior", int(QAbstractItemView::SelectRows));
    row("tblImageSels", "selectionMode", int(QAbstractItemView::ExtendedSelection));
}

// Runs once per row with a new window each time. The value comes either from the size policy or
// from the property system, and its comparison depends on the type of the expected value.
void tst_Widget::formSettings()
{
    QFETCH(QString, object);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);

    FakeLib lib;
    auto window = makeWindow(lib);
    auto* widget = window->findChild<QWidget*>(object);
    // A null pointer here means the form has no widget of that name. The check has to come before
    // the property is read through the pointer.
    QVERIFY2(widget, qPrintable(object));

    QVariant actual;
    if (property == "@hstretch")
        actual = widget->sizePolicy().horizontalStretch();
    else if (property == "@vstretch")
        actual = widget->sizePolicy().verticalStretch();
    else if (property == "@hpolicy")
        actual = int(widget->sizePolicy().horizontalPolicy());
    else if (property == "@vpolicy")
        actual = int(widget->sizePolicy().verticalPolicy());
    else
        actual = widget->property(property.constData());
    // property() returns an invalid variant for a name the widget does not have. Without this
    // check a misspelt name would convert to 0 and could match a row that expects 0, such as the
    // lineWidth of splitter_2.
    QVERIFY2(actual.isValid(), property.constData());

    // Properties of enum or flag type come back as a variant of that type, which need not equal a
    // variant holding int. Converting both sides avoids this: for splitter_2 the orientation is
    // compared as 1 with 1. Sizes, rectangles, texts and booleans are compared as variants, so
    // their rows must hold the property's own type.
    if (expected.userType() == QMetaType::Int)
        QCOMPARE(actual.toInt(), expected.toInt());
    else
        QCOMPARE(actual, expected);
}

void tst_Widget::formActions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip"); // empty: none of its own
    QTest::addColumn<QString>("icon"); // resource name, empty for none
    QTest::addColumn<bool>("enabled");

    // Uses the action's object name as the row name too, so each name may appear once. The texts
    // go through fromLatin1() and must therefore stay within that character set.
    const auto row = [](const char* name, const char* text, const char* tip, const char* icon,
                         bool enabled) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(text)
                            << QString::fromLatin1(tip) << QString::fromLatin1(icon) << enabled;
    };
    row("actionConnect", "Connect", "", "connect", false);
    // The ampersand marks the shortcut letter and is part of what text() returns, so it must be in
    // the expected text as well.
    row("actionDisconnect", "&Disconnect", "", "disconnect", false);
    row("actionOption", "&Options", "Options (Ctrl+,): choose the language", "options", true);
    row("actionClose", "C&lose", "", "exit", true);
    row("actionStart", "Start", "", "play", false);
    row("actionStop", "Stop", "", "stop", false);
    row("actionTest", "Test", "", "", true);
    row("actionManual", "&Manual", "", "help", true);
    row("actionExport", "Export", "", "export", true);
    row("actionImport", "Import", "", "import", true);
    row("actRemoveShape", "Remove", "", "delete", true);
    row("actImageShowIcon", "List", "Show the shots as thumbnails", "icon", true);
    row("actImageShowList", "List", "", "list2", true);
    row("actionClearMsg", "Clear Message", "", "", true);
    row("actView", "View", "", "VIEW", true);
    row("actView2", "View", "", "VIEW", true);
    row("actionAbout", "About", "", "about", true);
}

// Covers the actions that the windowActions() table does not list. Each row says what the action
// looks like, whether it is enabled at start and, through the set at the end, whether it sits on a
// widget.
void tst_Widget::formActions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QString, icon);
    QFETCH(bool, enabled);

    FakeLib lib;
    auto window = makeWindow(lib);
    auto* action = window->findChild<QAction*>(name);
    QVERIFY(action);
    // findChild() searches the whole tree, so finding the action does not show who owns it. The
    // window has to be its direct parent.
    QCOMPARE(action->parent(), window.get());
    QCOMPARE(action->text(), text);
    // QAction falls back to a tool tip derived from its text when none was set. An empty column
    // therefore means there is nothing to compare, not that toolTip() is empty.
    if (!toolTip.isEmpty())
        QCOMPARE(action->toolTip(), toolTip);
    QCOMPARE(action->isEnabled(), enabled);
    // Works both ways: an action without an icon name must have no icon, and one with a name must
    // have one. The drawing itself is compared just below, and only when there is one.
    QCOMPARE(action->icon().isNull(), icon.isEmpty());
    if (!icon.isEmpty())
        QCOMPARE(iconImage(action->icon()), resourceImage(icon));
    // Actions placed nowhere are still handled; only these sit in a bar.
    const QSet<QString> placed
        = { "actionClose", "actionManual", "actionOption", "actionAbout", "actionExport",
              "actImageShowIcon", "actImageShowList" };
    // Compares two booleans, so it fails both for an action missing from its bar and for one added
    // where it should not be. For instance actionConnect is not in the set and must have no
    // associated widget, while actionExport must have at least one.
    QCOMPARE(!action->associatedWidgets().isEmpty(), placed.contains(name));
}

// The tool column drives several checks at once. A number from 0 to 4 stands for a checkable shape
// tool in the shared group; -1 stands for a plain action that carries no tool number. The data
// column is an invalid variant for the actions that carry no data.
void tst_Widget::windowActions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<int>("tool"); // -1: no shape tool
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("bar");

    QTest::newRow("Removable") << "actRemovable"
                               << "Removable"
                               << "SDCard" << QVariant(0) << -1 << false << "toolBarGroup";
    QTest::newRow("Directory") << "actDirectory"
                               << "Directory"
                               << "dir" << QVariant(1) << -1 << false << "toolBarGroup";
    QTest::newRow("Select") << "actSelect"
                            << "Select"
                            << "cursor" << QVariant() << 0 << false << "toolBarImageViewer";
    // The one row with checked set to true. The group is exclusive, so a second checked tool could
    // not be satisfied.
    QTest::newRow("Dot") << "actDot"
                         << "Dot"
                         << "dot" << QVariant() << 1 << true << "toolBarImageViewer";
    QTest::newRow("Line") << "actLine"
                          << "Line"
                          << "line" << QVariant() << 2 << false << "toolBarImageViewer";
    QTest::newRow("Rectangle") << "actRectangle"
                               << "Rectangle"
                               << "rectangle" << QVariant() << 3 << false
                               << "toolBarImageViewer";
    QTest::newRow("Circle") << "actCircle"
                            << "Circle"
                            << "circle" << QVariant() << 4 << false << "toolBarImageViewer";
    QTest::newRow("Palette") << "actPalette"
                             << "Palette"
                             << "palette" << QVariant() << -1 << false << "toolBarImageViewer";
    QTest::newRow("Eraser") << "actEraser"
                            << "Remove"
                            << "eraser" << QVariant() << -1 << false << "toolBarImageViewer";
    QTest::newRow("Remove All") << "actRemoveAll"
                                << "Remove All"
                                << "deleteAll" << QVariant() << -1 << false
                                << "toolBarImageViewer";
}

void tst_Widget::windowActions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, icon);
    QFETCH(QVariant, data);
    QFETCH(int, tool);
    QFETCH(bool, checked);
    QFETCH(QString, bar);

    FakeLib lib;
    auto window = makeWindow(lib);
    auto* action = window->findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(iconImage(action->icon()), resourceImage(icon));
    QCOMPARE(action->data(), data);
    // Checkable, carrying a tool number and being one of the shape tools have to agree. Line has
    // tool 2 and needs all of them; Palette has -1 and may be neither checkable nor numbered.
    QCOMPARE(action->isCheckable(), tool >= 0);
    QCOMPARE(action->isChecked(), checked);
    QCOMPARE(action->property(Widget::toolNumberProperty).isValid(), tool >= 0);
    // The actions with -1 are not required to belong to a group, so actionGroup() may be null for
    // them and is asked for only here. The size of 5 matches the rows with tools 0 to 4, so a new
    // shape tool changes both the table and this number.
    if (tool >= 0) {
        QCOMPARE(action->property(Widget::toolNumberProperty).toInt(), tool);
        QVERIFY(action->actionGroup()->isExclusive());
        QCOMPARE(action->actionGroup()->actions().size(), 5);
    }
    // The action must be on the bar named in the row, though it may be on other widgets too. The
    // order within the bar is left to toolBars().
    QVERIFY(action->associatedWidgets().contains(window->findChild<QToolBar*>(bar)));
}

void tst_Widget::toolBars()
{
    FakeLib lib;
    auto window = makeWindow(lib);
    // Turns a bar into a list of words that can be compared in one step, order included. A
    // separator becomes "|", an embedded widget "<spacer>" or "<?>", and anything else its object
    // name.
    const auto names = [&window](const char* bar) {
        QStringList result;
        auto* toolBar = window->findChild<QToolBar*>(bar);
        const QList<QAction*> actions = toolBar->actions();
        for (QAction* action : actions) {
            // Separators are actions too, so they have to be sorted out before the names are read.
            if (action->isSeparator()) {
                result.append(QStringLiteral("|"));
            } else if (qobject_cast<QWidgetAction*>(action)) {
                // A widget placed on a tool bar is wrapped in a QWidgetAction, and the bar knows
                // which widget belongs to it. It counts as a spacer only if it expands both ways;
                // otherwise "<?>" goes into the list and makes the comparison fail visibly.
                QWidget* spacer = toolBar->widgetForAction(action);
                const bool expanding = spacer
                    && spacer->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding
                    && spacer->sizePolicy().verticalPolicy() == QSizePolicy::Expanding;
                result.append(expanding ? QStringLiteral("<spacer>") : QStringLiteral("<?>"));
            } else {
                result.append(action->objectName());
            }
        }
        return result;
    };

    QCOMPARE(names("mainToolBar"),
        QStringList({ "<spacer>", "actionOption", "actionAbout", "actionManual", "actionClose" }));
    QCOMPARE(names("toolBarGroup"), QStringList({ "actRemovable", "actDirectory" }));
    QCOMPARE(names("toolBarListerMode"),
        QStringList({ "<spacer>", "actImageShowIcon", "actImageShowList" }));
    QCOMPARE(names("toolBarImageViewer"),
        QStringList({ "<spacer>", "actSelect", "actDot", "actLine", "actRectangle", "actCircle",
            "actPalette", "actEraser", "actRemoveAll", "|", "actionExport", "<spacer>" }));
    QCOMPARE(window->toolBarArea(window->findChild<QToolBar*>("mainToolBar")), Qt::TopToolBarArea);
    // The menu bar has to exist but stay empty; findChild() would return null if it had been
    // removed from the form.
    QVERIFY(window->findChild<QMenuBar*>("menuBar")->actions().isEmpty());
}

void tst_Widget::toolBarButtonPlaces()
{
    FakeLib lib;
    auto window = makeWindow(lib);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // The main bar and the lister mode bar keep their buttons at the right end.
    auto* mainBar = window->findChild<QToolBar*>("mainToolBar");
    QWidget* close = mainBar->widgetForAction(window->findChild<QAction*>("actionClose"));
    QWidget* manual = mainBar->widgetForAction(window->findChild<QAction*>("actionManual"));
    // The layout may still be settling after the window is exposed, so this waits for the last
    // button to come within 20 pixels of the right edge. The two checks after it use the settled
    // positions and need no waiting.
    QTRY_VERIFY(close->geometry().right() > mainBar->width() - 20);
    // QRect::right() is left + width - 1, so for two buttons that touch it is one less than the
    // left of the next. The added 2 leaves a little slack for style differences while still
    // proving that Manual comes before Close.
    QVERIFY(manual->geometry().right() < close->geometry().left() + 2);
    QVERIFY(manual->geometry().left() > mainBar->width() / 2);

    auto* modeBar = window->findChild<QToolBar*>("toolBarListerMode");
    QWidget* list = modeBar->widgetForAction(window->findChild<QAction*>("actImageShowList"));
    QTRY_VERIFY(list->geometry().right() > modeBar->width() - 20);

    // The viewer bar centres its buttons between the two spacers (on a screen wide enough for
    // all of them; the test screen is small).
    window->setWindowState(Qt::WindowNoState);
    // The window is maximized after show(), so the line above first returns it to the normal
    // state; the size set here is then free to exceed the small screen.
    window->resize(1800, 1000);
    // The Viewer tab has to be current and its bar shown by hand, since the bar is hidden until a
    // shot is shown and hidden buttons have no useful geometry.
    window->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(1);
    auto* viewerBar = window->findChild<QToolBar*>("toolBarImageViewer");
    viewerBar->show();
    QWidget* first = viewerBar->widgetForAction(window->findChild<QAction*>("actSelect"));
    QWidget* last = viewerBar->widgetForAction(window->findChild<QAction*>("actionExport"));
    // x() > 0 tells that the leading spacer has been given its width. Measuring earlier could
    // compare positions from before the layout ran.
    QTRY_VERIFY(first->isVisible() && last->isVisible() && first->x() > 0);
    // The gaps are the space outside the first and the last button. In a bar 1000 wide with the
    // first button starting at 300 and the last one ending at 699, they are 300 and 1000 - 699 =
    // 301, well within the 16 pixels allowed for style margins.
    const int leftGap = first->geometry().left();
    const int rightGap = viewerBar->width() - last->geometry().right();
    QVERIFY2(qAbs(leftGap - rightGap) <= 16,
        qPrintable(QStringLiteral("%1 vs %2").arg(leftGap).arg(rightGap)));
}

void tst_Widget::tabs()
{
    FakeLib lib;
    auto window = makeWindow(lib);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    auto* tabWidget = window->findChild<QTabWidget*>("tabWidget");
    QCOMPARE(tabWidget->count(), 2);
    QCOMPARE(tabWidget->tabText(0), QStringLiteral("Photos"));
    QCOMPARE(tabWidget->tabText(1), QStringLiteral("Viewer"));
    QCOMPARE(iconImage(tabWidget->tabIcon(0)), resourceImage(QStringLiteral("list")));
    QCOMPARE(iconImage(tabWidget->tabIcon(1)), resourceImage(QStringLiteral("image")));
    // The window's grey and the source panel's lighter grey, where nothing covers them: under
    // the status bar, and beside the source panel's bar.
    const QImage shown = window->grab().toImage();
    // The picture is of the whole window, so a point inside a widget is first mapped to window
    // coordinates. Sampling the finished picture gives the colour the user sees, whichever widget
    // painted it.
    const auto colourAt = [&](const QWidget* widget, QPoint inside) {
        return QColor(shown.pixel(widget->mapTo(window.get(), inside)));
    };
    QCOMPARE(colourAt(window->statusBar(), QPoint(2, window->statusBar()->height() / 2)),
        QColor(172, 172, 172));
    auto* sourceBar = window->findChild<QWidget*>("toolBarGroup");
    // The x of width() + 2 lies just past the bar's right edge on purpose: mapTo() accepts points
    // outside the widget, and this one falls on the source panel.
    QCOMPARE(colourAt(sourceBar, QPoint(sourceBar->width() + 2, sourceBar->height() / 2)),
        QColor(192, 192, 192));

    QTabBar* bar = tabWidget->tabBar();
    // Tab widths follow from the layout, so the first is polled. When it has reached its width the
    // second can be read directly.
    QTRY_VERIFY(bar->tabRect(0).width() >= 330);
    QVERIFY(bar->tabRect(1).width() >= 330);
    // The captions are drawn red.
    const QImage image = bar->grab().toImage();
    // Counts the clearly red pixels; each comparison adds 0 or 1. A pixel of (230, 30, 30) counts,
    // while the grey (192, 192, 192) fails on all three limits. The limits leave out the blended
    // edges of the letters, and more than 20 hits cannot come from a stray pixel.
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    }
    QVERIFY2(red > 20, qPrintable(QString::number(red)));
}

void tst_Widget::informationTable()
{
    FakeLib lib;
    auto window = makeWindow(lib);
    auto* table = window->findChild<QTableWidget*>("tblImageInfo");
    QCOMPARE(table->rowCount(), 14);
    QCOMPARE(table->columnCount(), 2);

    // The position in this list is the row number, both in the table and for ImageInfo::label(),
    // so a reordering has to be made in all of them together.
    const QStringList labels = { "File name", "Model", "Version", "ID", "File size", "Date/Time",
        "Emissivity", "Dimensions", "Resolution", "Unit", "Center temperature", "High temperature",
        "Low temperature", "Average temperature" };
    int shown = 0;
    for (int row = 0; row < 14; ++row) {
        QTableWidgetItem* label = table->item(row, 0);
        QTableWidgetItem* value = table->item(row, 1);
        QVERIFY(label && value);
        // The table adds ": " to the bare label that ImageInfo::label() returns, hence the two
        // separate comparisons.
        QCOMPARE(label->text(), labels.at(row) + QStringLiteral(": "));
        QCOMPARE(ImageInfo::label(row), labels.at(row));
        QCOMPARE(label->textAlignment(), int(Qt::AlignRight | Qt::AlignBottom));
        QCOMPARE(value->text(), QString());
        QVERIFY(value->font().bold());
        QCOMPARE(value->textAlignment(), int(Qt::AlignRight | Qt::AlignBottom));
        // Rows 2 and 3 are "Version" and "ID". They exist and keep their place, so the row numbers
        // of the others do not shift, but they are not shown; that leaves 14 - 2 = 12 visible
        // rows.
        QCOMPARE(table->isRowHidden(row), row == 2 || row == 3);
        shown += !table->isRowHidden(row);
    }
    QCOMPARE(shown, 12);

    QVERIFY(table->horizontalHeader()->isHidden());
    QVERIFY(table->horizontalHeader()->stretchLastSection());
    QVERIFY(!table->horizontalHeader()->sectionsClickable());
    QVERIFY(table->verticalHeader()->isHidden());
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table->selectionMode(), QAbstractItemView::NoSelection);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // A click gives it the keyboard for Ctrl+C.
    QCOMPARE(table->focusPolicy(), Qt::ClickFocus);
    QCOMPARE(table->frameShape(), QFrame::NoFrame);
}

void tst_Widget::pluginWidgetsPlaced()
{
    FakeLib lib;
    auto window = makeWindow(lib);

    // Each cast also checks the class the window relies on, since part() returns only a QObject.
    // One QVERIFY for all five comes before the pointers are used.
    auto* viewer = qobject_cast<QWidget*>(lib.part(IImageViewer_iid));
    auto* lister = qobject_cast<QListWidget*>(lib.part(IImageLister_iid));
    auto* lister2 = qobject_cast<QTableWidget*>(lib.part(IImageLister2_iid));
    auto* tree = qobject_cast<QTreeView*>(lib.part(IDirViewer_iid));
    auto* plate = qobject_cast<QFrame*>(lib.part(IImagePlate_iid));
    QVERIFY(viewer && lister && lister2 && tree && plate);

    // The viewer sits below the viewer tool bar.
    auto* viewerGrid = window->findChild<QGridLayout*>("layImageViewer");
    // getItemPosition() leaves its outputs alone when the index is invalid, and indexOf() gives -1
    // for a widget that is not in the grid. Starting from -1 makes that case fail the comparison
    // below instead of passing by chance.
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    viewerGrid->getItemPosition(viewerGrid->indexOf(viewer), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(row, 1);
    QCOMPARE(column, 0);

    // Other tests find these plug-in widgets by the names "Lister" and "Lister2", so the names are
    // part of what the window has to provide.
    QCOMPARE(lister->objectName(), QStringLiteral("Lister"));
    QCOMPARE(lister2->objectName(), QStringLiteral("Lister2"));
    QCOMPARE(lister->frameShape(), QFrame::NoFrame);
    auto* listerColumn = window->findChild<QVBoxLayout*>("layImageLister");
    // The stack is taken as the last item of the column, below whatever comes first. layout() is
    // null when that item is a plain widget, and the check that follows catches this.
    auto* listerStack
        = qobject_cast<QStackedLayout*>(listerColumn->itemAt(listerColumn->count() - 1)->layout());
    QVERIFY(listerStack);
    QCOMPARE(listerStack->widget(0), lister);
    QCOMPARE(listerStack->widget(1), lister2);
    QCOMPARE(listerStack->currentIndex(), 0);
    QVERIFY(window->findChild<QWidget*>("tabLister")->isAncestorOf(lister));

    auto* dirStack
        = qobject_cast<QStackedLayout*>(window->findChild<QFrame*>("widget_3")->layout());
    QCOMPARE(dirStack->count(), 2);
    // Page 0 must contain the drive list and page 1 the folder tree. isAncestorOf() allows
    // containers in between, so only the order of the pages is fixed.
    QVERIFY(dirStack->widget(0)->isAncestorOf(window->findChild<QListWidget*>("lstDriver")));
    QVERIFY(dirStack->widget(1)->isAncestorOf(tree));

    QCOMPARE(plate->frameShape(), QFrame::Box);
    QCOMPARE(plate->frameShadow(), QFrame::Sunken);
    QVERIFY(window->findChild<QGridLayout*>("gridLayout_4")->indexOf(plate) >= 0);

    // Every plug-in widget is now the window's.
    for (QWidget* widget : { viewer, static_cast<QWidget*>(lister), static_cast<QWidget*>(lister2),
             static_cast<QWidget*>(tree), static_cast<QWidget*>(plate) })
        QVERIFY(window->isAncestorOf(widget));

    // The measurement table shows the window's model.
    QVERIFY(window->findChild<QTableView*>("tblImageSels")->model());
}

// Proves the wiring in three steps: each recorded connection succeeded, the number of them equals
// the table's, and each row can be disconnected. The last step takes the connections apart, so
// nothing that depends on signals may follow it in this test.
void tst_Widget::connections()
{
    FakeLib lib;
    auto window = makeWindow(lib);
    const QVector<QMetaObject::Connection>& made = window->signalConnections();
    // A signature that does not match connects nothing and compiles all the same.
    for (int i = 0; i < made.size(); ++i)
        QVERIFY2(bool(made.at(i)), qPrintable(QStringLiteral("connection %1").arg(i + 1)));

    // Each connection exists between exactly this sender, signal and slot: disconnecting it
    // succeeds once.
    const auto action
        = [&window](const char* name) -> QObject* { return window->findChild<QAction*>(name); };
    QObject* dmm = lib.part(IDmm_iid);
    QObject* serial = lib.part(SerialDeviceInf_iid);
    QObject* uDisk = lib.part(IUDisk_iid);
    QObject* dirViewer = lib.part(IDirViewer_iid);
    QObject* plate = lib.part(IImagePlate_iid);
    QObject* viewer = lib.part(IImageViewer_iid);
    QObject* lstDriver = window->findChild<QListWidget*>("lstDriver");
    QObject* lister = window->findChild<QListWidget*>("Lister");
    QObject* lister2 = window->findChild<QTableWidget*>("Lister2");
    // The change of row in the second lister is announced by its selection model and not by the
    // table itself, so the model is the sender to look for.
    QObject* selection = window->findChild<QTableWidget*>("Lister2")->selectionModel();
    QObject* sels = window->findChild<QTableView*>("tblImageSels");

    // The signatures are kept as the strings made by SIGNAL() and SLOT(), which is the form in
    // which the string-based disconnect() takes them.
    struct Expected
    {
        QObject* sender;
        const char* signal;
        const char* slot;
    };
    // The shape tools are checkable and use toggled(), which fires for the tool losing its check
    // as well as for the one gaining it. The eraser, Remove All and the palette cannot be checked
    // and so use triggered(), though all of them end in the same slot. A new connection in the
    // window needs a row here, or the count no longer matches.
    const Expected expected[] = {
        { dmm, SIGNAL(opened()), SLOT(slotDmmOpened()) },
        { dmm, SIGNAL(closed()), SLOT(slotDmmClosed()) },
        { dmm, SIGNAL(message(QString)), SLOT(slotMessage(QString)) },
        { dmm, SIGNAL(display(const DmmData*)), SLOT(slotDmmDisplay(const DmmData*)) },
        { serial, SIGNAL(usbRefreshed()), SLOT(slotUSBRefreshed()) },
        { lstDriver, SIGNAL(itemClicked(QListWidgetItem*)),
            SLOT(slotLstDriverItemClicked(QListWidgetItem*)) },
        { action("actionConnect"), SIGNAL(triggered(bool)), SLOT(slotAction()) },
        { action("actionDisconnect"), SIGNAL(triggered(bool)), SLOT(slotAction()) },
        { action("actionOption"), SIGNAL(triggered(bool)), SLOT(slotAction()) },
        { action("actionClose"), SIGNAL(triggered(bool)), SLOT(slotAction()) },
        { action("actionAbout"), SIGNAL(triggered(bool)), SLOT(slotAction()) },
        { action("actRemovable"), SIGNAL(triggered(bool)), SLOT(slotActGroupToggled(bool)) },
        { action("actDirectory"), SIGNAL(triggered(bool)), SLOT(slotActGroupToggled(bool)) },
        { action("actImageShowIcon"), SIGNAL(triggered(bool)),
            SLOT(slotActShowModeTriggered(bool)) },
        { action("actImageShowList"), SIGNAL(triggered(bool)),
            SLOT(slotActShowModeTriggered(bool)) },
        { action("actSelect"), SIGNAL(toggled(bool)), SLOT(slotActImageViewerToggled(bool)) },
        { action("actDot"), SIGNAL(toggled(bool)), SLOT(slotActImageViewerToggled(bool)) },
        { action("actLine"), SIGNAL(toggled(bool)), SLOT(slotActImageViewerToggled(bool)) },
        { action("actRectangle"), SIGNAL(toggled(bool)), SLOT(slotActImageViewerToggled(bool)) },
        { action("actCircle"), SIGNAL(toggled(bool)), SLOT(slotActImageViewerToggled(bool)) },
        { action("actEraser"), SIGNAL(triggered(bool)), SLOT(slotActImageViewerToggled(bool)) },
        { action("actRemoveAll"), SIGNAL(triggered(bool)), SLOT(slotActImageViewerToggled(bool)) },
        { action("actPalette"), SIGNAL(triggered(bool)), SLOT(slotActImageViewerToggled(bool)) },
        { lister, SIGNAL(itemDoubleClicked(QListWidgetItem*)),
            SLOT(slotImageListerItemDoubleClicked(QListWidgetItem*)) },
        { lister, SIGNAL(currentRowChanged(int)), SLOT(slotImageListerCurrentRowChanged(int)) },
        { selection, SIGNAL(currentRowChanged(QModelIndex, QModelIndex)),
            SLOT(slotImageLister2CurrentRowChanged(QModelIndex, QModelIndex)) },
        { lister2, SIGNAL(itemDoubleClicked(QTableWidgetItem*)),
            SLOT(slotImageLister2ItemDoubleClicked(QTableWidgetItem*)) },
        { uDisk, SIGNAL(disksFresh(int)), SLOT(slotDisksFresh(int)) },
        { dirViewer, SIGNAL(dirChanged(QString)), SLOT(slotDirViewerDirChanged(QString)) },
        { plate, SIGNAL(rangeChanged(int, int)), SLOT(slotImagePlateRangeChanged(int, int)) },
        { viewer, SIGNAL(shapeParamUpdate(QObject*, SelParam*)),
            SLOT(slotImageViewerShapeParamUpdate(QObject*, SelParam*)) },
        { viewer, SIGNAL(fileUpdated(IImageFile*)), SLOT(slotImageViewerFileUpdated(IImageFile*)) },
        { viewer, SIGNAL(selectedShape(const QObject*)),
            SLOT(slotImageViewerSelectedShape(const QObject*)) },
        { viewer, SIGNAL(cursorInfo(QPoint, double, QString)),
            SLOT(slotImageViewerCursorInfo(QPoint, double, QString)) },
        { viewer, SIGNAL(removedShape(const QObject*)),
            SLOT(slotImageViewerRemovedShape(const QObject*)) },
        { viewer, SIGNAL(updateUnit(int)), SLOT(slotUpdateUnit(int)) },
        { sels, SIGNAL(clicked(QModelIndex)), SLOT(slotTblImageSelsClicked(QModelIndex)) },
    };
    // Each one made, and none besides.
    QCOMPARE(made.size(), int(std::size(expected)));
    for (const Expected& e : expected) {
        // A null sender means a misspelt name or a part that was not found. Testing it first
        // separates that from a connection that is really absent.
        QVERIFY2(e.sender, e.signal);
        // disconnect() returns false when nothing matched. Since the counts already agree, a
        // duplicate standing in for a missing connection is caught too, because the missing row
        // then finds nothing. SIGNAL() and SLOT() put one marker character before the signature,
        // and the + 1 skips it in the message.
        QVERIFY2(QObject::disconnect(e.sender, e.signal, window.get(), e.slot),
            qPrintable(QStringLiteral("%1 -> %2").arg(e.signal + 1, e.slot + 1)));
    }
}

// One required interface is missing from this set of plug-ins. The window must still be
// constructed, say what is missing, connect nothing and make no call on the parts that were found.
void tst_Widget::bindingFailureReportsAndTouchesNothing()
{
    FakeLib lib(QStringLiteral("no_mydmm"));
    QVERIFY(lib.isValid());
    // These parts are present in the reduced set. Their counters, read at the end, show whether
    // the window used them although binding had failed.
    QObject* dmm = lib.part(IDmm_iid);
    QObject* ports = lib.part(SerialRS232VirInf_iid);
    QObject* uDisk = lib.part(IUDisk_iid);
    QVERIFY(dmm && ports && uDisk);

    auto window = makeWindow(lib);
    QVERIFY(!window->isBound());
    QCOMPARE(window->windowTitle(), QStringLiteral("Kelvo v%1").arg(ProgramTexts::version));
    QVERIFY(window->signalConnections().isEmpty());
    // The list ends with a line naming the folder that was searched, so a single missing interface
    // gives two entries.
    const QStringList missing = window->missingPlugins();
    QCOMPARE(missing,
        QStringList({ QStringLiteral("com.qv.IMyDmm: not found in Lib"),
            QStringLiteral("Lib is the folder %1").arg(QDir::toNativeSeparators(lib.libFolder())) }));

    // One critical box lists them all; standard error gets each line.
    QTemporaryFile errors;
    QVERIFY(errors.open());
    // The duplicate descriptor lets fclose() close the stream without closing the temporary file,
    // which is still to be read.
    std::FILE* stream = fdopen(dup(errors.handle()), "w");
    QVERIFY(stream);
    DialogAnswerer answerer;
    // The answer is queued before the call because the box is modal: report() does not return
    // until someone has pressed OK.
    answerer.expect(DialogAnswerer::click(QMessageBox::Ok));
    MissingPlugins::report(missing, stream);
    // The stream is buffered, so its text is certain to be in the file only after this. It has to
    // come before the file is read.
    std::fclose(stream);
    QCOMPARE(answerer.seen().size(), 1);
    const SeenDialog& box = answerer.seen().first();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, QString());
    QCOMPARE(box.text, MissingPlugins::boxText(missing));
    QVERIFY(box.text.endsWith(QStringLiteral("\n\n") + missing.join(QLatin1Char('\n'))));
    // The duplicated descriptor shares its file position with the original, which therefore stands
    // at the end of what was written. Reading has to start again from the beginning.
    QVERIFY(errors.seek(0));
    QCOMPARE(QString::fromLocal8Bit(errors.readAll()),
        QStringLiteral("Kelvo: %1\nKelvo: %2\n").arg(missing.at(0), missing.at(1)));

    // A bound window closes the device once when it closes and once more when it is destroyed, as
    // closeHandling() shows. Going through both steps here proves that an unbound one does
    // neither.
    window->close();
    window.reset();
    QCOMPARE(dmm->property("closeCount").toInt(), 0);
    QCOMPARE(dmm->property("openCount").toInt(), 0);
    QCOMPARE(ports->property("findCount").toInt(), 0);
    QCOMPARE(uDisk->property("refreshCount").toInt(), 0);
}

// Follows one counter on the fake device through the window's end: 0 while shown, 1 after close(),
// 2 after destruction.
void tst_Widget::closeHandling()
{
    FakeLib lib;
    QObject* dmm = lib.part(IDmm_iid);
    auto window = makeWindow(lib);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(dmm->property("closeCount").toInt(), 0);

    // close() returns true only if the window accepted the event. The options file must exist
    // straight afterwards, while the window object is still alive.
    QVERIFY(window->close());
    QVERIFY(!window->isVisible());
    QCOMPARE(dmm->property("closeCount").toInt(), 1);
    QVERIFY(QFileInfo::exists(lib.optionsPath()));

    window.reset();
    // The pointer to the fake device stays usable after the window is gone, so its counter can
    // still be read. The second close comes from destroying the window.
    QCOMPARE(dmm->property("closeCount").toInt(), 2);
}

void tst_Widget::optionsWrittenAtCloseAndReadAtNextShow()
{
    FakeLib lib;
    // Holds one value that cannot be decoded, a language code that is kept as it stands, and an
    // escaped ampersand in a path. The bad geometry must not stop the other elements from being
    // read.
    QVERIFY(writeFile(lib.optionsPath(),
        "<?xml version=\"1.0\"?><options><Geometry>zz-not-hex</Geometry>"
        "<Language>XX</Language><ShapeColor>#00ff00</ShapeColor>"
        "<PreDir>/cards/a &amp; b</PreDir><PreExportDir>/reports</PreExportDir>"
        "</options>"));
    {
        auto window = makeWindow(lib);
        // Still empty although the file exists and names a language: construction does not read
        // the options, showing the window does.
        QCOMPARE(window->language(), QString());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->language(), QStringLiteral("XX"));
        QCOMPARE(window->shapeColor(), QColor(0, 255, 0));
        QCOMPARE(window->preDir(), QStringLiteral("/cards/a & b"));
        QCOMPARE(window->preExportDir(), QStringLiteral("/reports"));
        // Maximized in spite of the unusable geometry, so the start state does not depend on that
        // element.
        QVERIFY(window->windowState() & Qt::WindowMaximized);

        // The palette icon shows its glyph in the shape colour and nothing else.
        const QImage palette = iconImage(window->findChild<QAction*>("actPalette")->icon());
        // Transparent pixels are skipped and every other one must be exactly the opaque shape
        // colour #00ff00 from the file. The count makes sure that an empty icon, which would pass
        // the loop without a single comparison, still fails.
        int glyph = 0;
        for (int y = 0; y < palette.height(); ++y) {
            for (int x = 0; x < palette.width(); ++x) {
                const QRgb pixel = palette.pixel(x, y);
                if (qAlpha(pixel) == 0)
                    continue;
                QCOMPARE(pixel, qRgb(0, 255, 0));
                ++glyph;
            }
        }
        QVERIFY(glyph > 100);

        // The tool bar layout is saved with the window's state.
        window->findChild<QToolBar*>("mainToolBar")->hide();
        // Closing writes the file. The window is then destroyed at the end of the block, so the
        // two starts do not overlap.
        QVERIFY(window->close());
    }

    const QString written = readFile(lib.optionsPath());
    // The values that were read come back unchanged, the ampersand escaped again, while the
    // undecodable geometry is gone.
    QVERIFY(written.contains(QStringLiteral("<Language>XX</Language>")));
    QVERIFY(written.contains(QStringLiteral("<ShapeColor>#00ff00</ShapeColor>")));
    QVERIFY(written.contains(QStringLiteral("<PreDir>/cards/a &amp; b</PreDir>")));
    QVERIFY(!written.contains(QStringLiteral("zz-not-hex")));

    // The next start: fresh plug-in instances, the same options file.
    FakeLib nextLib;
    // Takes its plug-ins from the new set but its options from the first one's path; that path is
    // all the two starts have in common.
    auto next = std::make_unique<Widget>(nextLib.libFolder(), lib.optionsPath());
    QVERIFY(next->isBound());
    // The window is not shown yet, so isVisible() would be false in any case. isVisibleTo() asks
    // whether the bar would appear along with the window; it would, which shows that the saved
    // layout is applied only at show().
    QVERIFY(next->findChild<QToolBar*>("mainToolBar")->isVisibleTo(next.get()));
    next->show();
    QVERIFY(QTest::qWaitForWindowExposed(next.get()));
    QCOMPARE(next->language(), QStringLiteral("XX"));
    QCOMPARE(next->shapeColor(), QColor(0, 255, 0));
    QCOMPARE(next->preExportDir(), QStringLiteral("/reports"));
    QVERIFY(next->findChild<QToolBar*>("mainToolBar")->isHidden());
}

// Restoring a minimized window shows it again, and that must not read the options a second time.
// Colour, language and folder differ between the file at start, the choices made and the changed
// file, so a second read would show up.
void tst_Widget::restoreKeepsTheChoicesSinceStart()
{
    FakeLib lib;
    QVERIFY(writeFile(lib.optionsPath(),
        "<options><ShapeColor>#00ff00</ShapeColor><PreDir>/start</PreDir></options>"));
    auto window = makeWindow(lib);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->shapeColor(), QColor(Qt::green));

    // A choice made since start, and a file changed behind the program's back.
    DialogAnswerer answerer;
    // Queued before the action is triggered, because the colour dialog blocks trigger() until it
    // is accepted. Setting the colour and then accepting stands for the user's choice.
    answerer.expect([](QWidget* dialog) {
        auto* colours = qobject_cast<QColorDialog*>(dialog);
        QVERIFY(colours);
        colours->setCurrentColor(Qt::blue);
        colours->accept();
    });
    window->findChild<QAction*>("actPalette")->trigger();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(window->shapeColor(), QColor(Qt::blue));
    // Each element here differs from what the window holds: GER instead of the system's language,
    // #ff00ff instead of blue, /other instead of /start.
    QVERIFY(writeFile(lib.optionsPath(),
        "<options><Language>GER</Language><ShapeColor>#ff00ff</ShapeColor>"
        "<PreDir>/other</PreDir></options>"));

    window->showMinimized();
    QTRY_VERIFY(window->isMinimized());
    window->showNormal();
    // showNormal() on a minimized window has to end maximized again. The wait also gives the
    // window time to handle its show event before the values are compared.
    QTRY_VERIFY(window->windowState() & Qt::WindowMaximized);
    QCOMPARE(window->shapeColor(), QColor(Qt::blue));
    // No language kept yet: the system's.
    QCOMPARE(window->language(), LanguageCode::chosen(std::nullopt, QLocale::system()));
    QCOMPARE(window->preDir(), QStringLiteral("/start"));
}

void tst_Widget::missingOptionsFile()
{
    FakeLib lib;
    // Guards the premise of the test: with a file left in place the defaults below would not be
    // tested at all.
    QVERIFY(!QFileInfo::exists(lib.optionsPath()));
    auto window = makeWindow(lib);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // No language kept yet: the system's.
    QCOMPARE(window->language(), LanguageCode::chosen(std::nullopt, QLocale::system()));
    QCOMPARE(window->shapeColor(), QColor(Qt::red));
    QCOMPARE(window->preDir(), QString());
    QVERIFY(window->close());

    const QString written = readFile(lib.optionsPath());
    // The defaults are written out even though nothing was changed, so the first close leaves a
    // complete file for the next start.
    for (const char* element : { "<Geometry>", "<State>", "<ShapeColor>#ff0000</ShapeColor>" })
        QVERIFY2(written.contains(QLatin1String(element)), element);
    QVERIFY(written.contains(QStringLiteral("<Language>%1</Language>")
                                 .arg(LanguageCode::chosen(std::nullopt, QLocale::system()))));
    // An empty element may be written as a pair of tags or as one closed tag. Both mean the same
    // in XML, so either is accepted.
    for (const char* empty : { "PreDir", "PreExportDir" }) {
        const QString name = QLatin1String(empty);
        QVERIFY2(written.contains(QStringLiteral("<%1></%1>").arg(name))
                || written.contains(QStringLiteral("<%1/>").arg(name)),
            empty);
    }
}

void tst_Widget::failedOptionsWriteWarns()
{
    FakeLib lib;
    // A missing folder would be created: a plain file where the folder should be cannot.
    QFile plain(lib.root() + QStringLiteral("/plain"));
    // Opening for writing creates the file, and closing it at once leaves it empty. It then
    // occupies the name that the options path below uses as a folder.
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    auto window = std::make_unique<Widget>(
        lib.libFolder(), lib.root() + QStringLiteral("/plain/options.xml"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    DialogAnswerer answerer;
    // The warning is modal and appears inside close(), so its answer has to be waiting beforehand.
    answerer.expect(DialogAnswerer::click(QMessageBox::Ok));
    // The failed write is reported but does not hold the window back: close() still succeeds and
    // the window disappears.
    QVERIFY(window->close());
    QVERIFY(!window->isVisible());
    QCOMPARE(answerer.seen().size(), 1);
    const SeenDialog& box = answerer.seen().first();
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.title, QString());
    // The file and the system's reason.
    QCOMPARE(box.text, QStringLiteral("Can not open file."));
    // Names the file, then the step that failed, then the system's own words for ENOTDIR, taken
    // from strerror() so that the text fits the machine. Both uses of %1 receive the root folder
    // in the same arg() call.
    QCOMPARE(box.informativeText,
        QStringLiteral("%1/plain/options.xml: Cannot create the folder %1/plain: %2")
            .arg(lib.root(), QString::fromLocal8Bit(std::strerror(ENOTDIR))));
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

// Expands to main(), which creates the application object and runs the class. The class is
// declared in a source file and uses Q_OBJECT, so the generated moc code has to be included after
// it.
QTEST_MAIN(tst_Widget)
#include "tst_widget.moc"
