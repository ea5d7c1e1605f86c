// The desktop's program for a kind of file, read from MIME databases written at run time.

#include "mimeapps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks which desktop entry MimeApps picks for PDF files, and which folders it takes from the
// environment. The first test runs once per data row: it writes the row's files below a fresh
// temporary folder, points MimeApps at that folder and compares the entry's id, where an empty id
// means no program was found. The second test changes the environment of the process, reads the
// folders twice and puts the variables back before it compares anything.
class tst_MimeApps : public QObject
{
    Q_OBJECT

private slots:
    void handlerOfPdf_data();
    void handlerOfPdf();
    void foldersOfTheEnvironment();
};

namespace {
// Builds an entry that lists PDF as its second type, so a match must look past the first. The
// extra lines land in the same group, after MimeType.
QByteArray entry(const QByteArray& exec, const QByteArray& more = QByteArray())
{
    return "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + exec
        + "\nMimeType=image/png;application/pdf;\n" + more;
}
}

void tst_MimeApps::handlerOfPdf_data()
{
    // Files below the test's folder: config/ (the user's configuration), data/ (the user's
    // data) and system/ (the system's data); the desktop is "xfce".
    QTest::addColumn<QStringList>("files"); // path, then content, in turns
    QTest::addColumn<QString>("handler");

    // The program has to exist for an entry to count, so the rows use sh, which is found through
    // PATH.
    const QByteArray viewer = entry("sh -c true %f");
    QTest::newRow("nothing installed") << QStringList {} << "";
    QTest::newRow("an entry that names the type")
        << QStringList { "system/applications/viewer.desktop", viewer } << "viewer.desktop";
    QTest::newRow("an entry for other types only")
        << QStringList { "system/applications/paint.desktop",
               "[Desktop Entry]\nType=Application\nExec=sh\nMimeType=image/png;\n" }
        << "";
    // The type matches, but an entry whose program is missing is passed over.
    QTest::newRow("its program is not there")
        << QStringList { "system/applications/gone.desktop", entry("/nonexistent/viewer %f") }
        << "";
    // Here Exec would do; the missing TryExec program alone rules the entry out.
    QTest::newRow("TryExec is not there")
        << QStringList { "system/applications/gone.desktop",
               entry("sh %f", "TryExec=no-such-viewer\n") }
        << "";
    // Both files have the same path below applications/, so the user's one stands in for the
    // system's, and being hidden it leaves nothing.
    QTest::newRow("the user hid the system's entry")
        << QStringList { "system/applications/viewer.desktop", viewer,
               "data/applications/viewer.desktop", "[Desktop Entry]\nHidden=true\n" }
        << "";
    // The id is the path below applications/ with the slash turned into a dash:
    // vendor/viewer.desktop becomes vendor-viewer.desktop. The quotes must come off before sh is
    // looked up.
    QTest::newRow("in a vendor folder, quoted program")
        << QStringList { "system/applications/vendor/viewer.desktop", entry("\"sh\" -c true") }
        << "vendor-viewer.desktop";
    // A default that is not installed is skipped and the next in the list is taken:
    // missing.desktop, then b.desktop, although a.desktop handles the type too.
    QTest::newRow("the user's default first")
        << QStringList { "system/applications/a.desktop", viewer,
               "system/applications/b.desktop", viewer, "config/mimeapps.list",
               "[Default Applications]\napplication/pdf=missing.desktop;b.desktop;\n" }
        << "b.desktop";
    // Both lists name an installed entry, so only their order decides between a and b.
    QTest::newRow("the desktop's own list before the general one")
        << QStringList { "system/applications/a.desktop", viewer,
               "system/applications/b.desktop", viewer, "config/mimeapps.list",
               "[Default Applications]\napplication/pdf=a.desktop\n", "config/xfce-mimeapps.list",
               "[Default Applications]\napplication/pdf=b.desktop\n" }
        << "b.desktop";
    // The removal outweighs the MimeType line of the entry itself.
    QTest::newRow("an association removed")
        << QStringList { "system/applications/viewer.desktop", viewer, "config/mimeapps.list",
               "[Removed Associations]\napplication/pdf=viewer.desktop;\n" }
        << "";
    QTest::newRow("an association added for an entry that does not name the type")
        << QStringList { "data/applications/browser.desktop",
               "[Desktop Entry]\nType=Application\nExec=sh\n", "config/mimeapps.list",
               "[Added Associations]\napplication/pdf=browser.desktop;\n" }
        << "browser.desktop";
}

void tst_MimeApps::handlerOfPdf()
{
    QFETCH(QStringList, files);
    QFETCH(QString, handler);
    QTemporaryDir root;
    // Takes the list in pairs; an empty list writes nothing, so even the folders are absent in the
    // first row.
    for (int i = 0; i + 1 < files.size(); i += 2) {
        const QString path = root.filePath(files.at(i));
        // QFile does not create parent folders, so they are made first.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(files.at(i + 1).toUtf8());
    }
    MimeApps::Folders folders;
    // The order is the precedence, the user's folder first. No row writes to etc, so a
    // configuration folder that does not exist must do no harm.
    folders.config = QStringList { root.filePath("config"), root.filePath("etc") };
    folders.data = QStringList { root.filePath("data"), root.filePath("system") };
    folders.desktops = QStringList { "xfce" };
    QCOMPARE(MimeApps(folders).handlerOf("application/pdf"), handler);
}

void tst_MimeApps::foldersOfTheEnvironment()
{
    // Everything is put back before the first comparison, because a failed QCOMPARE leaves the
    // function at once and would skip the restoring.
    const QByteArray home = qgetenv("HOME");
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    const char* const variables[]
        = { "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS" };
    // Kept in the order of variables, so the same index finds name and value again below.
    // Unsetting them brings out the built-in defaults.
    QList<QByteArray> kept;
    for (const char* variable : variables) {
        kept.append(qgetenv(variable));
        qunsetenv(variable);
    }
    qputenv("HOME", "/home/someone");
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    const MimeApps::Folders defaults = MimeApps::fromEnvironment();
    // A relative path is not a base folder.
    qputenv("XDG_DATA_DIRS", "relative:/opt/share");
    const MimeApps::Folders set = MimeApps::fromEnvironment();
    qputenv("HOME", home);
    qputenv("XDG_CURRENT_DESKTOP", desktop);
    for (int i = 0; i < 4; ++i) {
        // A variable that was not set reads as empty, so it is unset again and not left behind as
        // an empty one.
        if (kept.at(i).isEmpty())
            qunsetenv(variables[i]);
        else
            qputenv(variables[i], kept.at(i));
    }
    QCOMPARE(defaults.config, QStringList({ "/home/someone/.config", "/etc/xdg" }));
    QCOMPARE(defaults.data,
        QStringList({ "/home/someone/.local/share", "/usr/local/share", "/usr/share" }));
    // The value is split at the colon and put in lower case: ubuntu:GNOME gives ubuntu and gnome.
    QCOMPARE(defaults.desktops, QStringList({ "ubuntu", "gnome" }));
    // The relative entry is gone, and the user's own folder still comes first, as XDG_DATA_HOME
    // was unset for both readings.
    QCOMPARE(set.data, QStringList({ "/home/someone/.local/share", "/opt/share" }));
}

// Nothing here needs a window or a screen, so a core application is enough.
QTEST_GUILESS_MAIN(tst_MimeApps)
#include "tst_mimeapps.moc"
