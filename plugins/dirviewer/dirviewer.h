#pragma once

#include <QElapsedTimer>
#include <QTreeView>

class QFileSystemModel;

// The directory tree: the folders of the file system, opened at the user's home. A click on a
// folder, or its activation (Enter, or a double click where the style asks for one), reports the
// folder once with dirChanged. The file system is read when the tree is first shown or asked
// about, not when it is made: a program that never shows it pays nothing for it at its start.
class DirViewer : public QTreeView
{
    Q_OBJECT

public:
    // startFolder empty: the user's home.
    explicit DirViewer(const QString& startFolder = QString(), QWidget* parent = nullptr);

    QFileSystemModel* fileSystemModel();
    // The absolute path of a folder of the tree, or an empty string.
    QString folderOf(const QModelIndex& index);
    QModelIndex indexOf(const QString& folder);

signals:
    void dirChanged(QString dir);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Reads the file system and opens the tree at its start folder, once.
    void ensureModel();
    void onClicked(const QModelIndex& index);
    void onActivated(const QModelIndex& index);
    void report(const QModelIndex& index);

    QFileSystemModel* m_model = nullptr;
    QString m_startFolder;
    QString m_lastReported;
    QElapsedTimer m_sinceReport;
};
