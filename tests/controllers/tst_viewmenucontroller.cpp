// The View menu and the palette setting without the window, on the real viewer and plate.

#include "viewmenucontroller.h"

#include "pluginbinder.h"
#include "rangeeditor.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QMenu>
#include <QtTest>

class tst_ViewMenuController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paletteFollowsEveryPlaceItIsChosen();
    void analysisPanelGoesUnderThePicture();
    void cleanupTestCase();

private:
    BoundPlugins m_bound;
    QWidget m_window;
    QFormLayout* m_settings = nullptr;
    QGridLayout* m_viewerLayout = nullptr;
    ViewMenuController* m_view = nullptr;
};

void tst_ViewMenuController::initTestCase()
{
    PluginBinder binder;
    m_bound = binder.bind(PluginBinder::defaultFolder());
    QVERIFY2(m_bound.isComplete(), qPrintable(PluginBinder::defaultFolder()));
    // The settings form's first row is the unit, as on the viewer page.
    m_settings = new QFormLayout;
    m_settings->addRow(QStringLiteral("Unit"), new QComboBox);
    m_viewerLayout = new QGridLayout;
    m_viewerLayout->addWidget(m_bound.viewerFrame, 1, 0);
    auto* outer = new QVBoxLayout(&m_window);
    outer->addLayout(m_settings);
    outer->addLayout(m_viewerLayout);
    m_view
        = new ViewMenuController(m_bound.viewerFrame, m_bound.viewer2, m_bound.plate2, &m_window);
    m_view->setUp(m_settings, 120, m_viewerLayout);
}

void tst_ViewMenuController::paletteFollowsEveryPlaceItIsChosen()
{
    auto* box = m_window.findChild<QComboBox*>(QStringLiteral("cbPalette"));
    QVERIFY(box);
    QCOMPARE(box->itemData(box->currentIndex()).toString(), m_view->paletteName());
    const QList<QAction*> palettes
        = m_view->menu()->findChild<QMenu*>(QStringLiteral("paletteMenu"))->actions();
    QVERIFY(palettes.size() >= 2);

    const auto shown = [&](const QString& name) {
        QCOMPARE(m_view->paletteName(), name);
        QCOMPARE(m_bound.viewerFrame->property("paletteName").toString(), name);
        QCOMPARE(m_bound.plateFrame->property("paletteName").toString(), name);
        QCOMPARE(box->currentData().toString(), name);
        for (QAction* action : palettes)
            QCOMPARE(action->isChecked(), action->data().toString() == name);
    };
    // From the menu, from the box, and as kept or read from the options.
    palettes.last()->trigger();
    shown(palettes.last()->data().toString());
    box->setCurrentIndex(0);
    emit box->activated(0);
    shown(box->itemData(0).toString());
    m_view->applyPalette(palettes.at(1)->data().toString());
    shown(palettes.at(1)->data().toString());
    // A name the viewer does not know changes nothing.
    m_view->applyPalette(QStringLiteral("no such palette"));
    shown(palettes.at(1)->data().toString());
    QCOMPARE(
        ViewMenuController::paletteTitle(QStringLiteral("whitehot")), QStringLiteral("White hot"));
    QCOMPARE(ViewMenuController::paletteTitle(QStringLiteral("plasma")), QStringLiteral("plasma"));
}

void tst_ViewMenuController::analysisPanelGoesUnderThePicture()
{
    QVERIFY(m_view->rangeEditor());
    QCOMPARE(m_settings->rowCount(), 4); // unit, palette, range, the tool row
    QAction* analysis = m_view->menu()->findChild<QAction*>(QStringLiteral("actAnalysis"));
    QVERIFY(analysis && analysis->isEnabled());
    QVERIFY(!m_window.findChild<QWidget*>(QStringLiteral("viewerSplitter")));
    analysis->setChecked(true);
    auto* splitter = m_window.findChild<QWidget*>(QStringLiteral("viewerSplitter"));
    QVERIFY(splitter);
    QCOMPARE(m_bound.viewerFrame->parentWidget(), splitter);
    QCOMPARE(m_viewerLayout->itemAtPosition(1, 0)->widget(), splitter);
    // Hidden and shown again on the same splitter, not made twice.
    analysis->setChecked(false);
    analysis->setChecked(true);
    QCOMPARE(m_window.findChildren<QWidget*>(QStringLiteral("viewerSplitter")).size(), 1);
}

void tst_ViewMenuController::cleanupTestCase()
{
    // The viewer's frame is its plug-in's, which frees it.
    m_bound.viewerFrame->setParent(nullptr);
}

QTEST_MAIN(tst_ViewMenuController)
#include "tst_viewmenucontroller.moc"
