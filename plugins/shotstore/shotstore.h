#pragma once

#include "ishotstore.h"
#include "recordpool.h"

#include <QList>
#include <QObject>
#include <QString>

// The shots of one folder (and, on request, of every folder below it), newest first. The store
// owns the file objects it hands out. A rescan keeps the list it replaces alive, because callers
// may still hold its pointers until they take the new list, and releases the list before that:
// at most two generations live however often folders are opened.
class ShotStore : public QObject, public IShotStore
{
    Q_OBJECT
    // The module's metadata; the core library is built as a static plug-in, so only the
    // module exports the entry points (see shotstoreplugin.cpp).
    Q_PLUGIN_METADATA(IID "com.qv.ShotStore" FILE "shotstore.json")
    Q_INTERFACES(IShotStore)

public:
    explicit ShotStore(const QString& folder = QString(), QObject* parent = nullptr);
    ~ShotStore() override;

    QObject* object() override;
    bool setFolder(const QString& folder, bool topLevelOnly) override;
    QList<IImageFile*> files() override;
    IImageFile* file(int index) override;

private:
    bool rescan(bool topLevelOnly);

    QString m_folder;
    QList<IImageFile*> m_files;
    QList<IImageFile*> m_previousFiles;
    // The decoded records of both generations' shots: viewing shot after shot reuses them.
    const SharedRecordPool m_records = std::make_shared<RecordPool>();
};
