#include "apptestsupport.h"
#include "dlgabout.h"
#include "dlgsettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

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
};

void tst_Dialogs::settingsForm()
{
    DialogAnswerer answerer; // building the dialog must not ask anything
    DlgSettings dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
    QCOMPARE(dialog.size(), QSize(239, 120));
    QCOMPARE(dialog.styleSheet(), QStringLiteral("DlgSettings{background-color:rgb(192,192,192)}"));
    QCOMPARE(dialog.findChild<QGroupBox*>("groupBox")->title(), QStringLiteral("Language"));

    auto* combo = dialog.findChild<QComboBox*>("cbbLanguage");
    QCOMPARE(combo->geometry(), QRect(10, 30, 100, 22));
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
    QVERIFY(answerer.seen().isEmpty());
}

void tst_Dialogs::settingsRestartNotice()
{
    DlgSettings dialog;
    dialog.setLanguageIndex(1);
    auto* combo = dialog.findChild<QComboBox*>("cbbLanguage");

    DialogAnswerer answerer;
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
    QCOMPARE(dialog.findChild<QLabel*>("lblVersion")->geometry(), QRect(21, 147, 471, 16));

    auto* close = dialog.findChild<QPushButton*>("btnClose");
    QCOMPARE(close->text(), QStringLiteral("&Close"));
    QCOMPARE(close->geometry(), QRect(420, 200, 80, 20));
    QVERIFY(!close->autoDefault());

    // The header fills the label's height; the logo, at half size, sits 10 pixels from the
    // header's right edge and 5 from its bottom.
    auto* header = dialog.findChild<QLabel*>("lblHeader");
    QCOMPARE(header->geometry(), QRect(0, 0, 511, 90));
    QVERIFY(!header->hasScaledContents());
    QCOMPARE(header->pixmap(Qt::ReturnByValue).height(), 90);
    const QImage headerSource(QStringLiteral(":/image/ovo_header.png"));
    QCOMPARE(header->pixmap(Qt::ReturnByValue).width(),
        headerSource.width() * 90 / headerSource.height());

    auto* logo = dialog.findChild<QLabel*>("lblLogo");
    const QImage logoSource(QStringLiteral(":/image/ovo_logo.png"));
    QVERIFY(!logoSource.isNull());
    const QSize half = logoSource.size().scaled(
        logoSource.width() / 2, logoSource.height() / 2, Qt::KeepAspectRatio);
    QCOMPARE(logo->size(), half);
    QCOMPARE(logo->pixmap(Qt::ReturnByValue).size(), half);
    QCOMPARE(logo->pos(), QPoint(511 - half.width() - 10, 90 - half.height() - 5));
    QCOMPARE(logo->alignment(), Qt::AlignRight | Qt::AlignVCenter);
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
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.size(), QSize(511, 226));
}

QTEST_MAIN(tst_Dialogs)
#include "tst_dialogs.moc"
