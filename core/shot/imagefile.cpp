#include "imagefile.h"

#include "shotdecoder.h"
#include "shotfilename.h"
#include "shotview.h"
#include "temperatureunit.h"

#include <QFile>

namespace {
// A private copy: QFileInfo fills its caches inside data shared by its copies, so the copy
// handed to another thread must not share them with ours.
QFileInfo detachedCopy(const QFileInfo& info)
{
    QFileInfo copy(info);
    copy.setCaching(true); // a write access: detaches the shared data
    return copy;
}
}

ImageFile::ImageFile(const QFileInfo& fileInfo, QObject* parent)
    : QObject(parent)
    , m_fileInfo(detachedCopy(fileInfo))
    , m_data(new ThermalImageData)
    , m_path(m_fileInfo.absoluteFilePath())
{
    m_valid = checkValidity();
}

ImageFile::ImageFile(const QString& absolutePath, bool existsNow, QObject* parent)
    : QObject(parent)
    , m_fileInfo(absolutePath)
    , m_data(new ThermalImageData)
    , m_path(absolutePath)
{
    m_valid = existsNow && kelvo::isShotFileName(absolutePath);
}

ImageFile::~ImageFile()
{
    if (m_pool)
        m_pool->forget(this);
    delete m_data;
}

QObject* ImageFile::object()
{
    return this;
}

bool ImageFile::isValid()
{
    return m_valid;
}

QFileInfo ImageFile::fileInfo()
{
    return detachedCopy(m_fileInfo);
}

ThermalImageData* ImageFile::data()
{
    return m_data;
}

int ImageFile::unit()
{
    return m_unit;
}

void ImageFile::setUnit(int unit)
{
    m_unit = unit;
    m_data->unitText = kelvo::unitText(unit);
    emit updateUnit(unit);
}

bool ImageFile::load()
{
    if (!checkValidity())
        return false;
    if (m_loaded && kelvo::FileStamp::ofPath(m_path) == m_loadedStamp)
        return true;
    m_loaded = false;

    // One read of the whole file, opened without blocking and only when it is a regular file.
    QByteArray bytes;
    qint64 length = 0;
    qint64 created = 0;
    QString reason;
    // A refusal keeps its reason (loadError()), for the program to show.
    if (!ShotParts::readFile(
            QFile::encodeName(m_path), &bytes, &length, &created, &reason, &m_loadedStamp)) {
        m_loadError = reason;
        return false;
    }
    bytes.truncate(int(qMin<qint64>(length, bytes.size())));
    // Only the start of a file longer than any shot was read: its length alone refuses it.
    ShotFacts facts;
    facts.fileSize = length;
    const ShotFault fault = length > bytes.size()
        ? ShotFault::WrongLength
        : ShotParts::parse(reinterpret_cast<const uchar*>(bytes.constData()), length, &facts);
    if (fault != ShotFault::None) {
        m_loadError = ShotParts::faultText(fault, facts);
        return false;
    }
    if (m_pool)
        m_pool->take(this, m_data);
    ShotFault decodeFault = ShotFault::None;
    if (!ShotDecoder::decode(bytes, m_data, nullptr, &decodeFault)) {
        // The bytes parsed above: not reached, but no other shot's arrays are left behind.
        if (m_pool)
            m_pool->forget(this);
        *m_data = ThermalImageData();
        m_loadError = ShotParts::faultText(decodeFault, facts);
        return false;
    }
    m_loadError.clear();
    if (m_unit == -1)
        m_unit = m_data->unitFlag;
    m_data->unitText = kelvo::unitText(m_unit);
    m_loaded = true;
    return true;
}

void ImageFile::giveUpRecord(ThermalImageData* target)
{
    const QString unitText = m_data->unitText;
    std::swap(*m_data, *target);
    *m_data = ThermalImageData();
    m_data->unitText = unitText;
    m_loaded = false;
}

bool ImageFile::isShotFile(const QFileInfo& freshInfo)
{
    return freshInfo.exists() && kelvo::isShotFileName(freshInfo.fileName());
}

bool ImageFile::checkValidity() const
{
    return isShotFile(QFileInfo(m_path));
}
