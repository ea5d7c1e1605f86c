/*
 * Plays a user's input by building Qt events and sending them straight to a widget, so its
 * handlers have run by the time each call returns. Click, double click and drag are sequences of
 * single mouse events. The two classes cover what would otherwise stop a run: one answers modal
 * dialogs from a timer, the other receives URLs. Both work only while they live, so create them
 * before the action that opens the dialog or URL.
 */
#include "guidriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>

namespace {
void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void sendKey(QWidget* widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}
}

namespace GuiDriver {
bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so it runs at least once even with a timeout of 0,
    // and one that comes true during the last pass still counts.
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // Serve what is queued, then let the loop idle a moment for worker threads.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QEventLoop idle;
        QTimer::singleShot(10, &idle, &QEventLoop::quit);
        idle.exec();
    }
    return true;
}

void moveTo(QWidget* widget, QPoint pos, bool leftButtonHeld)
{
    // A move changes no button, hence NoButton; a held button shows only in the button state.
    sendMouse(widget, QEvent::MouseMove, pos, Qt::NoButton,
        leftButtonHeld ? Qt::LeftButton : Qt::NoButton);
}

void click(QWidget* widget, QPoint pos)
{
    sendMouse(widget, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

void doubleClick(QWidget* widget, QPoint pos)
{
    click(widget, pos);
    sendMouse(widget, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

void drag(QWidget* widget, QPoint from, QPoint to)
{
    moveTo(widget, from);
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    moveTo(widget, (from + to) / 2, true);
    moveTo(widget, to, true);
    sendMouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

void typeText(QWidget* widget, const QString& text)
{
    // The key code is the upper-case character, which equals Qt's key code for ASCII letters: 'a'
    // goes out as Key_A with the text "a".
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            sendKey(widget, Qt::Key_Return, QStringLiteral("\r"));
        else
            sendKey(widget, c.toUpper().unicode(), QString(c));
    }
}

void wheel(QWidget* widget, QPoint pos, int delta)
{
    QWheelEvent event(QPointF(pos), QPointF(widget->mapToGlobal(pos)), QPoint(), QPoint(0, delta),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    QApplication::processEvents();
}

QPoint pictureToView(const QRect& area, QSize picture, QPoint pixel)
{
    // The smaller ratio makes both sides fit; picture must not have a zero side. In a 900 x 540
    // area at (0, 0), a 320 x 240 picture gets scale 2.25, size 720 x 540 and left edge 90, so
    // pixel (256, 125) lands on (667, 282).
    const double scale = std::min(
        double(area.width()) / picture.width(), double(area.height()) / picture.height());
    const int width = int(std::lround(picture.width() * scale));
    const int height = int(std::lround(picture.height() * scale));
    const int left = area.x() + (area.width() - width) / 2;
    const int top = area.y() + (area.height() - height) / 2;
    return QPoint(left + int((pixel.x() + 0.5) * width / picture.width()),
        top + int((pixel.y() + 0.5) * height / picture.height()));
}
}

ModalAnswerer::ModalAnswerer()
{
    schedule();
}

ModalAnswerer::~ModalAnswerer()
{
    m_stopped = true;
}

void ModalAnswerer::schedule()
{
    // A fresh single shot each time: it also fires inside the nested loop of a modal dialog.
    QTimer::singleShot(10, this, [this] { poll(); });
}

void ModalAnswerer::poll()
{
    if (m_stopped)
        return;
    // Rearmed before answering, because the answer may open another modal dialog whose nested loop
    // needs a pending poll.
    schedule();
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || m_handled.contains(modal))
        return;
    // Remembered so that a dialog still closing isn't answered twice; the QPointer turns null when
    // the dialog is deleted, so a later one at the same address still counts as new.
    m_handled.append(modal);
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        m_seen.append(box->text());
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
            return;
        }
    } else {
        m_seen.append(QString::fromLatin1(modal->metaObject()->className()));
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

UrlCatcher::UrlCatcher(const QString& scheme)
    : m_scheme(scheme)
{
    // Qt calls the handler by its name, so openUrl must stay a slot taking a QUrl.
    QDesktopServices::setUrlHandler(m_scheme, this, "openUrl");
}

UrlCatcher::~UrlCatcher()
{
    QDesktopServices::unsetUrlHandler(m_scheme);
}
