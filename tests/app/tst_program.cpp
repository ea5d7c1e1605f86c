#include "apptestsupport.h"

#include <QProcess>
#include <QtTest>

using namespace AppTest;

// The Kelvo program itself, started as a user would, from a copy in a folder of its own.
class tst_Program : public QObject
{
    Q_OBJECT

private slots:
    void exitsAtOnceWithoutItsPlugins_data();
    void exitsAtOnceWithoutItsPlugins();
};

void tst_Program::exitsAtOnceWithoutItsPlugins_data()
{
    QTest::addColumn<QString>("fake"); // copied into Lib; empty: no Lib folder
    QTest::newRow("every interface but IMyDmm") << "no_mydmm";
    QTest::newRow("a plain QWidget lister") << "plainlister";
    QTest::newRow("no Lib folder") << "";
}

void tst_Program::exitsAtOnceWithoutItsPlugins()
{
    QFETCH(QString, fake);
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("Kelvo"));
    QVERIFY(
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Kelvo"), program));
    if (!fake.isEmpty())
        QVERIFY(installFake(fake, dir.filePath(QStringLiteral("Lib")), fake + ".so"));

    QProcess kelvo;
    kelvo.setWorkingDirectory(dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    kelvo.setProcessEnvironment(environment);
    kelvo.start(program, {});
    QVERIFY2(kelvo.waitForStarted(), qPrintable(kelvo.errorString()));
    // A message box would keep it waiting for a user who is not there.
    QVERIFY2(kelvo.waitForFinished(60000), "Kelvo did not quit");
    QCOMPARE(kelvo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(kelvo.exitCode(), 0);
    // It quit without a close, so nothing was written.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("options.xml"))));
}

QTEST_GUILESS_MAIN(tst_Program)
#include "tst_program.moc"
