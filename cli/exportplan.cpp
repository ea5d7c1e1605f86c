#include "exportplan.h"

#include "outputnaming.h"
#include "shotcollector.h"
#include "shotfilename.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

#include <sys/stat.h>

namespace {

QString joined(const QString& folder, const QString& below)
{
    return folder.endsWith('/') ? folder + below : folder + '/' + below;
}

class Planner
{
public:
    explicit Planner(int threads)
        : m_threads(threads)
    {
    }

    ExportPlan plan(const QStringList& inputs)
    {
        // The same shot can come twice only through a link or from a second input.
        m_mayRepeat = inputs.size() > 1;
        for (const QString& input : inputs) {
            struct stat st;
            if (::stat(QFile::encodeName(input).constData(), &st) != 0)
                m_plan.problems.append({ input, "no such file or folder" });
            else if (S_ISDIR(st.st_mode))
                addFolder(input);
            else
                addFile(input, st);
        }
        dropRepeats();
        dropCollisions(inputs.size() == 1);
        return m_plan;
    }

private:
    void addFolder(const QString& input)
    {
        QVector<ShotCollector::Unlisted> unlisted;
        ShotCollector::Walk how;
        how.suffix = kelvo::shotSuffix;
        how.unlisted = &unlisted;
        how.threads = m_threads;
        const QVector<ShotCollector::FoundFile> found = ShotCollector::walk(input, how);
        // Names found by the walk are distinct below the folder; only the folder's own path
        // and links need resolving to tell the same shot given twice.
        const QString canonicalRoot = QFileInfo(input).canonicalFilePath();
        for (const ShotCollector::Unlisted& entry : unlisted)
            m_plan.problems.append({ entry.path, entry.reason });
        if (found.isEmpty() && unlisted.isEmpty()) {
            m_plan.notes.append(QString("%1: no shots found").arg(input));
            return;
        }
        m_plan.tasks.reserve(m_plan.tasks.size() + found.size());
        const QString prefix = joined(input, QString());
        for (const ShotCollector::FoundFile& file : found) {
            const QString path = prefix + file.below;
            // Plain names from the folder listing: no component is empty, "." or "..".
            const QString name = OutputNaming::withoutSuffix(file.below);
            m_mayRepeat = m_mayRepeat || file.viaLink;
            // Only links are resolved now; the others' canonical paths are made when needed.
            addTask({ path, file.below, name },
                file.viaLink ? QFileInfo(path).canonicalFilePath() : QString(), canonicalRoot);
        }
    }

    void addFile(const QString& input, const struct stat& st)
    {
        const QFileInfo info(input);
        const QString name = info.fileName();
        QString reason;
        if (!kelvo::isShotFileName(name))
            reason = "not a shot: the name does not end in .bmp";
        else if (name.startsWith('.'))
            reason = "hidden files are not read";
        else if (!S_ISREG(st.st_mode))
            reason = "not a regular file";
        else if (!OutputNaming::isSafe(OutputNaming::nameOf(name)))
            reason = "its name is not usable for an output file";
        if (!reason.isEmpty()) {
            m_plan.problems.append({ input, reason });
            return;
        }
        addTask({ input, name, OutputNaming::nameOf(name) }, info.canonicalFilePath(), QString());
    }

    // canonical: the shot's path with every link resolved, or empty when it is the path below
    // canonicalRoot, a folder's own path with every link resolved.
    void addTask(const ShotTask& task, const QString& canonical, const QString& canonicalRoot)
    {
        m_plan.tasks.append(task);
        m_canonical.append({ canonical, canonicalRoot });
    }

    // A shot given twice (as a file and inside a folder, or through a link) is exported once,
    // under the first of its names.
    void dropRepeats()
    {
        if (!m_mayRepeat)
            return;
        QSet<QString> seen;
        seen.reserve(m_canonical.size());
        QVector<ShotTask> kept;
        kept.reserve(m_plan.tasks.size());
        for (int i = 0; i < m_plan.tasks.size(); ++i) {
            const Canonical& c = m_canonical.at(i);
            const QString key
                = c.path.isEmpty() ? joined(c.root, m_plan.tasks.at(i).fileName) : c.path;
            if (seen.contains(key))
                continue;
            seen.insert(key);
            kept.append(m_plan.tasks.at(i));
        }
        m_plan.tasks = kept;
    }

    // oneFolder: the tasks come from one walk, which names each file once, so two of its names
    // share an output name only when their suffixes differ in letter case. Equal names are
    // not neighbours in the walk's order: a folder's files tie without regard to case, and a
    // sub-folder's files stand between them.
    void dropCollisions(bool oneFolder)
    {
        if (oneFolder && suffixesSpelledAlike())
            return;
        QSet<QString> names;
        names.reserve(m_plan.tasks.size());
        for (const ShotTask& task : qAsConst(m_plan.tasks))
            names.insert(task.outputName);
        if (names.size() == m_plan.tasks.size())
            return;
        QHash<QString, QVector<int>> byName;
        for (int i = 0; i < m_plan.tasks.size(); ++i)
            byName[m_plan.tasks.at(i).outputName].append(i);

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
        m_plan.collidingShots = m_plan.tasks.size() - kept.size();
        m_plan.tasks = kept;
    }

    bool suffixesSpelledAlike() const
    {
        if (m_plan.tasks.isEmpty())
            return true;
        const QStringRef first = m_plan.tasks.first().fileName.rightRef(kelvo::shotSuffix.size());
        return std::all_of(m_plan.tasks.cbegin(), m_plan.tasks.cend(),
            [&first](const ShotTask& task) { return task.fileName.endsWith(first); });
    }

    struct Canonical
    {
        QString path;
        QString root;
    };

    ExportPlan m_plan;
    QVector<Canonical> m_canonical; // of each task
    const int m_threads;
    bool m_mayRepeat = false;
};
}

namespace ExportPlanner {
ExportPlan plan(const QStringList& inputs, int threads)
{
    return Planner(threads).plan(inputs);
}
}
