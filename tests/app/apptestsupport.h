#pragma once

// Helpers shared by the window tests: fake plug-in folders and an answerer for modal dialogs.

#include "privatedatahome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPluginLoader>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>

namespace AppTest {
// Where the build puts the test-only plug-ins.
inline QString fakePluginDir()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../fakeplugins"))
        .absolutePath();
}

inline QString fakePlugin(const QString& name)
{
    return fakePluginDir() + QStringLiteral("/fake_") + name + QStringLiteral(".so");
}

// Copies the fake plug-in fake_<name>.so into folder as fileName.
inline bool installFake(const QString& name, const QString& folder, const QString& fileName)
{
    QDir().mkpath(folder);
    return QFile::copy(fakePlugin(name), folder + QLatin1Char('/') + fileName);
}

// The object of the part that supplies iid in the plug-in file at path (the very instance a
// window bound, since a library is loaded once per path).
inline QObject* fakePart(const QString& path, const char* iid)
{
    QObject* root = QPluginLoader(path).instance();
    QObject* part = nullptr;
    if (root) {
        QMetaObject::invokeMethod(
            root, "part", Q_RETURN_ARG(QObject*, part), Q_ARG(QString, QString::fromLatin1(iid)));
    }
    return part;
}

// A folder of its own with a fresh copy of the complete fake plug-in, so every window binds
// instances no earlier window has used, and an options file path beside it.
class FakeLib
{
public:
    explicit FakeLib(const QString& fakeName = QStringLiteral("all"))
    {
        m_ok = m_dir.isValid()
            && installFake(fakeName, libFolder(), QStringLiteral("companions.so"));
    }
    bool isValid() const { return m_ok; }
    QString root() const { return m_dir.path(); }
    QString libFolder() const { return m_dir.path() + QStringLiteral("/Lib"); }
    QString pluginPath() const { return libFolder() + QStringLiteral("/companions.so"); }
    QString optionsPath() const { return m_dir.path() + QStringLiteral("/options.xml"); }
    QObject* part(const char* iid) const { return fakePart(pluginPath(), iid); }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

// What a modal dialog showed when it came up.
struct SeenDialog
{
    QString className;
    QString title;
    QString text; // message boxes only
    QString informativeText; // message boxes only: the reason under the text
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::NoButton;
};

// Answers modal dialogs as they come up, in order, with the answers given; also inside nested
// event loops (a message box opened by a dialog). A dialog nobody expected is recorded and
// rejected, so a test sees it instead of hanging.
class DialogAnswerer : public QObject
{
public:
    using Answer = std::function<void(QWidget*)>;

    DialogAnswerer() { schedule(); }
    ~DialogAnswerer() override { m_stopped = true; }

    void expect(const Answer& answer) { m_answers.append(answer); }
    const QVector<SeenDialog>& seen() const { return m_seen; }
    int pending() const { return m_answers.size(); }

    static Answer click(QMessageBox::StandardButton button)
    {
        return [button](QWidget* widget) {
            if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                if (QAbstractButton* b = box->button(button)) {
                    b->click();
                    return;
                }
            }
            if (auto* dialog = qobject_cast<QDialog*>(widget))
                dialog->reject();
        };
    }
    static Answer accept()
    {
        return [](QWidget* widget) {
            if (auto* dialog = qobject_cast<QDialog*>(widget))
                dialog->accept();
        };
    }
    static Answer reject()
    {
        return [](QWidget* widget) {
            if (auto* dialog = qobject_cast<QDialog*>(widget))
                dialog->reject();
        };
    }

private:
    void schedule()
    {
        // A new single shot each time: a timer does not fire again while its own handler runs
        // a nested event loop, a fresh one does.
        QTimer::singleShot(10, this, [this] { poll(); });
    }

    void poll()
    {
        if (m_stopped)
            return;
        schedule();
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        for (const QPointer<QWidget>& handled : qAsConst(m_handled)) {
            if (handled == modal)
                return;
        }
        m_handled.append(modal);

        SeenDialog seen;
        seen.className = QString::fromLatin1(modal->metaObject()->className());
        seen.title = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.text = box->text();
            seen.informativeText = box->informativeText();
            seen.icon = box->icon();
            seen.buttons = box->standardButtons();
        }
        m_seen.append(seen);

        if (m_answers.isEmpty()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
            return;
        }
        const Answer answer = m_answers.takeFirst();
        answer(modal);
    }

    QVector<Answer> m_answers;
    QVector<SeenDialog> m_seen;
    QVector<QPointer<QWidget>> m_handled;
    bool m_stopped = false;
};
}
