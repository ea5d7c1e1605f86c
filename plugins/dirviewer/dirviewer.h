#pragma once

#include <QElapsedTimer>
#include <QTreeView>

class QFileSystemModel;

// The directory tree: the folders of the file system, opened at the user's home. A click on a
// folder, or its activation (Enter, or a double click where the style asks for one), reports the
// folder once with dirChanged.
class DirViewer : public QTreeView
{
    Q_OBJECT

public:
    // startFolder empty: the user's home.
    explicit DirViewer(const QString& startFolder = QString(), QWidget* parent = nullptr);

    QFileSystemModel* fileSystemModel() const { return m_model; }
    // The absolute path of a folder of the tree, or an empty string.
    QString folderOf(const QModelIndex& index) const;
    QModelIndex indexOf(const QString& folder) const;

signals:
    void dirChanged(QString dir);

private:
    void onClicked(const QModelIndex& index);
    void onActivated(const QModelIndex& index);
    void report(const QModelIndex& index);

    QFileSystemModel* m_model;
    QString m_lastReported;
    QElapsedTimer m_sinceReport;
};
