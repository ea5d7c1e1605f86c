#pragma once

#include "shotannotations.h"

#include <QByteArray>
#include <QString>

// The annotations of every shot a user worked on: one small JSON file per shot in a folder of
// the user's data, named after the SHA-256 of the shot file's bytes. A card that is copied or
// moved elsewhere keeps its annotations, and nothing is ever written onto the card itself.
class AnnotationStore
{
public:
    explicit AnnotationStore(const QString& folder = defaultFolder());

    // $XDG_DATA_HOME/kelvo/annotations, by default ~/.local/share/kelvo/annotations (a relative
    // $XDG_DATA_HOME is ignored).
    static QString defaultFolder();
    // The key of a shot: the SHA-256 of its bytes in lower-case hex.
    static QString keyOf(const QByteArray& shotBytes);
    // The key of the shot file at path; empty (and *error set) when it cannot be read.
    static QString keyOfFile(const QString& path, QString* error = nullptr);

    QString folder() const { return m_folder; }
    QString pathOf(const QString& key) const;

    struct Loaded
    {
        enum Status {
            None, // nothing stored for the shot
            Ok,
            Damaged, // unreadable, not ours, not valid or no regular file: never overwritten
            Newer, // a later format: ignored, and never overwritten
        };
        Status status = None;
        ShotAnnotations annotations;
        QString reason; // why a file was ignored
    };
    Loaded load(const QString& key) const;
    // The words a report of the work kept uses for a file that cannot be read.
    QString damagedNote(const QString& key, const QString& reason) const;

    // Whether anything at all is kept: one look into the folder, far cheaper than a shot's key,
    // so that a pass over many shots computes keys only when there is work to find.
    bool holdsAnyWork() const;
    // The kept work of the shot whose file holds shotBytes; its key is computed only when
    // the store holds any work at all.
    Loaded loadForShot(const QByteArray& shotBytes) const;

    // Keeps the annotations of a shot, written atomically. Empty annotations are written only
    // when a file is stored already (so that removing everything is kept too). A file of a
    // later format or one that cannot be read is never replaced, and nothing the reader would
    // refuse is written. False with *error set when nothing could be written.
    bool save(const QString& key, const ShotAnnotations& annotations, const QString& shotName,
        QString* error) const;

    // Moves whatever stands at the shot's place aside, as NAME.damaged (NAME.damaged.2, ... when
    // that is taken), so that the shot can start over. The moved name in *movedTo.
    bool setAside(const QString& key, QString* movedTo, QString* error) const;

private:
    QString m_folder;
    mutable bool m_staleRemoved = false;
};
