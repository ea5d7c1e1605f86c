#pragma once

#include <QString>

class ExportPictures;

// kelvo-export's picture module (see ExportPictures), kelvo-export-pictures.so beside the
// program in the build tree, the install tree and the package alike. Loaded on first use and
// never unloaded.
class PictureModule
{
public:
    static constexpr const char* fileName = "kelvo-export-pictures.so";

    // The folder of the running program, also before the application object exists (a run
    // that writes reports needs the module to make it).
    static QString programFolder(const char* argv0);

    explicit PictureModule(const QString& programFolder);

    const QString& path() const { return m_path; }
    // The module's pictures; null when the module is missing or broken, with the reason, which
    // names the module.
    const ExportPictures* pictures(QString* error);

private:
    void load();

    QString m_path;
    bool m_tried = false;
    const ExportPictures* m_pictures = nullptr;
    QString m_error;
};
