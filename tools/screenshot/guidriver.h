#pragma once

// Drives widgets the way a user does: mouse and key events sent to the widget under the
// pointer, waits that keep the event loop running, and an answerer for modal message boxes.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

#include <functional>

class QWidget;

namespace GuiDriver {
// Runs the event loop until done() holds or timeoutMs have passed; true when done() held.
bool waitUntil(const std::function<bool()>& done, int timeoutMs);

void moveTo(QWidget* widget, QPoint pos, bool leftButtonHeld = false);
void click(QWidget* widget, QPoint pos);
// A press, a release, the double click and its release, as the window system sends them.
void doubleClick(QWidget* widget, QPoint pos);
// A press at from, a move half-way and to to with the button held, a release at to.
void drag(QWidget* widget, QPoint from, QPoint to);
// A turn of the mouse wheel at pos by delta eighths of a degree (120 is one notch).
void wheel(QWidget* widget, QPoint pos, int delta);
// Key presses and releases for each character; a line feed is the Return key.
void typeText(QWidget* widget, const QString& text);

// The view position of the centre of picture pixel pixel when a picture of the given size is
// scaled to fit area (rounded to whole view pixels), keeping its aspect ratio, and centred.
QPoint pictureToView(const QRect& area, QSize picture, QPoint pixel);
}

// Answers every modal dialog that comes up while it lives: a message box with its Ok button,
// anything else by rejecting it. Records the texts of the message boxes it answered.
class ModalAnswerer : public QObject
{
public:
    ModalAnswerer();
    ~ModalAnswerer() override;

    // The message box texts in order; a dialog that was no message box shows as its class name.
    const QStringList& seen() const { return m_seen; }

private:
    void schedule();
    void poll();

    QStringList m_seen;
    QVector<QPointer<QWidget>> m_handled;
    bool m_stopped = false;
};

// Takes the place of the desktop's program for the URLs of one scheme while it lives, so that
// nothing is opened on the machine; records the URLs it was handed.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    explicit UrlCatcher(const QString& scheme);
    ~UrlCatcher() override;

    const QList<QUrl>& urls() const { return m_urls; }

public slots:
    void openUrl(const QUrl& url) { m_urls.append(url); }

private:
    const QString m_scheme;
    QList<QUrl> m_urls;
};
