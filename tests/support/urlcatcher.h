#pragma once

// Takes the place of the desktop's "open with the default program" while it lives: every URL the
// program asks to open is recorded instead of starting a viewer. The desktop it stands for has a
// PDF viewer installed (an application entry in a data folder put first), unless told otherwise.

#include <QDesktopServices>
#include <QFile>
#include <QList>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    enum class PdfViewer { Installed, Missing };

    explicit UrlCatcher(PdfViewer viewer = PdfViewer::Installed)
        : m_dataDirs(qgetenv("XDG_DATA_DIRS"))
    {
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
        if (viewer == PdfViewer::Missing || !m_data.isValid())
            return;
        QDir(m_data.path()).mkpath(QStringLiteral("applications"));
        QFile entry(m_data.filePath(QStringLiteral("applications/test-pdf-viewer.desktop")));
        if (entry.open(QIODevice::WriteOnly))
            entry.write("[Desktop Entry]\nType=Application\nName=Viewer\nExec=true %f\n"
                        "MimeType=application/pdf;\n");
        qputenv("XDG_DATA_DIRS",
            QFile::encodeName(m_data.path())
                + (m_dataDirs.isEmpty() ? QByteArray(":/usr/local/share:/usr/share")
                                        : ':' + m_dataDirs));
    }
    ~UrlCatcher() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        if (m_dataDirs.isEmpty())
            qunsetenv("XDG_DATA_DIRS");
        else
            qputenv("XDG_DATA_DIRS", m_dataDirs);
    }

    QList<QUrl> urls;

public slots:
    void openUrl(const QUrl& url) { urls.append(url); }

private:
    QTemporaryDir m_data;
    QByteArray m_dataDirs;
};
