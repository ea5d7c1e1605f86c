#pragma once

#include <QObject>
#include <QPointer>

class QPlainTextEdit;
class ShotSession;

// The remark field of the shown shot: what is typed becomes the session's remark, up to the
// length the kept file can hold. Typing or pasting past it is undone with a message, so a
// remark is never kept that the next opening could not read back.
class RemarkField : public QObject
{
    Q_OBJECT

public:
    RemarkField(QPlainTextEdit* edit, ShotSession* session, QObject* parent = nullptr);

signals:
    // Why an edit was undone, for the status bar.
    void message(const QString& text);

private:
    void follow();

    QPointer<QPlainTextEdit> m_edit;
    ShotSession* const m_session;
    bool m_undoing = false;
};
