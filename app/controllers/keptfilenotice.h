#pragma once

#include "shotsession.h"

#include <QObject>
#include <QPointer>

class QAction;
class QLabel;
class QStatusBar;
class QToolButton;

// Tells in the status bar, for as long as a shot is shown read-only, that its kept work is left
// alone and why; for a kept file that cannot be read it offers to start over, keeping the old
// file beside as NAME.damaged.
class KeptFileNotice : public QObject
{
    Q_OBJECT

public:
    KeptFileNotice(ShotSession* session, QStatusBar* statusBar, QObject* parent = nullptr);

    // Sets the damaged kept file aside and keeps the shot's work again.
    QAction* startOverAction() const { return m_startOver; }
    // The notice's text; empty while the shown shot's work is kept.
    QString text() const;

private:
    void follow(ShotSession::KeptFile state, const QString& reason);

    ShotSession* const m_session;
    QPointer<QLabel> m_label;
    QPointer<QToolButton> m_button;
    QAction* m_startOver = nullptr;
};
