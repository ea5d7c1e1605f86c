// mkmanual: prints the user manual, written in Markdown, as an A4 PDF file.
//   mkmanual MANUAL.md OUTPUT.pdf
// Pictures are looked up relative to the Markdown file's folder; missing ones are left out with
// a note. The PDF is replaced only once it is complete.

#include "manualdocument.h"
#include "manualprinter.h"

#include "atomicfilewriter.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextStream>

#include <cstdio>

namespace {
int fail(const QString& message)
{
    std::fprintf(stderr, "mkmanual: %s\n", qPrintable(message));
    return 1;
}
}

int main(int argc, char* argv[])
{
    // Picture sizes in the document are screen pixels at 96 dpi, whatever the platform says.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mkmanual"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints a manual written in Markdown as an A4 PDF file."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("manual"), QStringLiteral("The Markdown file."));
    parser.addPositionalArgument(QStringLiteral("pdf"), QStringLiteral("The PDF file to write."));
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    const QString sourcePath = arguments.at(0);
    const QString pdfPath = arguments.at(1);

    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(sourcePath, source.errorString()));
    const QString markdown = QString::fromUtf8(source.readAll());

    // Printed into memory, then handed whole to the file writer: the PDF engine does not check
    // its own writes.
    QByteArray document;
    QBuffer pdf(&document);
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Kelvo mkmanual"));

    ManualDocument manual(&writer, ManualPrinter::contentSize(writer));
    const QString folder = QFileInfo(sourcePath).absolutePath();
    manual.setMarkdown(markdown, QUrl::fromLocalFile(folder + QLatin1Char('/')));
    const QStringList skipped = manual.skippedPictures();
    for (const QString& picture : skipped)
        std::fprintf(stderr, "mkmanual: picture %s not found; left out\n", qPrintable(picture));

    const QString title = manual.title().isEmpty() ? QStringLiteral("User Manual") : manual.title();
    writer.setTitle(title);
    if (!ManualPrinter::print(manual, &writer, title))
        return fail(QStringLiteral("cannot print to %1").arg(pdfPath));
    pdf.close();
    QString error;
    if (!kelvo::writeFileAtomically(pdfPath, document, &error))
        return fail(QStringLiteral("cannot write %1: %2").arg(pdfPath, error));
    return 0;
}
