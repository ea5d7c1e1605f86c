#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

// "-" in place of an output file's name means standard output, as with the shell's own tools.
// Only outputs that read well in a pipe take it; ExportCommandLine refuses it everywhere else.
namespace StandardOutput {
bool isNamed(const QString& fileName);
// Writes bytes to out when fileName is "-", else to the file, whole or not at all. False with
// the reason when the write failed.
bool write(const QString& fileName, const QByteArray& bytes, FILE* out, QString* error);
}
