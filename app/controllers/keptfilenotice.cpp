/*
 * Puts a label and a button in the status bar's permanent area and drives both from one signal of
 * the session. Both start hidden; each keptFileChanged then runs follow(), which sets the texts,
 * the visibility and the action's enabled state together. A press of the button triggers the
 * action, which calls the session's startOver() directly.
 */
#include "keptfilenotice.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>

KeptFileNotice::KeptFileNotice(ShotSession* session, QStatusBar* statusBar, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_label(new QLabel(statusBar))
    , m_button(new QToolButton(statusBar))
    , m_startOver(new QAction(this))
{
    m_label->setObjectName(QStringLiteral("keptFileNotice"));
    m_label->setTextFormat(Qt::PlainText);
    m_button->setDefaultAction(m_startOver);
    m_button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    statusBar->addPermanentWidget(m_label);
    statusBar->addPermanentWidget(m_button);
    m_label->hide();
    m_button->hide();
    // The action is also handed out by startOverAction(), so hiding the button alone would not
    // keep it from being triggered.
    m_startOver->setEnabled(false);
    connect(m_startOver, &QAction::triggered, m_session, &ShotSession::startOver);
    connect(m_session, &ShotSession::keptFileChanged, this, &KeptFileNotice::follow);
}

QString KeptFileNotice::text() const
{
    // The label belongs to the status bar, which may be destroyed before this object; the guarded
    // pointer is then null.
    return m_label ? m_label->text() : QString();
}

void KeptFileNotice::follow(ShotSession::KeptFile state, const QString& reason)
{
    // Stays empty for Writable, and an empty text is what hides the label further down.
    QString text;
    switch (state) {
    case ShotSession::KeptFile::Writable:
        break;
    case ShotSession::KeptFile::Damaged:
        text = tr("Read-only: the kept work cannot be read (%1) and is left as it is.").arg(reason);
        break;
    case ShotSession::KeptFile::Newer:
        text = tr("Read-only: the kept work was saved by a newer version.");
        break;
    case ShotSession::KeptFile::Unkeyed:
        text = tr("Read-only: the shot cannot be read to keep its work (%1).").arg(reason);
        break;
    }
    const bool damaged = state == ShotSession::KeptFile::Damaged;
    const QString oldName = QFileInfo(m_session->keptFilePath()).fileName();
    m_startOver->setText(
        damaged ? tr("Start over; keep the old file as %1.damaged").arg(oldName) : QString());
    m_startOver->setToolTip(damaged ? m_session->keptFilePath() : QString());
    m_startOver->setEnabled(damaged);
    if (m_label) {
        m_label->setText(text);
        m_label->setVisible(!text.isEmpty());
    }
    if (m_button)
        m_button->setVisible(damaged);
}
