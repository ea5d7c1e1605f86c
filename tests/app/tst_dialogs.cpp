/*
 * Builds the settings and about dialogs and checks their fixed look, the results they return and
 * the room their widgets have. Where a dialog or message box is modal, the test first queues
 * handlers in a DialogAnswerer, then makes the blocking call, and afterwards reads what was seen.
 * The last test takes its rows from its _data slot, installs a language, shows the dialog and
 * hands it to clippedWidgets, which returns one text per badly placed widget; an empty list is a
 * pass.
 */
#include "apptestsupport.h"
#include "dlgabout.h"
#include "dlgsettings.h"
#include "translations.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace AppTest;

class tst_Dialogs : public QObject
{
    Q_OBJECT

private slots:
    void settingsForm();
    void settingsRestartNotice();
    void settingsCancel();
    void aboutForm();
    void aboutCloses();
    void widgetsFitTheirSizeHints_data();
    void widgetsFitTheirSizeHints();
};

namespace {

// Every visible widget below `dialog` that is narrower or lower than its minimum size hint, or
// reaches out of its parent, as "name: geometry, needed size".
QStringList clippedWidgets(QWidget* dialog)
{
    QStringList clipped;
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        // isVisibleTo asks about the child as if the dialog were shown, so deliberately hidden
        // widgets drop out. A child that is a window of its own has its geometry in screen
        // coordinates, which cannot be compared with its parent's rectangle.
        if (!child->isVisibleTo(dialog) || child->isWindow())
            continue;
        // The larger value counts on each axis. A widget without a hint reports -1 x -1, which
        // together with an unset minimum of 0 x 0 gives 0 x 0, and no widget is smaller than that.
        const QSize needed = child->minimumSizeHint().expandedTo(child->minimumSize());
        const bool tooSmall = needed.isValid()
            && (child->width() < needed.width() || child->height() < needed.height());
        // geometry() is relative to the parent, whose rect() starts at 0,0, and touching the edge
        // is still inside: in a parent 100 wide, a child at x 90 may be 10 wide but not 11.
        const bool outside = !child->parentWidget()->rect().contains(child->geometry());
        if (tooSmall || outside) {
            const QRect g = child->geometry();
            clipped << QStringLiteral("%1 %2: %3,%4 %5x%6, needs %7x%8")
                           .arg(QString::fromLatin1(child->metaObject()->className()),
                               child->objectName())
                           .arg(g.x())
                           .arg(g.y())
                           .arg(g.width())
                           .arg(g.height())
                           .arg(needed.width())
                           .arg(needed.height());
        }
    }
    return clipped;
}

} // namespace

void tst_Dialogs::settingsForm()
{
    DialogAnswerer answerer; // building the dialog must not ask anything
    DlgSettings dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
    QCOMPARE(dialog.size(), QSize(239, 120));
    QCOMPARE(dialog.styleSheet(), QStringLiteral("DlgSettings{background-color:rgb(192,192,192)}"));
    QCOMPARE(dialog.findChild<QGroupBox*>("groupBox")->title(), QStringLiteral("Language"));

    auto* combo = dialog.findChild<QComboBox*>("cbbLanguage");
    QCOMPARE(combo->parentWidget(), dialog.findChild<QGroupBox*>("groupBox"));
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("English"));
    QCOMPARE(combo->itemText(1), QStringLiteral("Deutsch"));
    QCOMPARE(dialog.languageIndex(), 0);

    auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons->orientation(), Qt::Horizontal);

    // Setting the language in use selects it silently.
    dialog.setLanguageIndex(1);
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(dialog.languageIndex(), 1);
    // The answerer has existed since before the dialog, so this covers both its construction and
    // setLanguageIndex.
    QVERIFY(answerer.seen().isEmpty());
}

void tst_Dialogs::settingsRestartNotice()
{
    DlgSettings dialog;
    // Makes Deutsch the language in use. The notice below depends on it: moving to index 0 is a
    // change, moving back to 1 is not.
    dialog.setLanguageIndex(1);
    auto* combo = dialog.findChild<QComboBox*>("cbbLanguage");

    DialogAnswerer answerer;
    // Queued before the change, because the notice has to be answered while setCurrentIndex is
    // still running; the next check already counts it.
    answerer.expect(DialogAnswerer::click(QMessageBox::Ok));
    combo->setCurrentIndex(0); // another language: asks for a restart at once
    QCOMPARE(answerer.seen().size(), 1);
    const SeenDialog& notice = answerer.seen().first();
    QCOMPARE(notice.icon, QMessageBox::Information);
    QCOMPARE(notice.title, QString());
    QCOMPARE(notice.text, QStringLiteral("Please restart the application."));
    QCOMPARE(notice.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(dialog.languageIndex(), 0);

    combo->setCurrentIndex(1); // back to the language in use: nothing to say
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(dialog.languageIndex(), 1);

    // exec() blocks in its own event loop, so the click has to come from a handler queued
    // beforehand. The button is found by its role, not by its text, which depends on the language.
    answerer.expect([](QWidget* widget) {
        widget->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.languageIndex(), 1);
}

void tst_Dialogs::settingsCancel()
{
    DlgSettings dialog;
    dialog.setLanguageIndex(0);
    DialogAnswerer answerer;
    // Runs inside exec(). Changing the combo box raises the restart notice on top of the dialog,
    // and the second expectation, queued below, answers that one before Cancel is clicked. The
    // order of the two expectations therefore matters, and two dialogs are seen.
    answerer.expect([](QWidget* widget) {
        widget->findChild<QComboBox*>("cbbLanguage")->setCurrentIndex(1);
        widget->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    answerer.expect(DialogAnswerer::click(QMessageBox::Ok));
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(answerer.seen().size(), 2);
}

void tst_Dialogs::aboutForm()
{
    DlgAbout dialog(QStringLiteral("1.03"));
    QCOMPARE(dialog.windowTitle(), QString());
    QCOMPARE(dialog.minimumSize(), QSize(511, 226));
    QCOMPARE(dialog.maximumSize(), QSize(511, 226));
    QCOMPARE(dialog.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(dialog.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(dialog.styleSheet(), QStringLiteral("DlgAbout{background-color:rgb(192,192,192)}"));

    QCOMPARE(dialog.findChild<QLabel*>("lblVersion")->text(), QStringLiteral("Version: 1.03"));
    auto* close = dialog.findChild<QPushButton*>("btnClose");
    QCOMPARE(close->text(), QStringLiteral("&Close"));
    // A push button inside a QDialog is auto-default unless that is switched off, so this does not
    // hold by itself.
    QVERIFY(!close->autoDefault());

    // Positions are compared only once the window is exposed, when its layouts have placed the
    // widgets.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The version sits 21 pixels from the left, the button in the bottom-right corner.
    QCOMPARE(dialog.findChild<QLabel*>("lblVersion")->x(), 21);
    // QRect::right() is the last pixel inside, x + width - 1. The last column of a 511 wide dialog
    // is 510, so a margin of 11 puts the button's edge at 499; the bottom edge is 219 in the same
    // way.
    QCOMPARE(close->geometry().right(), 511 - 1 - 11);
    QCOMPARE(close->geometry().bottom(), 226 - 1 - 6);

    // The header fills the label's height; the logo, at half size, sits 10 pixels from the
    // header's right edge and 5 from its bottom.
    auto* header = dialog.findChild<QLabel*>("lblHeader");
    QCOMPARE(header->geometry(), QRect(0, 0, 511, 90));
    QVERIFY(!header->hasScaledContents());
    QCOMPARE(header->pixmap(Qt::ReturnByValue).height(), 90);
    // The expected width follows from the picture itself, with integer division: a source of 1000
    // x 200 would give 1000 * 90 / 200 = 450.
    const QImage headerSource(QStringLiteral(":/image/ovo_header.png"));
    QCOMPARE(header->pixmap(Qt::ReturnByValue).width(),
        headerSource.width() * 90 / headerSource.height());

    auto* logo = dialog.findChild<QLabel*>("lblLogo");
    const QImage logoSource(QStringLiteral(":/image/ovo_logo.png"));
    QVERIFY(!logoSource.isNull());
    // Scaling into the halved box can lose a pixel to rounding: 100 x 51 is fitted into 50 x 25
    // and becomes 49 x 25.
    const QSize half = logoSource.size().scaled(
        logoSource.width() / 2, logoSource.height() / 2, Qt::KeepAspectRatio);
    QCOMPARE(logo->size(), half);
    QCOMPARE(logo->pixmap(Qt::ReturnByValue).size(), half);
    // Mapped to the dialog, so the check holds whichever widget is the logo's parent. 90 is the
    // header's height.
    QCOMPARE(logo->mapTo(&dialog, QPoint(0, 0)),
        QPoint(511 - half.width() - 10, 90 - half.height() - 5));
}

void tst_Dialogs::aboutCloses()
{
    DlgAbout dialog(QStringLiteral("9.99"));
    QCOMPARE(dialog.findChild<QLabel*>("lblVersion")->text(), QStringLiteral("Version: 9.99"));
    DialogAnswerer answerer;
    answerer.expect([](QWidget* widget) {
        // A fixed size: asking for another one changes nothing.
        widget->resize(800, 600);
        widget->findChild<QPushButton*>("btnClose")->click();
    });
    // Close ends the dialog as accepted, not as rejected.
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.size(), QSize(511, 226));
}

void tst_Dialogs::widgetsFitTheirSizeHints_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("dialogName");
    // Four rows, with names such as "GER about".
    for (const char* language : { "ENG", "GER" })
        for (const char* dialogName : { "settings", "about" })
            QTest::addRow("%s %s", language, dialogName)
                << QString::fromLatin1(language) << QString::fromLatin1(dialogName);
}

void tst_Dialogs::widgetsFitTheirSizeHints()
{
    // Run once at 1x and once with QT_SCALE_FACTOR=2 (tests/app/CMakeLists.txt).
    QFETCH(QString, language);
    QFETCH(QString, dialogName);
    // Keeps the default locale of this moment, to be put back at the end before the next row runs.
    const QLocale locale;
    Translations translations;
    // Installed before the dialog is built, so texts translated during construction are already in
    // the language. install() has to report true for GER and false for ENG.
    QCOMPARE(translations.install(language), language == QLatin1String("GER"));
    if (language == QLatin1String("GER"))
        QVERIFY(translations.programLoaded() && translations.qtLoaded());

    std::unique_ptr<QDialog> dialog;
    if (dialogName == QLatin1String("settings"))
        dialog = std::make_unique<DlgSettings>();
    else
        dialog = std::make_unique<DlgAbout>(QStringLiteral("1.03"));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QStringList clipped = clippedWidgets(dialog.get());
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
    // Pictures are saved only on request. The pixel ratio in the name, as in
    // "settings-GER-2x.png", keeps the run at double scale from overwriting the other.
    if (qEnvironmentVariableIsSet("KELVO_DIALOG_SHOTS"))
        dialog->grab().save(QStringLiteral("%1/%2-%3-%4x.png")
                                .arg(qEnvironmentVariable("KELVO_DIALOG_SHOTS"), dialogName,
                                    language, QString::number(dialog->devicePixelRatioF())));
    QLocale::setDefault(locale);
}

QTEST_MAIN(tst_Dialogs)
#include "tst_dialogs.moc"
