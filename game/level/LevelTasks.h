#pragma once

#include <string>
#include <vector>

#include "game/level/TaskData.h"

namespace eng {
class Assets;
}

// A level's tasks as its two files give them: the list "taskdata" + level id (names, prices and
// units) and the texts "Data/taskstate_" + level id (statements, reward types, amounts and the
// kinds they apply to).
class LevelTasks {
public:
    static std::string ListFile(int levelId);
    static std::string TextsFile(int levelId);

    // Reads and checks both files; throws eng::AssetError naming the file, the field and the
    // value. A task whose reward type or kind cannot be played is left out alone (the others keep
    // their ids, and so their saved keys); why is added to leftOut. A missing list is an error: a
    // level meant to have no tasks has a list of none ("m_tasknum": 0), and then no texts file.
    static TaskData Load(const eng::Assets& assets, int levelId, std::vector<std::string>& leftOut);
};
