/*
 * Turns a level scene's JSON into a LevelScene, or throws with the problems collected along the
 * way. Load fetches the asset and hands it to Read, which fills the level values, then the room
 * pieces and the light, and finally compares the level's spots with the room. Each JSON object is
 * read through a Fields wrapper that remembers the names asked for, so leftover names can be
 * reported as mistakes. A failed check records its problem and reading goes on with a fallback
 * value, which is harmless because Read returns the scene only after ThrowIfErrors has passed.
 */
#include "game/level/LevelScene.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonAsset.h"
#include "engine/graphics/Primitive.h"
#include "game/core/ContentLimits.h"
#include "game/core/KindNames.h"

// Reading a level scene's file: every field checked and every problem reported at once. The
// building of a scene that read cleanly is in LevelSceneBuild.cpp.
namespace {

// Field reading with a record of the names read, so that unknown fields can be reported.
class Fields {
public:
    explicit Fields(eng::AssetReader reader) : r_(std::move(reader)) {}

    template <class T>
    T Opt(std::string_view name, T fallback) {
        known_.insert(std::string(name));
        return r_.Opt<T>(name, std::move(fallback));
    }
    template <class T>
    T Req(std::string_view name) {
        known_.insert(std::string(name));
        return r_.Req<T>(name);
    }
    // Asking whether a field exists also makes it known. ReadLevel relies on this for 升级花费增长率,
    // which gets its own message and no second one as an unknown field.
    bool Has(std::string_view name) {
        known_.insert(std::string(name));
        return r_.Has(name);
    }
    // Only the child's own name becomes known here; the fields inside it need a Fields of their
    // own to be checked for unknown names.
    eng::AssetReader Child(std::string_view name) {
        known_.insert(std::string(name));
        return r_.Child(name);
    }
    void Fail(std::string_view name, std::string_view problem) { r_.Fail(name, problem); }
    eng::AssetReader& reader() { return r_; }
    // Call this after the last read of the object, because a field asked for later would already
    // have been reported as unknown.
    void ReportUnknown() {
        for (const std::string& key : r_.Keys()) {
            if (!known_.count(key)) r_.Fail(key, "unknown field");
        }
    }

private:
    eng::AssetReader r_;
    std::set<std::string> known_;
};

// Signs, spaces, decimal points and exponents all fail, so "-5", "1.5" and "1e6" are refused, as
// is an empty text.
bool IsDecimalDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Prices stay as text because they may be longer than any built-in integer can hold. A bad entry
// is reported but kept, so later messages about the same list still give the index used in the
// file.
std::vector<std::string> PriceTexts(Fields& f, const char* name) {
    std::vector<std::string> texts = f.Req<std::vector<std::string>>(name);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!IsDecimalDigits(texts[i])) {
            f.Fail(std::string(name) + "/" + std::to_string(i),
                   "a price must be decimal digits, got \"" + texts[i] + "\"");
        }
    }
    return texts;
}

// Returns m_wt1 whenever no usable kind was given, so the caller can carry on. For an absent
// optional field that is the silent default; in the other cases a problem has been recorded as
// well.
WokerType StationKind(Fields& f, std::string_view name, bool required) {
    if (!f.Has(name)) {
        if (required) f.Req<std::string>(name);  // records "missing"
        return WokerType::m_wt1;
    }
    const std::string text = f.Req<std::string>(name);
    const std::optional<WokerType> kind = WokerTypeFromName(text);
    // m_null has a name that converts, but it is no station, so it is refused along with unknown
    // names.
    if (!kind || *kind == WokerType::m_null) {
        f.Fail(name, "no station kind \"" + text + "\" (m_wt1 to m_wt15)");
        return WokerType::m_wt1;
    }
    return *kind;
}

// Sane limits on the level's values: nothing negative that must not be, nothing far away,
// no list long enough to flood the save with keys.
void CheckLimits(eng::AssetReader& r, const LevelScene& s) {
    using L = ContentLimits;
    L::Range(r, "m_maxCusNum", s.m_maxCusNum, 0, L::kMostCustomers);
    L::Range(r, "单设备最大数量", s.单设备最大数量, 0, int(L::kMostPerLevel));
    L::Range(r, "m_machineMaxGrade", s.m_machineMaxGrade, 1, L::kLargestGrade);
    L::Range(r, "单体等级收益涨幅", s.单体等级收益涨幅, 0.0, 100.0);
    // Each limit is bounded by the other, so a swapped pair is reported at both fields: with a
    // minimum of 5 and a maximum of 3, the 5 exceeds 3 and the 3 is below 5.
    L::Range(r, "m_limitmin", s.m_limitmin, -L::kFarthest, s.m_limitmax);
    L::Range(r, "m_limitmax", s.m_limitmax, s.m_limitmin, L::kFarthest);
    for (size_t i = 0; i < s.初始治理所需时间.size(); ++i) {
        L::Positive(r, "初始治理所需时间/" + std::to_string(i), s.初始治理所需时间[i],
                    L::kLongestTime);
    }
    // The table holds references into s, so the three price lists share one length check without
    // being copied.
    const struct {
        const char* name;
        const std::vector<std::string>& prices;
    } prices[] = {
        {"解锁金额", s.解锁金额}, {"初始售价", s.初始售价}, {"初始升级花费", s.初始升级花费}};
    for (const auto& p : prices) {
        for (size_t i = 0; i < p.prices.size(); ++i) {
            // Length is checked apart from the digit test in PriceTexts, so a text that is both
            // too long and not numeric is reported for each.
            if (p.prices[i].size() > 100) {
                r.Fail(std::string(p.name) + "/" + std::to_string(i),
                       "has " + std::to_string(p.prices[i].size()) +
                           " characters; a price has at most 100 digits");
            }
        }
    }
    L::Position(r, "position", s.position);
    L::Position(r, "m_cusInitPos", s.m_cusInitPos);
    L::Position(r, "m_cusEndpos", s.m_cusEndpos);
    // Checks a list's length and then every position in it, naming the entry by its index, as in
    // "m_doctorIdlePos/2".
    auto spots = [&](const char* name, const std::vector<eng::Vec3>& list) {
        L::Count(r, name, list.size(), L::kMostPerLevel);
        for (size_t i = 0; i < list.size(); ++i)
            L::Position(r, std::string(name) + "/" + std::to_string(i), list[i]);
    };
    spots("m_customerLinePos", s.m_customerLinePos);
    spots("m_doctorIdlePos", s.m_doctorIdlePos);
    L::Count(r, "m_pairPos", s.m_pairPos.size(), L::kMostPerLevel);
    for (size_t i = 0; i < s.m_pairPos.size(); ++i) {
        L::Position(r, "m_pairPos/" + std::to_string(i) + "/m_cusPos", s.m_pairPos[i].m_cusPos);
        L::Position(r, "m_pairPos/" + std::to_string(i) + "/m_wokerPos", s.m_pairPos[i].m_wokerPos);
    }
    if (s.m_firstwoker) L::Position(r, "m_firstwoker/position", s.m_firstwoker->position);
    L::Count(r, "m_allLocks", s.m_allLocks.size(), L::kMostPerLevel);
    for (size_t i = 0; i < s.m_allLocks.size(); ++i)
        L::Position(r, "m_allLocks/" + std::to_string(i) + "/position", s.m_allLocks[i].position);
    L::Count(r, "m_unlockFisrt", s.m_unlockFisrt.size(), L::kMostPerLevel);
    for (size_t i = 0; i < s.m_unlockFisrt.size(); ++i) {
        L::Position(r, "m_unlockFisrt/" + std::to_string(i) + "/position",
                    s.m_unlockFisrt[i].position);
    }
}

// Formats a number for messages. std::to_string gives six decimals, so 12.5 arrives as "12.500000"
// and leaves as "12.5". For 100 the search stops at the point, leaving "100.", and dropping the
// point gives "100" with its own zeros intact.
std::string Metres(float v) {
    std::string text = std::to_string(v);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// Whether p lies inside the footprint of a room piece (a box turned by its yaw).
bool InsideFootprint(const LevelScene::Prop& prop, const eng::Vec3& p) {
    // Only the yaw counts; a tilt about x or z does not change the footprint. At a yaw of 90
    // degrees a point 2 m along +z from the centre gets lx = -2 and lz = 0, so a wall with scale x
    // 6 and z 1 contains it, though unturned it would not.
    const float yaw = glm::radians(prop.euler.y);
    const float dx = p.x - prop.position.x, dz = p.z - prop.position.z;
    // Into the piece's own axes: the inverse of the turn about +y.
    const float lx = dx * std::cos(yaw) - dz * std::sin(yaw);
    const float lz = dx * std::sin(yaw) + dz * std::cos(yaw);
    // The comparison is strict, so a point exactly on the edge is outside. The absolute values let
    // a negative, mirroring scale cover the same area as a positive one.
    return std::fabs(lx) < std::fabs(prop.scale.x) * 0.5f &&
           std::fabs(lz) < std::fabs(prop.scale.z) * 0.5f;
}

// The room pieces: none so large, nor so finely tiled, nor a floor so wide that building the
// level would take minutes and gigabytes, and every spot where someone stands or walks to lies
// on the walkable floor, outside every obstacle (a spot off it is never reached, and the people
// sent there wait forever). Without floor pieces there is no walkable mesh and nothing to check.
void CheckRoom(eng::AssetReader& root, const LevelScene& s) {
    using L = ContentLimits;
    long tiles = 0;
    bool anyFloor = false;
    glm::vec2 lo(0.0f), hi(0.0f);
    for (size_t i = 0; i < s.objects.size(); ++i) {
        const LevelScene::Prop& p = s.objects[i];
        const std::string at = "objects/" + std::to_string(i);
        for (int axis = 0; axis < 3; ++axis) {
            // The finite test is needed beside the size test, because a NaN compares false with
            // any limit and would pass. One bad axis is enough to report the piece, hence the
            // break below.
            if (!std::isfinite(p.scale[axis]) || std::fabs(p.scale[axis]) > L::kLargestProp) {
                root.Fail(at + "/scale", "\"" + p.name + "\" is " + Metres(p.scale[axis]) +
                                             " m long; a piece is at most " +
                                             Metres(L::kLargestProp) + " m on every axis");
                break;
            }
        }
        if (p.tileSize > 0.0f) {
            // Whole tiles are counted along each side, with at least one per side: a 10 by 4.5
            // piece with a tileSize of 2 has 5 x 2 = 10 tiles, and a 1 by 1 piece still has one.
            // The count is worked out in double and capped at 1e9 per piece, so that an absurd
            // product is never converted to long.
            const double nx = std::max(1.0, std::floor(double(std::fabs(p.scale.x)) / p.tileSize));
            const double nz = std::max(1.0, std::floor(double(std::fabs(p.scale.z)) / p.tileSize));
            tiles += long(std::min(nx * nz, 1e9));
        }
        if (p.walk == LevelScene::Walk::Floor) {
            // The second component of these vectors holds z, not y. Together lo and hi become one
            // rectangle around all floor pieces, and that rectangle is what the spots are tested
            // against.
            const glm::vec2 a(p.position.x - std::fabs(p.scale.x) * 0.5f,
                              p.position.z - std::fabs(p.scale.z) * 0.5f);
            const glm::vec2 b(p.position.x + std::fabs(p.scale.x) * 0.5f,
                              p.position.z + std::fabs(p.scale.z) * 0.5f);
            // The first floor piece replaces the initial zeros. Merging with them would pull the
            // origin in, so that a floor from x = 5 to 9 would seem to start at 0.
            lo = anyFloor ? glm::min(lo, a) : a;
            hi = anyFloor ? glm::max(hi, b) : b;
            anyFloor = true;
        }
    }
    if (tiles > L::kMostTiles) {
        root.Fail("objects", "the tileSize of the pieces lays " + std::to_string(tiles) +
                                 " floor tiles; a level has at most " +
                                 std::to_string(L::kMostTiles));
    }
    // The remaining checks compare spots with floor bounds, so they run only when no problem has
    // been recorded so far. Otherwise one bad scale or position could set off a string of
    // misleading messages.
    if (!anyFloor || !root.Ok()) return;
    const glm::vec2 size = hi - lo;
    // Both tests are needed: the side limit catches a long narrow floor of small area, and the
    // area limit a floor whose sides are each allowed but too large together.
    if (size.x > L::kLongestFloor || size.y > L::kLongestFloor ||
        size.x * size.y > L::kLargestFloorArea) {
        root.Fail("objects", "the floor pieces span " + Metres(size.x) + " x " + Metres(size.y) +
                                 " m; the walkable floor is at most " + Metres(L::kLongestFloor) +
                                 " m a side and " + Metres(L::kLargestFloorArea) + " m2");
        return;
    }
    // Reports at most one problem per spot: first being off the floor, then the first obstacle
    // that contains it. Height is ignored. The path gets "JustLevel/" in front because the problem
    // is recorded at the root, while the spots were read from that child.
    auto onFloor = [&](const std::string& field, const eng::Vec3& p) {
        const bool inside = p.x > lo.x && p.x < hi.x && p.z > lo.y && p.z < hi.y;
        if (!inside) {
            root.Fail("JustLevel/" + field, "(" + Metres(p.x) + ", " + Metres(p.z) +
                                                ") lies off the walkable floor (x " + Metres(lo.x) +
                                                " to " + Metres(hi.x) + ", z " + Metres(lo.y) +
                                                " to " + Metres(hi.y) + ")");
            return;
        }
        for (size_t i = 0; i < s.objects.size(); ++i) {
            const LevelScene::Prop& o = s.objects[i];
            if (o.walk == LevelScene::Walk::Obstacle && InsideFootprint(o, p)) {
                root.Fail("JustLevel/" + field, "(" + Metres(p.x) + ", " + Metres(p.z) +
                                                    ") lies inside the obstacle objects/" +
                                                    std::to_string(i) + " (\"" + o.name + "\")");
                return;
            }
        }
    };
    for (size_t i = 0; i < s.m_doctorIdlePos.size(); ++i)
        onFloor("m_doctorIdlePos/" + std::to_string(i), s.m_doctorIdlePos[i]);
    for (size_t i = 0; i < s.m_customerLinePos.size(); ++i)
        onFloor("m_customerLinePos/" + std::to_string(i), s.m_customerLinePos[i]);
    for (size_t i = 0; i < s.m_pairPos.size(); ++i) {
        onFloor("m_pairPos/" + std::to_string(i) + "/m_cusPos", s.m_pairPos[i].m_cusPos);
        onFloor("m_pairPos/" + std::to_string(i) + "/m_wokerPos", s.m_pairPos[i].m_wokerPos);
    }
    if (s.m_firstwoker) onFloor("m_firstwoker/position", s.m_firstwoker->position);
}

// Reads the first worker's box as well as each entry of m_allLocks. Only the position is required,
// and a box without m_objtype gets kind m_wt1.
LevelScene::Box ReadBox(eng::AssetReader reader) {
    Fields f(std::move(reader));
    LevelScene::Box box;
    box.position = f.Req<eng::Vec3>("position");
    box.m_isDoctor = f.Opt<bool>("m_isDoctor", false);
    box.首个工人 = f.Opt<bool>("首个工人", false);
    box.m_objtype = StationKind(f, "m_objtype", false);
    const std::string dir = f.Opt<std::string>("m_dir", "up");
    if (auto d = MachineDirFromName(dir)) {
        box.m_dir = *d;
    } else {
        f.Fail("m_dir", "no facing \"" + dir + "\" (up, down, right or left)");
    }
    f.ReportUnknown();
    return box;
}

// Only the name is required. Colours fall back to the values the Prop was constructed with, so
// those defaults are set in the struct alone.
LevelScene::Prop ReadProp(eng::AssetReader reader) {
    Fields f(std::move(reader));
    LevelScene::Prop prop;
    prop.name = f.Req<std::string>("name");
    prop.position = f.Opt<eng::Vec3>("position", eng::Vec3(0.0f));
    prop.euler = f.Opt<eng::Vec3>("euler", eng::Vec3(0.0f));
    prop.scale = f.Opt<eng::Vec3>("scale", eng::Vec3(1.0f));
    prop.mesh = f.Opt<std::string>("mesh", "");
    // The converted primitive is not used further; the conversion serves to prove that the name is
    // known, and the scene keeps the name itself. An empty name is allowed.
    eng::Primitive primitive;
    if (!prop.mesh.empty() && !eng::PrimitiveFromName(prop.mesh, primitive)) {
        f.Fail("mesh", "no mesh \"" + prop.mesh +
                           "\" (box, roundedbox, cylinder, sphere, capsule, cone, plane)");
    }
    prop.color = f.Opt<eng::Color>("color", prop.color);
    prop.tileSize = f.Opt<float>("tileSize", 0.0f);
    prop.tileColor = f.Opt<eng::Color>("tileColor", prop.tileColor);
    // Zero means no tiles, so it passes, while -1 and 0.1 are both refused. The lower bound also
    // limits how many tiles one piece can ask for.
    if (prop.tileSize < 0.0f || (prop.tileSize > 0.0f && prop.tileSize < 0.25f)) {
        f.Fail("tileSize", "a tile is at least 0.25 wide (0 for none)");
    }
    const std::string walk = f.Opt<std::string>("walk", "none");
    if (walk == "floor") {
        prop.walk = LevelScene::Walk::Floor;
    } else if (walk == "obstacle") {
        prop.walk = LevelScene::Walk::Obstacle;
    } else if (walk != "none") {
        f.Fail("walk", "must be \"floor\", \"obstacle\" or \"none\", got \"" + walk + "\"");
    }
    f.ReportUnknown();
    return prop;
}

eng::Light ReadLight(eng::AssetReader reader) {
    Fields f(std::move(reader));
    eng::Light light;
    light.direction = f.Opt<eng::Vec3>("direction", light.direction);
    // The length test catches a vector too short to give a direction: (0, -0.0005, 0) points down
    // but is still refused.
    if (glm::length(light.direction) < 1e-3f || light.direction.y >= 0.0f)
        f.Fail("direction", "the sun shines down: y below 0");
    light.color = f.Opt<eng::Color>("color", light.color);
    light.intensity = f.Opt<float>("intensity", light.intensity);
    // The range is written as a negated "inside" test so that NaN fails too; testing for below 0
    // or above 2 would let it through.
    if (!(light.intensity >= 0.0f && light.intensity <= 2.0f)) f.Fail("intensity", "from 0 to 2");
    light.skyAmbient = f.Opt<eng::Color>("sky", light.skyAmbient);
    light.groundAmbient = f.Opt<eng::Color>("ground", light.groundAmbient);
    light.shadowStrength = f.Opt<float>("shadowStrength", light.shadowStrength);
    if (!(light.shadowStrength >= 0.0f && light.shadowStrength <= 1.0f))
        f.Fail("shadowStrength", "from 0 to 1");
    light.background = f.Opt<eng::Color>("background", light.background);
    f.ReportUnknown();
    return light;
}

bool Listed(const std::vector<WokerType>& kinds, WokerType kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The order of reading matters: 本关包含的设备 must be filled before the boxes and areas, whose kinds are
// looked up in it, and CheckLimits and ReportUnknown come last because they need every field read.
// Many checks first ask Has, so that a missing required field is reported once as missing and not
// again as empty or too short.
void ReadLevel(Fields& f, LevelScene& s, int maxLevelId) {
    s.关卡id = f.Req<int>("关卡id");
    if (s.关卡id < 0 || s.关卡id > maxLevelId) {
        f.Fail("关卡id", "must be a level id from 0 to " + std::to_string(maxLevelId) + ", got " +
                             std::to_string(s.关卡id));
    }
    // The number in the scene's name must agree with the field: "level4_" with id 5 is refused. A
    // name that LevelIdOf does not recognise sets no such condition.
    if (const auto named = LevelScene::LevelIdOf(s.sceneName);
        named && *named != s.关卡id && f.Has("关卡id")) {
        f.Fail("关卡id", "is " + std::to_string(s.关卡id) + " but the scene \"" + s.sceneName +
                             "\" is level " + std::to_string(*named));
    }
    s.m_limitmin = f.Opt<float>("m_limitmin", s.m_limitmin);
    s.m_limitmax = f.Opt<float>("m_limitmax", s.m_limitmax);
    s.m_maxCusNum = f.Opt<int>("m_maxCusNum", s.m_maxCusNum);
    s.单设备最大数量 = f.Opt<int>("单设备最大数量", s.单设备最大数量);
    s.m_machineMaxGrade = f.Opt<int>("m_machineMaxGrade", s.m_machineMaxGrade);
    s.单体等级收益涨幅 = f.Opt<float>("单体等级收益涨幅", s.单体等级收益涨幅);
    if (f.Has("升级花费增长率"))
        f.Fail("升级花费增长率", "has no effect: the level id fixes the upgrade cost growth");

    s.解锁金额 = PriceTexts(f, "解锁金额");
    s.初始售价 = PriceTexts(f, "初始售价");
    s.初始升级花费 = PriceTexts(f, "初始升级花费");
    s.初始治理所需时间 = f.Req<std::vector<float>>("初始治理所需时间");
    if (f.Has("解锁金额") && s.解锁金额.empty())
        f.Fail("解锁金额", "needs element 0, the base unlock price");
    if (f.Has("初始售价") && s.初始售价.empty())
        f.Fail("初始售价", "needs element 0, the base income per crop");

    const std::vector<std::string> kindNames = f.Req<std::vector<std::string>>("本关包含的设备");
    for (size_t i = 0; i < kindNames.size(); ++i) {
        const std::optional<WokerType> kind = WokerTypeFromName(kindNames[i]);
        const std::string field = "本关包含的设备/" + std::to_string(i);
        // Unknown and repeated names are reported and left out, so the stored list holds distinct,
        // valid kinds.
        if (!kind || *kind == WokerType::m_null) {
            f.Fail(field, "no station kind \"" + kindNames[i] + "\" (m_wt1 to m_wt15)");
        } else if (Listed(s.本关包含的设备, *kind)) {
            f.Fail(field, "kind \"" + kindNames[i] + "\" is listed twice");
        } else {
            s.本关包含的设备.push_back(*kind);
        }
    }
    if (f.Has("本关包含的设备") && kindNames.empty())
        f.Fail("本关包含的设备", "needs at least one station kind");
    // Counts the names as written, including rejected ones, so three names with one misspelt still
    // call for three costs and three times. An empty list counts as one.
    const size_t kinds = std::max<size_t>(kindNames.size(), 1);
    if (f.Has("初始升级花费") && s.初始升级花费.size() < kinds) {
        f.Fail("初始升级花费", "needs an entry for each of the " + std::to_string(kinds) +
                                   " kinds, got " + std::to_string(s.初始升级花费.size()));
    }
    if (f.Has("初始治理所需时间") && s.初始治理所需时间.size() < kinds) {
        f.Fail("初始治理所需时间", "needs an entry for each of the " + std::to_string(kinds) +
                                       " kinds, got " + std::to_string(s.初始治理所需时间.size()));
    }

    s.position = f.Opt<eng::Vec3>("position", eng::Vec3(0.0f));
    s.m_cusInitPos = f.Req<eng::Vec3>("m_cusInitPos");
    s.m_cusEndpos = f.Req<eng::Vec3>("m_cusEndpos");
    s.m_customerLinePos = f.Opt<std::vector<eng::Vec3>>("m_customerLinePos", {});
    s.m_doctorIdlePos = f.Req<std::vector<eng::Vec3>>("m_doctorIdlePos");
    if (f.Has("m_doctorIdlePos") && s.m_doctorIdlePos.empty()) {
        f.Fail("m_doctorIdlePos", "needs at least one idle spot for the first worker");
    }

    eng::AssetReader pairs = f.Child("m_pairPos");
    for (size_t i = 0; i < pairs.Size(); ++i) {
        Fields p(pairs.Index(i));
        // The braces fix the order of evaluation, so m_cusPos is read, and any problem with it
        // recorded, before m_wokerPos.
        s.m_pairPos.push_back({p.Req<eng::Vec3>("m_cusPos"), p.Req<eng::Vec3>("m_wokerPos")});
        p.ReportUnknown();
    }
    if (f.Has("m_firstwoker")) s.m_firstwoker = ReadBox(f.Child("m_firstwoker"));
    if (f.Has("m_allLocks")) {
        eng::AssetReader boxes = f.Child("m_allLocks");
        for (size_t i = 0; i < boxes.Size(); ++i) s.m_allLocks.push_back(ReadBox(boxes.Index(i)));
        for (size_t i = 0; i < s.m_allLocks.size(); ++i) {
            const LevelScene::Box& box = s.m_allLocks[i];
            // The kind matters only for boxes without m_isDoctor, so the others are exempt. When
            // no valid kind was listed, the test is skipped, since every box would fail for the
            // same cause.
            if (!box.m_isDoctor && !s.本关包含的设备.empty() &&
                !Listed(s.本关包含的设备, box.m_objtype)) {
                f.Fail("m_allLocks/" + std::to_string(i) + "/m_objtype",
                       "kind \"" + WokerTypeName(box.m_objtype) + "\" is not in 本关包含的设备");
            }
        }
    }
    if (f.Has("m_unlockFisrt")) {
        eng::AssetReader areas = f.Child("m_unlockFisrt");
        for (size_t i = 0; i < areas.Size(); ++i) {
            Fields a(areas.Index(i));
            LevelScene::Area area;
            area.position = a.Req<eng::Vec3>("position");
            area.m_isWoker = a.Opt<bool>("m_isWoker", false);
            area.解锁UI会被挡 = a.Opt<bool>("解锁UI会被挡", false);
            area.m_wokerType = StationKind(a, "m_wokerType", true);
            if (!s.本关包含的设备.empty() && !Listed(s.本关包含的设备, area.m_wokerType)) {
                a.Fail("m_wokerType",
                       "kind \"" + WokerTypeName(area.m_wokerType) + "\" is not in 本关包含的设备");
            }
            a.ReportUnknown();
            s.m_unlockFisrt.push_back(area);
        }
    }
    if (f.Has("m_cinecamera")) {
        Fields c(f.Child("m_cinecamera"));
        LevelScene::Rig rig;
        rig.position = c.Opt<eng::Vec3>("position", rig.position);
        rig.euler = c.Opt<eng::Vec3>("euler", rig.euler);
        rig.followOffset = c.Opt<eng::Vec3>("followOffset", rig.followOffset);
        // The speed stays unset when the field is absent, so that "not given" can be told apart
        // from any real speed.
        if (c.Has("m_movespeed")) {
            rig.m_movespeed = c.Opt<float>("m_movespeed", 20.0f);
            ContentLimits::Positive(c.reader(), "m_movespeed", *rig.m_movespeed, 1000.0f);
        }
        c.ReportUnknown();
        s.m_cinecamera = rig;
    }
    CheckLimits(f.reader(), s);
    f.ReportUnknown();
}

}  // namespace

// Accepts "level", then one to six digits, then at most one underscore: "level12" gives 12 and
// "level007" gives 7, while "level", "level_" and "level4__" give nothing.
std::optional<int> LevelScene::LevelIdOf(const std::string& sceneName) {
    if (sceneName.rfind("level", 0) != 0) return std::nullopt;
    std::string digits = sceneName.substr(5);
    if (!digits.empty() && digits.back() == '_') digits.pop_back();
    // The digit and length tests make the conversion below unable to throw, as six digits reach
    // 999999 at most.
    if (digits.empty() || digits.size() > 6 || !IsDecimalDigits(digits)) return std::nullopt;
    return std::stoi(digits);
}

LevelScene LevelScene::Load(const eng::Assets& assets, const std::string& sceneName,
                            int maxLevelId) {
    const eng::JsonAsset asset = assets.LoadJson("scenes/" + sceneName);
    return Read(asset, sceneName, maxLevelId);
}

LevelScene LevelScene::Read(const eng::JsonAsset& asset, const std::string& sceneName,
                            int maxLevelId) {
    LevelScene s;
    s.sceneName = sceneName;
    eng::AssetReader root = asset.Reader();
    Fields top(root);
    Fields level(top.Child("JustLevel"));
    ReadLevel(level, s, maxLevelId);
    if (top.Has("objects")) {
        eng::AssetReader objects = top.Child("objects");
        ContentLimits::Count(top.reader(), "objects", objects.Size(), ContentLimits::kMostProps);
        // An overlong list is reported by Count, and the bound here stops reading at the limit, so
        // the work and the number of messages stay bounded.
        for (size_t i = 0; i < objects.Size() && i < ContentLimits::kMostProps; ++i) {
            s.objects.push_back(ReadProp(objects.Index(i)));
            ContentLimits::Position(objects, std::to_string(i) + "/position",
                                    s.objects.back().position);
        }
    }
    if (top.Has("light")) s.light = ReadLight(top.Child("light"));
    top.ReportUnknown();
    // This comes after both the level and the pieces are read because it compares the two, and
    // before ThrowIfErrors so that its findings join the same report.
    CheckRoom(root, s);
    root.ThrowIfErrors();
    return s;
}
