#include "exportplan.h"

#include "ishotstore.h"
#include "outputnaming.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {
QString withoutSuffix(const QString& fileName)
{
    const int dot = fileName.lastIndexOf('.');
    return dot > 0 ? fileName.left(dot) : fileName;
}

QStringList listedPaths(IShotStore* store)
{
    QStringList paths;
    const QList<IImageFile*> files = store->files();
    paths.reserve(files.size());
    for (IImageFile* file : files)
        paths.append(listedPath(file->fileInfo().absoluteFilePath()));
    return paths;
}
}

QString listedPath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

ExportPlanner::ExportPlanner(IShotStore* store)
    : m_store(store)
{
}

ExportPlan ExportPlanner::plan(const QStringList& inputs)
{
    ExportPlan plan;
    for (const QString& input : inputs) {
        const QFileInfo info(input);
        if (!info.exists())
            plan.problems.append({ input, "no such file or folder" });
        else if (info.isDir())
            addFolder(input, plan);
        else
            addFile(input, plan);
    }
    dropCollisions(plan);
    return plan;
}

void ExportPlanner::addFolder(const QString& input, ExportPlan& plan)
{
    const QString root = listedPath(input);
    if (!m_store->setFolder(root, false)) {
        plan.problems.append({ input, "the folder cannot be read" });
        return;
    }
    const QStringList paths = listedPaths(m_store);
    if (paths.isEmpty()) {
        plan.notes.append(QString("%1: no shots found").arg(input));
        return;
    }
    for (const QString& path : paths) {
        const QString below = QDir(root).relativeFilePath(path);
        const QString shown = QDir(input).filePath(below);
        const QString name = OutputNaming::nameBelow(root, path);
        if (name.isEmpty()) {
            plan.problems.append({ shown, "its name would lead outside the output folder" });
            continue;
        }
        addTask({ path, shown, below, name }, plan);
    }
}

void ExportPlanner::addFile(const QString& input, ExportPlan& plan)
{
    const QFileInfo info(input);
    const QString path = listedPath(input);
    if (!listTopLevel(QDir::cleanPath(info.absolutePath())).contains(path)) {
        QString reason = "the shot store does not list it";
        if (info.suffix().toLower() != "bmp")
            reason = "not a shot: the name does not end in .bmp";
        else if (info.isHidden())
            reason = "hidden files are not read";
        plan.problems.append({ input, reason });
        return;
    }
    const QString name = withoutSuffix(info.fileName());
    if (!OutputNaming::isSafe(name)) {
        plan.problems.append({ input, "its name is not usable for an output file" });
        return;
    }
    addTask({ path, input, info.fileName(), name }, plan);
}

void ExportPlanner::addTask(const ShotTask& task, ExportPlan& plan)
{
    const QString canonical = QFileInfo(task.sourcePath).canonicalFilePath();
    const QString key = canonical.isEmpty() ? task.sourcePath : canonical;
    if (m_seenFiles.contains(key))
        return;
    m_seenFiles.insert(key);
    plan.tasks.append(task);
}

const QStringList& ExportPlanner::listTopLevel(const QString& folder)
{
    auto found = m_topLevelListings.find(folder);
    if (found == m_topLevelListings.end()) {
        QStringList paths;
        if (m_store->setFolder(folder, true))
            paths = listedPaths(m_store);
        found = m_topLevelListings.insert(folder, paths);
    }
    return *found;
}

void ExportPlanner::dropCollisions(ExportPlan& plan)
{
    QHash<QString, QVector<int>> byName;
    for (int i = 0; i < plan.tasks.size(); ++i)
        byName[plan.tasks.at(i).outputName].append(i);

    QVector<ShotTask> kept;
    kept.reserve(plan.tasks.size());
    for (int i = 0; i < plan.tasks.size(); ++i) {
        const ShotTask& task = plan.tasks.at(i);
        const QVector<int>& sharing = byName.value(task.outputName);
        if (sharing.size() == 1) {
            kept.append(task);
            continue;
        }
        QStringList others;
        for (int j : sharing) {
            if (j != i)
                others.append(plan.tasks.at(j).shownPath);
        }
        plan.problems.append({ task.shownPath,
            QString("its output name %1 is also the name of %2; neither is "
                    "written")
                .arg(task.outputName, others.join(", ")) });
    }
    plan.collidingShots = plan.tasks.size() - kept.size();
    plan.tasks = kept;
}
