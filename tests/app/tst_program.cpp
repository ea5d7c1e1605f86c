#include "apptestsupport.h"
#include "programtexts.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

using namespace AppTest;

// The Kelvo program itself, started as a user would, from a copy in a folder of its own.
class tst_Program : public QObject
{
    Q_OBJECT

private slots:
    void brokenInstallationSaysSo_data();
    void brokenInstallationSaysSo();
    void commandLineOptions_data();
    void commandLineOptions();
};

namespace {
const QStringList deviceIds
    = { "com.qv.SerialDeviceInf", "com.qv.SerialRS232VirInf", "com.qv.IDmm", "com.qv.IMyDmm" };
const QStringList allIds = deviceIds
    + QStringList { "com.qv.IShotStore", "com.qv.IImageViewer", "com.qv.IImageViewer2",
          "com.qv.IImageLister", "com.qv.IUDisk", "com.qv.IDirViewer", "com.qv.IImagePlate",
          "com.qv.IImagePlate2", "com.qv.IImageLister2" };

QStringList notFound(const QStringList& ids)
{
    QStringList lines;
    for (const QString& id : ids)
        lines.append(id + QStringLiteral(": not found in Lib"));
    return lines;
}

// Copies the companion plug-ins the build made into folder, all but the one named.
bool copyRealPlugins(const QString& folder, const QString& without)
{
    const QDir source(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib"));
    const QStringList files = source.entryList({ QStringLiteral("*.so") }, QDir::Files);
    bool ok = files.size() >= 7 && files.contains(without) && QDir().mkpath(folder);
    for (const QString& file : files) {
        if (file != without)
            ok = ok && QFile::copy(source.filePath(file), folder + QLatin1Char('/') + file);
    }
    return ok;
}
}

void tst_Program::brokenInstallationSaysSo_data()
{
    // How Lib is made: "fake:NAME" copies that test plug-in, "real-without:FILE" every companion
    // plug-in but FILE, "none" leaves Lib out; "+junk" adds a file that is no library.
    QTest::addColumn<QString>("lib");
    QTest::addColumn<QStringList>("expected"); // lines on standard error, each in full or begun

    QTest::newRow("every interface but IMyDmm") << "fake:no_mydmm" << notFound({ "com.qv.IMyDmm" });
    QTest::newRow("a plain QWidget lister")
        << "fake:plainlister"
        << (QStringList { "com.qv.IImageLister: offered by plainlister.so, but its widget is not "
                          "a QListWidget" }
               + notFound(
                   QStringList(allIds).filter(QRegularExpression("^(?!com.qv.IImageLister$)"))));
    QTest::newRow("no Lib folder") << "none" << notFound(allIds);
    QTest::newRow("an empty Lib") << "empty" << notFound(allIds);
    QTest::newRow("a library that does not load")
        << "empty+junk" << (notFound(allIds) + QStringList { "broken.so could not be loaded: " });

    QTest::newRow("no device.so") << "real-without:device.so" << notFound(deviceIds);
    QTest::newRow("no shotstore.so")
        << "real-without:shotstore.so" << notFound({ "com.qv.IShotStore" });
    QTest::newRow("no viewer.so") << "real-without:viewer.so"
                                  << notFound({ "com.qv.IImageViewer", "com.qv.IImageViewer2" });
    QTest::newRow("no listers.so")
        << "real-without:listers.so" << notFound({ "com.qv.IImageLister", "com.qv.IImageLister2" });
    QTest::newRow("no udisk.so") << "real-without:udisk.so" << notFound({ "com.qv.IUDisk" });
    QTest::newRow("no dirviewer.so")
        << "real-without:dirviewer.so" << notFound({ "com.qv.IDirViewer" });
    QTest::newRow("no plate.so")
        << "real-without:plate.so" << notFound({ "com.qv.IImagePlate", "com.qv.IImagePlate2" });
}

void tst_Program::brokenInstallationSaysSo()
{
    QFETCH(QString, lib);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("Kelvo"));
    const QString libFolder = dir.filePath(QStringLiteral("Lib"));
    QVERIFY(
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Kelvo"), program));
    const QString how = lib.section(QLatin1Char('+'), 0, 0);
    if (how.startsWith(QLatin1String("fake:"))) {
        const QString fake = how.mid(5);
        QVERIFY(installFake(fake, libFolder, fake + ".so"));
    } else if (how.startsWith(QLatin1String("real-without:"))) {
        QVERIFY(copyRealPlugins(libFolder, how.mid(13)));
    } else if (how == QLatin1String("empty")) {
        QVERIFY(QDir().mkpath(libFolder));
    }
    if (lib.endsWith(QLatin1String("+junk"))) {
        QFile junk(libFolder + QStringLiteral("/broken.so"));
        QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("not a library") > 0);
    }

    QProcess kelvo;
    kelvo.setWorkingDirectory(dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    kelvo.setProcessEnvironment(environment);
    kelvo.setReadChannel(QProcess::StandardError);
    kelvo.start(program, {});
    QVERIFY2(kelvo.waitForStarted(), qPrintable(kelvo.errorString()));
    // A failed check leaves no program behind waiting for its user.
    const auto killer = qScopeGuard([&kelvo]() {
        kelvo.kill();
        kelvo.waitForFinished();
    });

    // The lines come before the message box, which then waits for the user.
    QString errors;
    const auto hasAll = [&]() {
        for (const QString& line : expected) {
            if (!errors.contains(QStringLiteral("Kelvo: ") + line))
                return false;
        }
        return true;
    };
    while (!hasAll() && kelvo.state() == QProcess::Running && kelvo.waitForReadyRead(30000))
        errors += QString::fromLocal8Bit(kelvo.readAllStandardError());
    QVERIFY2(hasAll(), qPrintable(errors));
    QVERIFY2(kelvo.state() == QProcess::Running, "the box did not wait for the user");

    // The user's answer: a closed box (here through the shutdown signal, which closes every
    // window as a user would) ends the program with the failure exit code.
    ::kill(pid_t(kelvo.processId()), SIGTERM);
    QVERIFY2(kelvo.waitForFinished(60000), "Kelvo did not end");
    errors += QString::fromLocal8Bit(kelvo.readAllStandardError());
    QCOMPARE(kelvo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(kelvo.exitCode(), 1);
    // Only what is missing is named.
    const QStringList named = errors.split(QLatin1Char('\n')).filter(QStringLiteral("com.qv."));
    QCOMPARE(named.size(), expected.filter(QStringLiteral("com.qv.")).size());
    // It ended without a close of the main window, so nothing was written.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("options.xml"))));
}

void tst_Program::commandLineOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<bool>("display");
    const QString version = QStringLiteral("Kelvo %1\n").arg(ProgramTexts::version);
    QTest::newRow("help") << QStringList { "--help" } << 0 << "Usage: Kelvo [PATH]\n"
                          << "" << true;
    QTest::newRow("version") << QStringList { "--version" } << 0 << version << "" << true;
    QTest::newRow("unknown option") << QStringList { "--bogus" } << 2 << ""
                                    << "Kelvo: Unknown option: --bogus\nUsage: Kelvo [PATH]\n"
                                    << true;
    // On a terminal with no display at all (a server, a package's check).
    QTest::newRow("help without a display") << QStringList { "-h" } << 0 << "Usage: Kelvo [PATH]\n"
                                            << "" << false;
    QTest::newRow("version without a display")
        << QStringList { "--version" } << 0 << version << "" << false;
    QTest::newRow("version among Qt's options without a display")
        << QStringList { "-style", "fusion", "-v" } << 0 << version << "" << false;
    // After "--" Qt's own options are paths: Qt would otherwise look for this platform and
    // abort without it.
    QTest::newRow("Qt's options after --")
        << QStringList { "--bogus", "--", "-platform", "none", "-style=none" } << 2 << ""
        << "Kelvo: Unknown option: --bogus\n" << true;
}

void tst_Program::commandLineOptions()
{
    // Answered before any window or plug-in: the program's own folder needs nothing else.
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(bool, display);
    QTemporaryDir dir;
    QProcess kelvo;
    kelvo.setWorkingDirectory(dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (display) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        // The desktop's platform with nothing to connect to, where a window would abort.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    kelvo.setProcessEnvironment(environment);
    kelvo.start(QCoreApplication::applicationDirPath() + QStringLiteral("/Kelvo"), arguments);
    QVERIFY2(kelvo.waitForFinished(60000), "Kelvo did not quit");
    QCOMPARE(kelvo.exitCode(), exitCode);
    const QString stdOut = QString::fromUtf8(kelvo.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(kelvo.readAllStandardError());
    QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), qPrintable(stdOut));
    QVERIFY2(err.isEmpty() ? !stdErr.contains("Kelvo") : stdErr.contains(err), qPrintable(stdErr));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("options.xml"))));
}

QTEST_GUILESS_MAIN(tst_Program)
#include "tst_program.moc"
