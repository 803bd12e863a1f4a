/*
 * Tests level content without running the game, and returns broken rules as lines of text instead
 * of stopping at the first one. CheckContent drives it: it loads the game settings, walks the
 * level ids, loads each scene with its tasks, hands them to CheckLevel, and compares a variant
 * scene with its level through CheckSameOrder. CheckLevel chains the file-local checks, which
 * leave scene and tasks unchanged and append to one shared list, so their order affects just the
 * order of the messages. An AssetError from loading becomes an entry in the same list.
 */
#include "game/level/ContentRules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonAsset.h"
#include "game/camera/CameraMove.h"
#include "game/core/KindNames.h"
#include "game/core/TaskType.h"
#include "game/flow/GameConfig.h"
#include "game/flow/Gamemanager.h"
#include "game/level/Walkways.h"

namespace {

// Grades that each reveal one more station box of a kind. The message in CheckReveals spells these
// three numbers out by hand, so a change here needs the same change there.
constexpr int kMilestones[] = {10, 50, 100};
// People stand at least this far apart at rest: two agents of radius 0.25 and a margin.
constexpr float kRestGap = 0.7f;
// A station's body around its box position, with room for an agent beside it.
constexpr float kStationHalfX = 0.8f + 0.25f;
// With the line above this gives half extents of 1.05 in x and 0.85 in z, measured from the box
// position. CheckSpacing counts a person as inside when both distances are smaller.
constexpr float kStationHalfZ = 0.6f + 0.25f;
// A station's body, and the room a worker needs to walk between two of them.
constexpr float kStationWidth = 1.6f;
// Two stations conflict only when they are less than 2.2 apart in z and also less than 2.6 (width
// plus aisle) apart in x.
constexpr float kStationDepth = 1.2f + 1.0f;
constexpr float kAisle = 1.0f;
// Taken from CameraMove so that the camera check in CheckLevel follows a change of the start
// point.
constexpr float kFollowedPointZ = CameraMove::kFollowedStart.z;

// The accepted spellings of a task's price unit. CheckTasks compares them exactly, so "K" is
// refused where "k" passes.
const char* const kUnits[] = {"no", "k",  "m",  "b",  "t",  "aa", "ab",
                              "ac", "ad", "ae", "af", "ag", "ah"};

std::string Name(const LevelScene& s) {
    return s.sceneName + " (scenes/" + s.sceneName + ".json)";
}

// Gives a path such as "m_allLocks/3". The index counts from 0, as in the file's list.
std::string At(const std::string& list, size_t i) {
    return list + "/" + std::to_string(i);
}

std::string BoxWhat(const LevelScene::Box& b) {
    return std::string(b.m_isDoctor ? "worker" : "station") + " box of " +
           WokerTypeName(b.m_objtype);
}

// The limit is inclusive: a top grade of 50 gives 2, a top grade of 9 gives 0.
int MilestonesUpTo(int top) {
    int n = 0;
    for (int m : kMilestones) n += m <= top ? 1 : 0;
    return n;
}

// Which boxes can be revealed: a box is revealed by the first reveal of its sort and kind that
// finds it still hidden, so the boxes of one sort and kind are revealed in list order, one per
// source: each first-unlock area of that sort and kind, and for stations each grade milestone up
// to the top grade once the kind has a station (which only an area can give first).
void CheckReveals(const LevelScene& s, int top, std::vector<std::string>& out) {
    using Key = std::pair<bool, WokerType>;
    // The key pairs the worker flag with the kind, so a worker and a station of the same kind are
    // counted apart.
    std::map<Key, int> areas;
    for (const LevelScene::Area& a : s.m_unlockFisrt) ++areas[{a.m_isWoker, a.m_wokerType}];
    std::map<Key, int> seen;
    for (size_t i = 0; i < s.m_allLocks.size(); ++i) {
        const LevelScene::Box& b = s.m_allLocks[i];
        const Key key{b.m_isDoctor, b.m_objtype};
        // The box's place among those of its own key, from 0. The walk must follow list order,
        // because that is the order in which boxes are revealed.
        const int order = seen[key]++;
        // Looking with count first keeps the map from gaining empty entries for kinds that have no
        // area.
        const int fromAreas = areas.count(key) ? areas[key] : 0;
        // Grades add nothing for workers, nor for a station kind without an area, since no first
        // station would exist to be upgraded.
        const int fromGrades = (!b.m_isDoctor && fromAreas > 0) ? MilestonesUpTo(top) : 0;
        // With one area and a top grade of 60, a station kind has 1 + 2 = 3 reveals. Boxes with
        // order 0, 1 and 2 pass, and the fourth is reported as box 4 with only 3 possible.
        if (order < fromAreas + fromGrades) continue;
        std::string why;
        if (fromAreas == 0) {
            why = b.m_isDoctor ? "no worker area of that kind reveals it (worker boxes come only "
                                 "from worker areas)"
                               : "no first-unlock area of that kind gives its first station";
        } else {
            why = "it is box " + std::to_string(order + 1) + " of its kind, but only " +
                  std::to_string(fromAreas + fromGrades) + " can be revealed (" +
                  std::to_string(fromAreas) + " by areas" +
                  (b.m_isDoctor ? std::string()
                                : ", " + std::to_string(fromGrades) +
                                      " by the grades 10, 50 and 100 up to the top grade " +
                                      std::to_string(top)) +
                  ")";
        }
        out.push_back(Name(s) + ": " + At("m_allLocks", i) + " (" + BoxWhat(b) +
                      ") can never be revealed: " + why);
    }
    // Each area reveals one box.
    std::map<Key, int> boxes;
    // The reverse question needs the full box count per key before the areas are walked.
    for (const LevelScene::Box& b : s.m_allLocks) ++boxes[{b.m_isDoctor, b.m_objtype}];
    std::map<Key, int> used;
    for (size_t i = 0; i < s.m_unlockFisrt.size(); ++i) {
        const LevelScene::Area& a = s.m_unlockFisrt[i];
        const Key key{a.m_isWoker, a.m_wokerType};
        // Areas take boxes in list order. With two areas and one box of a key, the first area
        // passes (0 < 1) and the second is reported (1 < 1 fails). For a key without boxes the
        // lookup yields 0, so its first area is already reported.
        if (used[key]++ < boxes[key]) continue;
        out.push_back(Name(s) + ": " + At("m_unlockFisrt", i) + " (" +
                      (a.m_isWoker ? "worker" : "station") + " area of " +
                      WokerTypeName(a.m_wokerType) + ") reveals no box: there is no " +
                      (a.m_isWoker ? "worker" : "station") + " box of that kind left for it");
    }
    // Every listed kind is placed: a kind without a station only raises the next-level price.
    for (size_t i = 0; i < s.本关包含的设备.size(); ++i) {
        const WokerType k = s.本关包含的设备[i];
        // Worker boxes do not count here: a kind that has just a worker box is still reported as
        // not placed.
        const bool placed =
            std::any_of(s.m_allLocks.begin(), s.m_allLocks.end(),
                        [&](const auto& b) { return !b.m_isDoctor && b.m_objtype == k; });
        if (!placed) {
            out.push_back(Name(s) + ": " + At("本关包含的设备", i) + " (" + WokerTypeName(k) +
                          ") has no station box, so it never stands in the level");
        }
    }
}

// The next level opens when the wallet holds the threshold after everything is bought; it must
// come within an hour of one crop a second of the level's best kind at the top grade.
void CheckThreshold(const LevelScene& s, int top, std::vector<std::string>& out) {
    // The estimate reads the first entry of both price lists and the number of kinds, so it is
    // skipped when one of the three is empty.
    if (s.初始升级花费.empty() || s.初始售价.empty() || s.本关包含的设备.empty()) return;
    const double n = double(s.本关包含的设备.size());
    // The first kind's cost grows fiftyfold per further kind and by a fifth per grade above 1,
    // with 30 percent on top. A cost of 100, three kinds and top grade 10 give 100 * 2500 * 1.2^9
    // * 1.3, about 1.68 million.
    const double threshold =
        std::stod(s.初始升级花费[0]) * std::pow(50.0, n - 1.0) * std::pow(1.2, top - 1) * 1.3;
    // Income doubles at each of these grades that the level can reach. A top grade of 60 passes
    // 10, 25 and 50, which makes 3 doublings, a factor of 8.
    double doublings = 0;
    for (int m : {10, 25, 50, 75, 100, 150}) doublings += m <= top ? 1 : 0;
    // Income grows fortyfold per kind where the cost grows fiftyfold, so each added kind makes the
    // threshold 1.25 times harder to reach. A first price of 2 with three kinds and top grade 10
    // gives 2 * 1600 * 1.08^9 * 2, about 12,800 a crop.
    const double income = std::stod(s.初始售价[0]) * std::pow(40.0, n - 1.0) *
                          std::pow(1.08, top - 1) * std::pow(2.0, doublings);
    // One crop a second for an hour is 3600 crops. In the example above that is about 46 million
    // against a threshold of 1.68 million, so the level passes.
    if (threshold > 3600.0 * income) {
        out.push_back(Name(s) + ": 初始升级花费/0 makes the next-level price (about " +
                      std::to_string(threshold) + ") out of reach: more than an hour of income " +
                      "at the top grade (" + std::to_string(income) + " a crop)");
    }
}

// The tests on a task are independent, so one task can add several messages. Each message names
// both files, because a task's fields are spread over the two.
void CheckTasks(const LevelScene& s, const std::vector<ContentRules::Task>& tasks,
                std::vector<std::string>& out) {
    const std::string file =
        "taskdata" + std::to_string(s.关卡id) + " / Data/taskstate_" + std::to_string(s.关卡id);
    for (size_t i = 0; i < tasks.size(); ++i) {
        const ContentRules::Task& t = tasks[i];
        const std::string where = file + ": task " + std::to_string(i) + " (\"" + t.name + "\")";
        // Amounts are read as floats, so counts need this test: 3.0 is whole, 2.5 is not.
        const bool whole = t.amount == std::floor(t.amount);
        const auto type = static_cast<TaskType>(t.type);
        if (t.name.empty() || t.statement.empty())
            out.push_back(where + ": needs a name and a statement");
        // Emptiness is tested first because the last condition reads the first character. "7" and
        // "250" pass, while "1000", "1.5", "07" and "0" are refused.
        if (t.digits.empty() || t.digits.size() > 3 ||
            !std::all_of(t.digits.begin(), t.digits.end(),
                         [](char c) { return c >= '0' && c <= '9'; }) ||
            t.digits[0] == '0') {
            out.push_back(where + ": m_needmoneynum \"" + t.digits +
                          "\" must be one to three digits before the unit");
        }
        // The unit is a std::string, so the comparison with each table entry is by text and not by
        // pointer.
        if (std::find(std::begin(kUnits), std::end(kUnits), t.unit) == std::end(kUnits))
            out.push_back(where + ": 单位 \"" + t.unit +
                          "\" is not a unit (no, k, m, b, t, aa to ah)");
        // The type is a plain number from the file, so values outside the enum's cases are
        // expected here and end in the default branch.
        switch (type) {
            case TaskType::m_addWoker:
            case TaskType::m_addCustomer:
                if (!whole || t.amount < 1.0f)
                    out.push_back(where + ": 奖励数值 must be a whole number of 1 or more");
                break;
            case TaskType::m_addWokerSpeed:
            case TaskType::m_addDoctSpeed:
                if (t.amount != 1.0f)
                    out.push_back(
                        where +
                        ": 奖励数值 must be 1: a speed reward is one step whatever its amount");
                break;
            case TaskType::m_addSingleIncome:
            case TaskType::m_addTotalImcome:
                if (!whole || t.amount < 1.0f)
                    out.push_back(
                        where +
                        ": 奖励数值 must be a whole number, never 0: income is multiplied by it");
                break;
            default:
                out.push_back(where + ": 任务类型id " + std::to_string(t.type) +
                              " is no reward type (0 to 5)");
        }
        // The kind is looked at for these two rewards, which apply to one station kind. For the
        // other types its value is not checked.
        if (type == TaskType::m_addDoctSpeed || type == TaskType::m_addSingleIncome) {
            const auto kind = static_cast<WokerType>(t.kind);
            if (std::find(s.本关包含的设备.begin(), s.本关包含的设备.end(), kind) ==
                s.本关包含的设备.end()) {
                out.push_back(where + ": 涉及机械id " + std::to_string(t.kind) +
                              " is not a station kind of the level");
            }
        }
    }
}

// Adds up the amounts of one reward type for the capacity checks. Amounts below 1 are ignored and
// fractions are cut off, so 2.5 counts as 2; CheckTasks reports such amounts on its own.
int Sum(const std::vector<ContentRules::Task>& tasks, TaskType type) {
    int n = 0;
    for (const ContentRules::Task& t : tasks)
        if (t.type == int(type) && t.amount >= 1.0f) n += int(t.amount);
    return n;
}

void CheckRoom(const LevelScene& s, const std::vector<ContentRules::Task>& tasks,
               std::vector<std::string>& out) {
    // Two customers are let in before a reward, and the customer tasks add to that. Tasks worth 1
    // and 2 give a cap of 5, so the level needs five service pairs and five queue spots.
    const int cap = 2 + Sum(tasks, TaskType::m_addCustomer);
    if (int(s.m_pairPos.size()) < cap) {
        out.push_back(Name(s) + ": m_pairPos has " + std::to_string(s.m_pairPos.size()) +
                      " service pairs, but the customer tasks let " + std::to_string(cap) +
                      " customers in at once");
    }
    if (int(s.m_customerLinePos.size()) < cap) {
        out.push_back(Name(s) + ": m_customerLinePos has " +
                      std::to_string(s.m_customerLinePos.size()) + " queue spots, fewer than the " +
                      std::to_string(cap) + " customers the tasks let in at once");
    }
    // Counts the first worker, the workers that tasks bring and the worker boxes. With 2 from
    // tasks and 3 boxes the level needs 1 + 2 + 3 = 6 idle spots.
    int workers = 1 + Sum(tasks, TaskType::m_addWoker);
    for (const LevelScene::Box& b : s.m_allLocks) workers += b.m_isDoctor ? 1 : 0;
    if (int(s.m_doctorIdlePos.size()) < workers) {
        out.push_back(Name(s) + ": m_doctorIdlePos has " +
                      std::to_string(s.m_doctorIdlePos.size()) +
                      " idle spots, but the level can hold " + std::to_string(workers) +
                      " workers and worker boxes");
    }
}

// A place where a person may stand, with the text that names it in messages.
struct Spot {
    std::string what;
    eng::Vec3 at;
};

// Nobody overlaps at rest: the spots where people stand are apart from each other and outside
// every station, and the first worker does not appear on a spot where another one may rest.
void CheckSpacing(const LevelScene& s, std::vector<std::string>& out) {
    // The spots of all lists go into one vector, so that a queue spot is also compared with idle
    // spots, service spots and the rest, not just with its own list.
    std::vector<Spot> spots;
    for (size_t i = 0; i < s.m_customerLinePos.size(); ++i)
        spots.push_back({At("m_customerLinePos", i), s.m_customerLinePos[i]});
    for (size_t i = 0; i < s.m_doctorIdlePos.size(); ++i)
        spots.push_back({At("m_doctorIdlePos", i), s.m_doctorIdlePos[i]});
    for (size_t i = 0; i < s.m_pairPos.size(); ++i) {
        spots.push_back({At("m_pairPos", i) + "/m_cusPos", s.m_pairPos[i].m_cusPos});
        spots.push_back({At("m_pairPos", i) + "/m_wokerPos", s.m_pairPos[i].m_wokerPos});
    }
    if (s.m_firstwoker) spots.push_back({"m_firstwoker", s.m_firstwoker->position});
    std::vector<std::pair<std::string, eng::Vec3>> stations;
    for (size_t i = 0; i < s.m_allLocks.size(); ++i) {
        const LevelScene::Box& b = s.m_allLocks[i];
        if (b.m_isDoctor) {
            spots.push_back({At("m_allLocks", i), b.position});
        } else {
            stations.push_back({At("m_allLocks", i), b.position});
            // A station adds twice: its body to the stations, and the place where a worker serves
            // it to the spots.
            spots.push_back({At("m_allLocks", i) + " serving spot", Walkways::ServingSpot(b)});
        }
    }
    // Distance on the floor. Height is left out, so two spots above each other count as
    // overlapping.
    auto flat = [](eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); };
    for (size_t i = 0; i < spots.size(); ++i) {
        // Starting after i compares each pair once and keeps a spot from being compared with
        // itself.
        for (size_t j = i + 1; j < spots.size(); ++j) {
            if (flat(spots[i].at, spots[j].at) < kRestGap) {
                // std::to_string writes six decimals, "0.700000", and the cut leaves "0.7". A gap
                // that needs more digits would need a longer cut.
                out.push_back(Name(s) + ": " + spots[i].what + " and " + spots[j].what +
                              " are closer than " + std::to_string(kRestGap).substr(0, 3) +
                              ": two people would stand in each other");
            }
        }
        for (const auto& [what, at] : stations) {
            if (std::abs(spots[i].at.x - at.x) < kStationHalfX &&
                std::abs(spots[i].at.z - at.z) < kStationHalfZ &&
                spots[i].what.rfind(what, 0) != 0) {
                out.push_back(Name(s) + ": " + spots[i].what + " stands inside the station of " +
                              what);
            }
        }
    }
    for (size_t i = 0; i < stations.size(); ++i) {
        for (size_t j = i + 1; j < stations.size(); ++j) {
            const eng::Vec3 a = stations[i].second, b = stations[j].second;
            // Both distances must be small for a report. Stations 2.0 apart in x and 1.0 in z are
            // reported, while the same pair passes when it is 3.0 apart in x or 2.5 apart in z.
            if (std::abs(a.z - b.z) < kStationDepth &&
                std::abs(a.x - b.x) < kStationWidth + kAisle) {
                out.push_back(Name(s) + ": the stations of " + stations[i].first + " and " +
                              stations[j].first + " leave no way between them for a worker");
            }
        }
    }
}

}  // namespace

// Runs each check whatever the earlier ones found, so one call gives the whole list of problems.
// An empty result means that no rule was broken.
std::vector<std::string> ContentRules::CheckLevel(const LevelScene& scene,
                                                  const std::vector<Task>& tasks, int topGrade) {
    std::vector<std::string> out;
    CheckReveals(scene, topGrade, out);
    CheckThreshold(scene, topGrade, out);
    CheckTasks(scene, tasks, out);
    CheckRoom(scene, tasks, out);
    CheckSpacing(scene, out);
    for (const std::string& p : Walkways::PiecesInTheWay(scene))
        out.push_back(Name(scene) + ": " + p);
    // Equal limits are refused too, since they would leave the camera no room to pan.
    if (scene.m_limitmin >= scene.m_limitmax)
        out.push_back(Name(scene) + ": m_limitmin must be below m_limitmax");
    if (scene.m_cinecamera) {
        // The camera starts at the point it follows (z = -2 at level start) plus the rig's
        // offset; the pan limits are the camera's z, so the start must lie between them.
        const float start = kFollowedPointZ + scene.m_cinecamera->followOffset.z;
        // The limits themselves are allowed. With the followed point at -2 and an offset of -6 the
        // camera starts at -8, which fits limits of -12 to -4 but not of -6 to 0.
        if (start < scene.m_limitmin || start > scene.m_limitmax) {
            out.push_back(
                Name(scene) + ": m_limitmin and m_limitmax (" + std::to_string(scene.m_limitmin) +
                " to " + std::to_string(scene.m_limitmax) + ") leave out the camera's start at z " +
                std::to_string(start) + ": the limits are the camera's z");
        }
    }
    return out;
}

// Positions may differ between the two scenes, as a variant is a different layout. What must match
// is the length of the lists and the sort and kind at each index.
std::vector<std::string> ContentRules::CheckSameOrder(const LevelScene& level,
                                                      const LevelScene& variant) {
    std::vector<std::string> out;
    const std::string where = Name(variant) + " (variant of " + level.sceneName + "): ";
    // Comparing the vectors covers both length and order: the same kinds listed in another order
    // are reported.
    if (variant.本关包含的设备 != level.本关包含的设备)
        out.push_back(where + "本关包含的设备 must list the same kinds in the same order");
    if (variant.m_doctorIdlePos.size() != level.m_doctorIdlePos.size())
        out.push_back(
            where +
            "m_doctorIdlePos must have as many idle spots (granted boxes are saved by spot)");
    // The entries are compared only when the sizes agree, because the loop uses one index for both
    // lists.
    if (variant.m_allLocks.size() != level.m_allLocks.size()) {
        out.push_back(where + "m_allLocks has " + std::to_string(variant.m_allLocks.size()) +
                      " boxes, the level " + std::to_string(level.m_allLocks.size()));
    } else {
        for (size_t i = 0; i < level.m_allLocks.size(); ++i) {
            const auto& a = level.m_allLocks[i];
            const auto& b = variant.m_allLocks[i];
            if (a.m_isDoctor != b.m_isDoctor || a.m_objtype != b.m_objtype)
                out.push_back(where + At("m_allLocks", i) + " is a " + BoxWhat(b) +
                              " where the level has a " + BoxWhat(a));
        }
    }
    if (variant.m_unlockFisrt.size() != level.m_unlockFisrt.size()) {
        out.push_back(where + "m_unlockFisrt has " + std::to_string(variant.m_unlockFisrt.size()) +
                      " areas, the level " + std::to_string(level.m_unlockFisrt.size()));
    } else {
        for (size_t i = 0; i < level.m_unlockFisrt.size(); ++i) {
            const auto& a = level.m_unlockFisrt[i];
            const auto& b = variant.m_unlockFisrt[i];
            if (a.m_isWoker != b.m_isWoker || a.m_wokerType != b.m_wokerType)
                out.push_back(where + At("m_unlockFisrt", i) + " differs from the level's area");
        }
    }
    return out;
}

// Joins the two files of a level into one list of tasks. An AssetError does not leave this
// function: it becomes an entry in problems, and the tasks gathered until then are returned.
std::vector<ContentRules::Task> ContentRules::LoadTasks(const eng::Assets& assets, int levelId,
                                                        std::vector<std::string>& problems) {
    std::vector<Task> tasks;
    try {
        const eng::JsonAsset data = assets.LoadJson("taskdata" + std::to_string(levelId));
        eng::AssetReader d = data.Reader();
        const int count = d.Req<int>("m_tasknum");
        // A count of 0 is accepted only when the reader has no error. Otherwise a failed read
        // could pass for a level without tasks.
        if (count == 0 && d.Ok()) return tasks;  // a level without tasks needs no texts
        const eng::JsonAsset state = assets.LoadJson("Data/taskstate_" + std::to_string(levelId));
        eng::AssetReader st = state.Reader();
        eng::AssetReader list = d.Child("m_task");
        const auto statements = st.Req<std::vector<std::string>>("任务陈述");
        const auto amounts = st.Req<std::vector<float>>("奖励数值");
        const auto types = st.Req<std::vector<int>>("任务类型id");
        const auto kinds = st.Req<std::vector<int>>("涉及机械id");
        // A negative count becomes 0 before the cast, which would otherwise turn it into a huge
        // unsigned number.
        const size_t n = size_t(std::max(count, 0));
        // All five lists are measured before one is indexed. Longer lists are fine, and their
        // extra entries are ignored.
        if (list.Size() < n || statements.size() < n || amounts.size() < n || types.size() < n ||
            kinds.size() < n) {
            problems.push_back("taskdata" + std::to_string(levelId) + " / Data/taskstate_" +
                               std::to_string(levelId) +
                               ": every list needs an entry for each of the " + std::to_string(n) +
                               " tasks");
            return tasks;
        }
        for (size_t i = 0; i < n; ++i) {
            eng::AssetReader t = list.Index(i);
            // The values are assigned by position, so they must stay in the order of Task's
            // fields, with the type before the amount.
            tasks.push_back({t.Req<std::string>("m_taskName"), statements[i],
                             t.Req<std::string>("m_needmoneynum"), t.Req<std::string>("单位"),
                             types[i], amounts[i], kinds[i]});
        }
        // Raised after the loop, so errors that the readers have gathered are reported together
        // and the list built so far is kept.
        d.ThrowIfErrors();
        st.ThrowIfErrors();
    } catch (const eng::AssetError& e) {
        problems.push_back(e.what());
    }
    return tasks;
}

std::vector<std::string> ContentRules::CheckContent(const eng::Assets& assets) {
    std::vector<std::string> out;
    GamemanagerTunables gm;
    try {
        gm = GameConfig::Load(assets, "game").gamemanager;
    } catch (const eng::AssetError& e) {
        // Without the settings neither the number of levels nor their top grades are known, so the
        // check ends here.
        out.push_back(e.what());
        return out;
    }
    if (gm.m_customerPrefabs.size() < 2) {
        out.push_back(
            "game.json: m_customerPrefabs needs two templates or more: the last one never "
            "comes in");
    }
    // The highest id is included: a value of 6 checks level0 to level6, seven levels.
    for (int id = 0; id <= gm.最大关id; ++id) {
        const std::string name = "level" + std::to_string(id);
        // A level without an entry gets top grade 0, so no milestone counts and its station boxes
        // need areas to reveal them.
        const int top = id < int(gm.机器最高等级.size()) ? gm.机器最高等级[size_t(id)] : 0;
        // The try block is inside the loop so that a level that fails to load is reported and the
        // next ones are still checked.
        try {
            const LevelScene level = LevelScene::Load(assets, name, gm.最大关id);
            const std::vector<Task> tasks = LoadTasks(assets, id, out);
            for (std::string& p : CheckLevel(level, tasks, top)) out.push_back(std::move(p));
            // Any level with such a file is checked as having a variant. The variant shares the
            // level's tasks and top grade, so it must have room for the same customers and
            // workers.
            if (assets.Exists("scenes/" + name + "_.json")) {
                const LevelScene variant = LevelScene::Load(assets, name + "_", gm.最大关id);
                for (std::string& p : CheckLevel(variant, tasks, top)) out.push_back(std::move(p));
                for (std::string& p : CheckSameOrder(level, variant)) out.push_back(std::move(p));
            }
        } catch (const eng::AssetError& e) {
            out.push_back(e.what());
        }
    }
    return out;
}
