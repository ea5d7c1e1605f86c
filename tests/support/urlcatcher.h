#pragma once

// Takes the place of the desktop's "open with the default program" while it lives: every URL the
// program asks to open is recorded instead of starting a viewer.

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> urls;

public slots:
    void openUrl(const QUrl& url) { urls.append(url); }
};
