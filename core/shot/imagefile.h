#pragma once

#include "iimagefile.h"
#include "recordpool.h"
#include "regularfile.h"

#include <QFileInfo>
#include <QObject>
#include <QString>

// One shot on the card. It checks at construction that the file exists and has the suffix
// "bmp", and decodes it on its first successful load(); the record lives as long as the object.
// A later load() looks whether the file changed since it was read (its length, time or
// identity) and reads it again if so, so a shot replaced on the card is never shown, keyed or
// kept as the bytes it held before.
class ImageFile : public QObject, public IImageFile, public IImageFile2
{
    Q_OBJECT
    Q_INTERFACES(IImageFile IImageFile2)

public:
    explicit ImageFile(const QFileInfo& fileInfo, QObject* parent = nullptr);
    // For a collection whose walk has just looked the file up on disk: existsNow is the answer
    // of that look-up, so that a large folder does not cost two look-ups per file.
    ImageFile(const QString& absolutePath, bool existsNow, QObject* parent = nullptr);
    ~ImageFile() override;

    QObject* object() override;
    bool isValid() override;
    QFileInfo fileInfo() override;
    ThermalImageData* data() override;
    int unit() override;
    void setUnit(int unit) override;
    bool load() override;
    QString loadError() override { return m_loadError; }

    // The file is a shot candidate: it exists and its suffix is "bmp" in any letter case.
    static bool isShotFile(const QFileInfo& freshInfo);

    // Decodes into the records of pool from now on (see RecordPool), instead of a record of its
    // own that lives as long as the object.
    void shareRecords(const SharedRecordPool& pool) { m_pool = pool; }
    // Called by the pool: moves this shot's decoded arrays into target, for another shot to
    // decode into, and leaves this one unloaded with an empty record.
    void giveUpRecord(ThermalImageData* target);

signals:
    void updateUnit(int unit);

private:
    bool checkValidity() const;

    QFileInfo m_fileInfo;
    bool m_valid = false;
    ThermalImageData* m_data = nullptr;
    int m_unit = -1;
    bool m_loaded = false;
    kelvo::FileStamp m_loadedStamp; // of the file as it was read
    QString m_loadError;
    QString m_path; // absolute path, kept apart so m_fileInfo is only ever copied
    SharedRecordPool m_pool;
};
