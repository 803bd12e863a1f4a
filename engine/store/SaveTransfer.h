#pragma once

#include <functional>

namespace eng {

// The player's own copy of the save, where the program can hand one over (the web page: Export
// downloads the save as a file, Import reads one the player chooses, Restore brings back the
// save an import replaced). A world service, installed by such a program before the game
// boots; the settings panel shows the three buttons only when it is there. Each call starts
// the program's own dialogue and returns at once.
struct SaveTransfer {
    std::function<void()> exportSave;
    std::function<void()> importSave;
    std::function<void()> restoreBackup;
};

}  // namespace eng
