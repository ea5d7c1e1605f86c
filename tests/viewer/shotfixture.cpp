/*
 * Writes the given shots as numbered bitmap files, lets the store plug-in scan their folder and
 * matches the files it lists back to the shots by name. A step that fails leaves its reason in
 * m_error and ends the setup, so a test reads error() before it uses file().
 */
#include "shotfixture.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
QString nameOf(int index)
{
    // Pads to four digits: index 3 gives IR_0003.bmp.
    return QString("IR_%1.bmp").arg(index, 4, 10, QChar('0'));
}
}

ShotFixture::ShotFixture(const QVector<Shot>& shots)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    m_loader.setFileName(QCoreApplication::applicationDirPath() + "/Lib/shotstore.so");
    QObject* instance = m_loader.instance();
    auto* store
        = instance ? static_cast<IShotStore*>(instance->qt_metacast(IShotStore_iid)) : nullptr;
    if (!store) {
        m_error = QStringLiteral("no IShotStore in shotstore.so: ") + m_loader.errorString();
        return;
    }
    for (int i = 0; i < shots.size(); ++i) {
        if (!ShotWriter::write(m_dir.filePath(nameOf(i)), shots[i].spec, shots[i].fileLength)) {
            m_error = QStringLiteral("cannot write ") + nameOf(i);
            return;
        }
    }
    if (!store->setFolder(m_dir.path(), true)) {
        m_error = QStringLiteral("the store does not take the folder");
        return;
    }
    // Slots start as null and are filled by name, whatever order the store lists the files in; one
    // that stays null is caught below.
    m_files.resize(shots.size());
    for (IImageFile* file : store->files()) {
        const QString name = file->fileInfo().fileName();
        for (int i = 0; i < shots.size(); ++i) {
            if (name == nameOf(i))
                m_files[i] = file;
        }
    }
    if (m_files.contains(nullptr))
        m_error = QStringLiteral("the store does not list every shot");
}

ShotSpec ShotFixture::rampSpec()
{
    return ShotWriter::makeSpec(320, 240, [](int x, int y) { return quint8((x + 2 * y) % 256); });
}
