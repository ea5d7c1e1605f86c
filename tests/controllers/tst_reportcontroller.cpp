// Reporting without the window, on the real plug-ins: the report of the shown shot and of a
// selection is written where the user chose, each shot with its own kept remark, the shot shown
// before comes back, and a failure is told and never shown as success.

#include "reportcontroller.h"

#include "../app/apptestsupport.h"
#include "pdfreadback.h"
#include "pluginbinder.h"
#include "selmodel.h"
#include "shotsession.h"
#include "shotwriter.h"
#include "translations.h"
#include "urlcatcher.h"

#include "iimagefile.h"
#include "iimageplate.h"
#include "iimageviewer.h"
#include "ishotstore.h"

#include <QFrame>
#include <QSignalSpy>
#include <QtTest>

class tst_ReportController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exportOfTheShownShot();
    void reportOfASelectionShowsEachShotAndComesBack();
    void failureIsToldAndNothingOpened();
    void missingPdfViewerIsNamed();

private:
    IImageFile* file(int index) const { return m_bound.shotStore->files().value(index); }
    bool show(IImageFile* shot)
    {
        if (!shot->load())
            return false;
        m_session->open(shot);
        return true;
    }

    BoundPlugins m_bound;
    QTemporaryDir m_shots;
    QTemporaryDir m_out;
    std::unique_ptr<QTemporaryDir> m_annotations;
    QWidget* m_window = nullptr;
    ShotSession* m_session = nullptr;
    ReportController* m_report = nullptr;
    QString m_chosen; // what the save dialog answers
    QString m_suggested; // the file name the save dialog was offered
    QString m_filter;
    int m_opened = 0;
};

void tst_ReportController::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    PluginBinder binder;
    m_bound = binder.bind(PluginBinder::defaultFolder());
    QVERIFY2(m_bound.isComplete(), qPrintable(PluginBinder::defaultFolder()));
    for (int shot = 0; shot < 3; ++shot) {
        QVERIFY(ShotWriter::write(m_shots.filePath(QStringLiteral("IR_%1.bmp").arg(shot)),
            ShotWriter::makeSpec(
                320, 240, [shot](int x, int y) { return quint8((x * (shot + 1) + y) % 256); })));
    }
    QVERIFY(m_bound.shotStore->setFolder(m_shots.path(), true));
    QCOMPARE(m_bound.shotStore->files().size(), 3);
}

void tst_ReportController::init()
{
    m_annotations = std::make_unique<QTemporaryDir>();
    m_window = new QWidget;
    auto* measurements = new SelModel(m_window);
    m_session = new ShotSession(
        { m_bound.viewer, m_bound.viewer2, m_bound.plate, m_bound.plate2, measurements },
        m_annotations->path(), m_window);
    connect(m_bound.viewer->object(), SIGNAL(fileUpdated(IImageFile*)), m_session,
        SLOT(followViewerFile(IImageFile*)));
    m_report = new ReportController(m_session, m_window);
    m_report->setSaveFileDialog(
        [this](QWidget*, const QString&, const QString& suggested, const QString& filter) {
            m_suggested = QFileInfo(suggested).fileName();
            m_filter = filter;
            return m_chosen;
        });
    m_opened = 0;
    m_report->setShotOpener([this](IImageFile* shot) {
        ++m_opened;
        return show(shot);
    });
}

void tst_ReportController::cleanup()
{
    m_session->close();
    delete m_window;
}

void tst_ReportController::exportOfTheShownShot()
{
    UrlCatcher catcher;
    AppTest::DialogAnswerer answerer;
    answerer.expect(AppTest::DialogAnswerer::click(QMessageBox::Ok));
    // Nothing shown: nothing asked.
    m_chosen = m_out.filePath(QStringLiteral("none.pdf"));
    m_report->exportShown(QStringLiteral("EN"));
    QVERIFY(!QFileInfo::exists(m_chosen));

    QVERIFY(show(file(0)));
    // The dialog offers the shot's name, and PDF files in the window's language; cancelled,
    // nothing is written.
    {
        Translations german;
        QVERIFY(german.install(QStringLiteral("GER")) && german.programLoaded());
        m_chosen.clear();
        m_report->exportShown(QStringLiteral("GER"));
        QLocale::setDefault(QLocale::c());
    }
    QCOMPARE(m_suggested, file(0)->fileInfo().completeBaseName() + QStringLiteral(".pdf"));
    QCOMPARE(m_filter, QStringLiteral("PDF-Datei (*.pdf)"));
    QVERIFY(answerer.seen().isEmpty());

    m_session->setRemark(QStringLiteral("North wall"));
    m_chosen = m_out.filePath(QStringLiteral("shown")); // ".pdf" is added
    m_report->exportShown(QStringLiteral("EN"));
    const QString written = m_chosen + QStringLiteral(".pdf");
    QVERIFY(PdfReadback::pdfText(written, 1).contains(QStringLiteral("North wall")));
    QCOMPARE(catcher.urls, { QUrl::fromLocalFile(written) });
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(answerer.seen().first().text.contains(QStringLiteral("successful")));
    QCOMPARE(m_report->exportFolder(), m_out.path());
    // The remark was kept before the report was written.
    QCOMPARE(AnnotationStore(m_session->annotationFolder())
                 .load(AnnotationStore::keyOfFile(file(0)->fileInfo().absoluteFilePath()))
                 .annotations.remark,
        QStringLiteral("North wall"));
}

void tst_ReportController::reportOfASelectionShowsEachShotAndComesBack()
{
    UrlCatcher catcher;
    AppTest::DialogAnswerer answerer;
    answerer.expect(AppTest::DialogAnswerer::click(QMessageBox::Ok));
    // Each shot keeps a remark of its own; the shot shown first comes back at the end.
    for (int shot = 0; shot < 3; ++shot) {
        QVERIFY(show(file(shot)));
        m_session->setRemark(QStringLiteral("remark of shot %1").arg(shot));
    }
    QVERIFY(show(file(1)));
    bool shownAgain = false;
    m_chosen = m_out.filePath(QStringLiteral("selection.pdf"));
    m_report->reportOf({ file(2), file(0) }, QStringLiteral("EN"), [&] { shownAgain = true; });

    QVERIFY(shownAgain);
    // Named after the day, not after the first shot.
    QCOMPARE(m_suggested,
        QStringLiteral("Report %1.pdf").arg(QDate::currentDate().toString(Qt::ISODate)));
    QCOMPARE(m_opened, 3);
    QCOMPARE(m_session->currentFile(), file(1));
    QCOMPARE(m_session->remark(), QStringLiteral("remark of shot 1"));
    // A cover, then one page a shot, in the order of the selection.
    QCOMPARE(PdfReadback::pdfPageCount(m_chosen), 3);
    QVERIFY(PdfReadback::pdfText(m_chosen, 2).contains(QStringLiteral("remark of shot 2")));
    QVERIFY(PdfReadback::pdfText(m_chosen, 3).contains(QStringLiteral("remark of shot 0")));
    QCOMPARE(catcher.urls.size(), 1);
}

void tst_ReportController::failureIsToldAndNothingOpened()
{
    UrlCatcher catcher;
    QVERIFY(show(file(0)));
    QSignalSpy failures(m_report, &ReportController::failed);
    m_chosen = m_out.filePath(QStringLiteral("no such folder/report.pdf"));
    m_report->exportShown(QStringLiteral("EN"));
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.first().first().toString(), QStringLiteral("Data export failed."));
    QVERIFY(!failures.first().at(1).toString().isEmpty());
    QVERIFY(catcher.urls.isEmpty());
    QVERIFY(!QFileInfo::exists(m_chosen));
}

void tst_ReportController::missingPdfViewerIsNamed()
{
    // A desktop whose MIME database knows no program for PDF files: the opener would start and
    // show nothing, so the report's path is named instead.
    QTemporaryDir desktop;
    const char* const variables[]
        = { "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS" };
    QList<QByteArray> kept;
    for (const char* variable : variables) {
        kept.append(qgetenv(variable));
        qputenv(variable, QFile::encodeName(desktop.path()));
    }
    UrlCatcher catcher(UrlCatcher::PdfViewer::Missing);
    AppTest::DialogAnswerer answerer;
    answerer.expect(AppTest::DialogAnswerer::click(QMessageBox::Ok));
    answerer.expect(AppTest::DialogAnswerer::click(QMessageBox::Ok));
    QVERIFY(show(file(0)));
    m_chosen = m_out.filePath(QStringLiteral("unseen.pdf"));
    m_report->exportShown(QStringLiteral("EN"));
    for (int i = 0; i < 4; ++i)
        qputenv(variables[i], kept.at(i));

    QVERIFY(QFileInfo(m_chosen).size() > 0);
    QVERIFY(catcher.urls.isEmpty());
    QCOMPARE(answerer.seen().size(), 2);
    QCOMPARE(answerer.seen().last().text,
        QStringLiteral("%1 could not be shown: no program for PDF files was found. Install a PDF "
                       "viewer (for example Evince or Okular) to open it.")
            .arg(m_chosen));
}

QTEST_MAIN(tst_ReportController)
#include "tst_reportcontroller.moc"
