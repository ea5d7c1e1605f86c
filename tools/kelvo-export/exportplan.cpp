/*
 * Turns the paths given for an export into a list of shots with output names, plus the problems
 * and notes to report. Folders are walked and single files checked, and both routes end in one
 * step that drops a shot already seen under its resolved path. Only when all inputs are in are
 * output names compared, since a later input can clash with an earlier one. A bad input becomes a
 * problem entry and does not stop the rest.
 */
#include "exportplan.h"

#include "imagefile.h"
#include "outputnaming.h"
#include "shotcollector.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <sys/stat.h>

namespace {
// Avoids a doubled slash when the folder already ends in one: "shots/" and "a.bmp" give
// "shots/a.bmp", as does "shots". It also keeps the root folder "/" right.
QString joined(const QString& folder, const QString& below)
{
    return folder.endsWith('/') ? folder + below : folder + '/' + below;
}

// Good for one plan: the tasks and the seen paths build up in the members and are not reset.
class Planner
{
public:
    ExportPlan plan(const QStringList& inputs)
    {
        for (const QString& input : inputs) {
            struct stat st;
            // stat follows links, so a link to a folder is walked like the folder itself.
            if (::stat(QFile::encodeName(input).constData(), &st) != 0)
                m_plan.problems.append({ input, "no such file or folder" });
            else if (S_ISDIR(st.st_mode))
                addFolder(input);
            else
                addFile(input, st);
        }
        dropCollisions();
        return m_plan;
    }

private:
    void addFolder(const QString& input)
    {
        QVector<ShotCollector::Unlisted> unlisted;
        ShotCollector::Walk how;
        how.suffix = "bmp";
        how.unlisted = &unlisted;
        const QVector<ShotCollector::FoundFile> found = ShotCollector::walk(input, how);
        // Names found by the walk are distinct below the folder; only the folder's own path
        // and links need resolving to tell the same shot given twice.
        const QString canonicalRoot = QFileInfo(input).canonicalFilePath();
        for (const ShotCollector::Unlisted& entry : unlisted)
            m_plan.problems.append({ entry.path, entry.reason });
        // A folder whose entries were all refused already has its problems listed, so the note is
        // kept for one that yielded neither shots nor problems.
        if (found.isEmpty() && unlisted.isEmpty()) {
            m_plan.notes.append(QString("%1: no shots found").arg(input));
            return;
        }
        for (const ShotCollector::FoundFile& file : found) {
            const QString path = joined(input, file.below);
            const QString name = OutputNaming::nameOf(file.below);
            if (name.isEmpty()) {
                m_plan.problems.append({ path, "its name would lead outside the output folder" });
                continue;
            }
            // A file reached through a link needs its own path resolved; for the others the
            // resolved root plus the path below gives the same key without another lookup per
            // file.
            addTask({ path, file.below, name },
                file.viaLink ? QFileInfo(path).canonicalFilePath()
                             : joined(canonicalRoot, file.below));
        }
    }

    void addFile(const QString& input, const struct stat& st)
    {
        const QFileInfo info(input);
        const QString name = info.fileName();
        QString reason;
        if (!ImageFile::hasShotSuffix(name))
            reason = "not a shot: the name does not end in .bmp";
        else if (name.startsWith('.'))
            reason = "hidden files are not read";
        else if (!S_ISREG(st.st_mode))
            reason = "not a regular file";
        else if (!OutputNaming::isSafe(OutputNaming::nameOf(name)))
            reason = "its name is not usable for an output file";
        // The first failing test gives the reason, so an input is reported once at most.
        if (!reason.isEmpty()) {
            m_plan.problems.append({ input, reason });
            return;
        }
        addTask({ input, name, OutputNaming::nameOf(name) }, info.canonicalFilePath());
    }

    // canonical: the shot's path with every link resolved; a shot given twice (as a file and
    // inside a folder, or through a link) is exported once.
    void addTask(const ShotTask& task, const QString& canonical)
    {
        if (m_seen.contains(canonical))
            return;
        // Repeats must go before names are compared, or a shot given twice would collide with
        // itself.
        m_seen.insert(canonical);
        m_plan.tasks.append(task);
    }

    void dropCollisions()
    {
        QHash<QString, QVector<int>> byName;
        byName.reserve(m_plan.tasks.size());
        for (int i = 0; i < m_plan.tasks.size(); ++i)
            byName[m_plan.tasks.at(i).outputName].append(i);
        // As many names as tasks means no name is shared.
        if (byName.size() == m_plan.tasks.size())
            return;

        QVector<ShotTask> kept;
        kept.reserve(m_plan.tasks.size());
        for (int i = 0; i < m_plan.tasks.size(); ++i) {
            const ShotTask& task = m_plan.tasks.at(i);
            const QVector<int>& sharing = byName.value(task.outputName);
            if (sharing.size() == 1) {
                kept.append(task);
                continue;
            }
            QStringList others;
            for (int j : sharing) {
                if (j != i)
                    others.append(m_plan.tasks.at(j).sourcePath);
            }
            m_plan.problems.append({ task.sourcePath,
                QString("its output name %1 is also the name of %2; neither is written")
                    .arg(task.outputName, others.join(", ")) });
        }
        // With output names a, b, a, the first and third tasks each get a problem naming the
        // other, b is kept, and the count is 3 - 1 = 2.
        m_plan.collidingShots = m_plan.tasks.size() - kept.size();
        m_plan.tasks = kept;
    }

    ExportPlan m_plan;
    QSet<QString> m_seen;
};
}

namespace ExportPlanner {
ExportPlan plan(const QStringList& inputs)
{
    return Planner().plan(inputs);
}
}
