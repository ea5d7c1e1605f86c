/*
 * Sorts the command line into paths, flags and an error. qtArgumentCount() finds where Qt's share
 * of argv ends, decoded() turns the rest into strings, and parse() reads the arguments without the
 * program's name.
 */
#include "startarguments.h"

#include <QUrl>

namespace {
QString localPath(const QString& argument)
{
    if (!argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return argument;
    QUrl url(argument);
    // "file://localhost/..." is this computer, not a network share.
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        url.setHost(QString());
    const QString path = url.isValid() && url.isLocalFile() ? url.toLocalFile() : QString();
    // A URI that names no local file is kept as typed, so it can still be named to the user.
    return path.isEmpty() ? argument : path;
}
}

StartArguments StartArguments::parse(const QStringList& arguments)
{
    StartArguments result;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        // A lone "-" counts as a path; after "--" everything does, even a second "--".
        if (optionsEnded || !argument.startsWith(QLatin1Char('-'))
            || argument == QLatin1String("-")) {
            result.paths.append(localPath(argument));
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            result.help = true;
        } else if (argument == QLatin1String("-v") || argument == QLatin1String("--version")) {
            result.version = true;
        } else if (result.error.isEmpty()) {
            // Only the first unknown option is kept; parsing goes on, so later paths and flags
            // still count.
            result.error = tr("Unknown option: %1").arg(argument);
        }
    }
    return result;
}

int StartArguments::qtArgumentCount(int argc, const char* const* argv)
{
    // Starts past the program's name. For "Kelvo -v -- -a" the result is 2, and decoded() from 2
    // gives "--" and "-a", so parse() still sees the marker.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--") == 0)
            return i;
    }
    return argc;
}

QStringList StartArguments::decoded(int argc, const char* const* argv, int first)
{
    QStringList arguments;
    for (int i = first; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

QString StartArguments::usage()
{
    return tr("Usage: Kelvo [PATH]\n"
              "Opens PATH: a folder shows its shots, a shot opens its folder and shows the shot "
              "in the viewer.\n"
              "  -h, --help     show this help\n"
              "  -v, --version  show the version\n");
}
