/*
 * Passes each edit on to the session and, when one makes the text too long, puts the session's
 * last remark back.
 */
#include "remarkfield.h"

#include "shotannotations.h"
#include "shotsession.h"

#include <QPlainTextEdit>
#include <QTextCursor>

RemarkField::RemarkField(QPlainTextEdit* edit, ShotSession* session, QObject* parent)
    : QObject(parent)
    , m_edit(edit)
    , m_session(session)
{
    connect(m_edit, &QPlainTextEdit::textChanged, this, &RemarkField::follow);
}

void RemarkField::follow()
{
    if (m_undoing || !m_edit)
        return;
    const QString text = m_edit->toPlainText();
    // A remark brought back with its shot is the session's already, whatever its length.
    if (text.size() <= ShotAnnotations::remarkLimit || text == m_session->remark()) {
        m_session->setRemark(text);
        return;
    }
    // The restored text can be shorter than the cursor's place in the refused one, and a position
    // past its end would not be valid.
    const int position = qMin(m_edit->textCursor().position(), m_session->remark().size());
    // setPlainText() emits textChanged, which would run follow() again inside itself.
    m_undoing = true;
    m_edit->setPlainText(m_session->remark());
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(position);
    m_edit->setTextCursor(cursor);
    m_undoing = false;
    emit message(tr("A remark holds at most %L1 characters; the text was not added.")
                     .arg(ShotAnnotations::remarkLimit));
}
