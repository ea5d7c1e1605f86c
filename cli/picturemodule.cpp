#include "picturemodule.h"

#include "exportpictures.h"
#include "libraryfile.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>

const char* ExportPictures::build()
{
    // Raised whenever ExportPictures or a type that crosses it changes.
    return KELVO_VERSION "/2";
}

QString PictureModule::programFolder(const char* argv0)
{
    // What QCoreApplication::applicationDirPath() reads on Linux; links to the program (the
    // installed bin/kelvo-export) are resolved.
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (!self.isEmpty())
        return QFileInfo(self).path();
    return QFileInfo(QFileInfo(QFile::decodeName(argv0)).canonicalFilePath()).path();
}

PictureModule::PictureModule(const QString& programFolder)
    : m_path(programFolder + '/' + QLatin1String(fileName))
{
}

const ExportPictures* PictureModule::pictures(QString* error)
{
    if (!m_tried)
        load();
    m_tried = true;
    if (!m_pictures && error)
        *error = m_error;
    return m_pictures;
}

void PictureModule::load()
{
    const QString need = QStringLiteral("PNG pictures and PDF reports need it");
    if (!QFileInfo::exists(m_path)) {
        m_error = QString("%1: the picture module is missing; %2").arg(m_path, need);
        return;
    }
    // Looked at first: a pipe in its place would stall the loader, a cut-short file crash it.
    QString reason;
    if (!kelvo::checkLibraryFile(m_path, &reason)) {
        m_error = QString("%1: cannot load the picture module (%2): %3").arg(m_path, need, reason);
        return;
    }
    // Every symbol is bound now, so that a module that does not fit fails here, told, and not
    // halfway through a run.
    QLibrary library(m_path);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) {
        m_error = QString("%1: cannot load the picture module (%2): %3")
                      .arg(m_path, need, library.errorString());
        return;
    }
    const auto entry
        = reinterpret_cast<ExportPictures::Entry>(library.resolve(ExportPictures::entryName));
    if (!entry) {
        m_error = QString("%1: not kelvo-export's picture module; %2").arg(m_path, need);
        return;
    }
    m_pictures = entry(ExportPictures::build());
    if (!m_pictures)
        m_error = QString("%1: the picture module belongs to another build of kelvo-export "
                          "(this is %2); %3")
                      .arg(m_path, QLatin1String(ExportPictures::build()), need);
}
