#pragma once

#include <QString>

// The demo card and the fuzz seeds, written from synthetic scenes by the shot-file writer.
namespace DemoCard {
// Writes a DCIM tree of about 30 shots into folder, one after another so that their creation
// times differ, with modification times spread over a few days, plus files a scan must pass over
// or that do not open. Deterministic apart from the file times. False with a message on failure.
bool write(const QString& folder, QString* error);

// Writes a card of count shots into folder/DCIM/100IMAGE, named IR_0001.bmp and on, made from
// the demo scenes in turn, each with noise, a level of the room and a model of its own, so that
// no two shots hold the same bytes. They are written in the order of their numbers (which is
// the order of their creation times where the file system keeps those finely enough), with
// modification times a few minutes apart. False with a message on failure.
bool writeCard(const QString& folder, int count, QString* error);

// Writes shots of every model code and both lengths, other picture sizes, broken headers and
// files of other lengths into folder, as the fuzz target's seed corpus (in its form, FuzzInput).
bool writeFuzzSeeds(const QString& folder, QString* error);
}
