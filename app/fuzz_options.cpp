// libFuzzer target: the settings reader over arbitrary bytes. Besides the sanitizers' reports,
// it stops when what the reader found does not come back the same from the file the writer
// makes of it: any folder name, any text, survives a save.

#include "optionsfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const OptionValues read = OptionsFile::parse(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
    OptionsData kept;
    kept.state = read.state.value_or(QByteArray());
    kept.language = read.language.value_or(QString());
    kept.preDir = read.preDir.value_or(QString());
    kept.preExportDir = read.preExportDir.value_or(QString());
    kept.palette = read.palette.value_or(QString());
    kept.recentFolders = read.recentFolders.value_or(QStringList());
    kept.reopenLastFolder = read.reopenLastFolder.value_or(true);
    kept.detailSort = read.detailSort.value_or(QString());
    const QByteArray document = OptionsFile::document(kept);
    if (document.isEmpty())
        std::abort(); // found, then not writable
    const OptionValues again = OptionsFile::parse(document);
    if (again.state.value_or(QByteArray()) != kept.state
        || again.language.value_or(QString()) != kept.language
        || again.preDir.value_or(QString()) != kept.preDir
        || again.preExportDir.value_or(QString()) != kept.preExportDir
        || again.palette.value_or(QString()) != kept.palette
        || again.recentFolders.value_or(QStringList()) != kept.recentFolders
        || again.reopenLastFolder != kept.reopenLastFolder
        || again.detailSort.value_or(QString()) != kept.detailSort)
        std::abort(); // lost or changed on the way
    return 0;
}
