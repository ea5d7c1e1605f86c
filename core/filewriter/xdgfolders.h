#pragma once

#include <QString>

// The per-user folders of the XDG base directory rules, the one place Kelvo asks for them. A
// variable that is unset, empty or not an absolute path is ignored, as the rules say, and the
// default below the home folder is taken: a relative one would put kept work into whatever
// folder the program was started in, a card among them.
namespace kelvo::XdgFolders {
// $XDG_DATA_HOME, by default ~/.local/share.
QString dataHome();
// $XDG_CONFIG_HOME, by default ~/.config.
QString configHome();
}
