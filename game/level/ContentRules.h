#pragma once

#include <string>
#include <vector>

#include "game/level/LevelScene.h"

namespace eng {
class Assets;
}

// The rules a level's content must keep for the level to be playable to the end: every unlock
// box can be revealed (by its own first-unlock area, or, for later stations of a kind, by the
// grades 10, 50 and 100 up to the level's top grade), each area reveals a box, every listed kind
// is placed, the next-level threshold is within reach, there are service pairs, queue spots and
// idle spots for the most customers and workers the tasks can bring, nobody's resting spot
// overlaps another's, no piece of the room stands in a walkway (Walkways), task rewards are
// amounts that mean something, and the square variants of
// a level keep its lists in the same order. Every problem names the scene (or task file) and
// the field that breaks a rule.
class ContentRules {
public:
    // One task as its two files describe it.
    struct Task {
        std::string name;
        std::string statement;
        std::string digits;  // the price before its unit
        std::string unit;    // "no", "k", "m", ...
        int type = 0;        // TaskType
        float amount = 0.0f;
        int kind = 0;  // kind number the speed and income rewards of one kind apply to
    };

    // The problems of one level. topGrade is the level's top station grade.
    static std::vector<std::string> CheckLevel(const LevelScene& scene,
                                               const std::vector<Task>& tasks, int topGrade);
    // A variant scene must list its kinds, areas, boxes and idle spots in the same order as the
    // level it stands for: the saved progress is keyed by those positions.
    static std::vector<std::string> CheckSameOrder(const LevelScene& level,
                                                   const LevelScene& variant);
    // Reads "taskdata" + id and "Data/taskstate_" + id under the asset root; problems are added.
    static std::vector<Task> LoadTasks(const eng::Assets& assets, int levelId,
                                       std::vector<std::string>& problems);
    // Every level of the content under the asset root: game.json, each level scene, its square
    // variant where there is one, and its tasks.
    static std::vector<std::string> CheckContent(const eng::Assets& assets);
};
