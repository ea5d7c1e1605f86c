#include "shotstore.h"

#include "imagefile.h"
#include "shotcollector.h"
#include "shotfilename.h"

#include <QFileInfo>

ShotStore::ShotStore(const QString& folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
{
    rescan(true);
}

ShotStore::~ShotStore()
{
    for (IImageFile* file : qAsConst(m_previousFiles))
        delete file->object();
    for (IImageFile* file : qAsConst(m_files))
        delete file->object();
}

QObject* ShotStore::object()
{
    return this;
}

bool ShotStore::setFolder(const QString& folder, bool topLevelOnly)
{
    m_folder = folder;
    return rescan(topLevelOnly);
}

QList<IImageFile*> ShotStore::files()
{
    return m_files;
}

IImageFile* ShotStore::file(int index)
{
    return index >= 0 && index < m_files.size() ? m_files.at(index) : nullptr;
}

bool ShotStore::rescan(bool topLevelOnly)
{
    for (IImageFile* file : qAsConst(m_previousFiles))
        delete file->object();
    m_previousFiles = m_files;
    m_files.clear();

    const QFileInfo folder(m_folder);
    if (m_folder.isEmpty() || !folder.isDir())
        return false;

    // The walk reads no file contents; each file is decoded on its first load(). Looking up
    // the creation time also tells that the file still exists, which is all the validity
    // check needs besides the suffix.
    QVector<ShotCollector::DatedFile> dated
        = ShotCollector::collect(m_folder, kelvo::shotSuffix, topLevelOnly);
    ShotCollector::sortNewestFirst(&dated);
    m_files.reserve(dated.size());
    for (const ShotCollector::DatedFile& entry : dated) {
        auto* file = new ImageFile(entry.path, true);
        file->shareRecords(m_records);
        if (file->isValid())
            m_files.append(file);
        else
            delete file;
    }
    return true;
}
