#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/Light.h"
#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"
#include "game/core/MachineDir.h"
#include "game/core/WokerType.h"

namespace eng {
class Assets;
class World;
class JsonAsset;
}  // namespace eng

// One level scene as its file (content/scenes/NAME.json) describes it: the level object
// "JustLevel" with its numbers, markers, unlock areas and boxes, spawn and exit points and
// camera limits, plus plain scene objects (floor, walls). Reading checks everything and
// reports every problem at once, naming the file and the field; only a scene that reads
// cleanly is built.
class LevelScene {
public:
    struct Box {
        eng::Vec3 position{0.0f};
        bool m_isDoctor = false;
        bool 首个工人 = false;
        WokerType m_objtype = WokerType::m_wt1;
        MachineDir m_dir = MachineDir::up;
    };
    struct Area {
        eng::Vec3 position{0.0f};
        bool m_isWoker = false;
        bool 解锁UI会被挡 = false;
        WokerType m_wokerType = WokerType::m_wt1;
    };
    struct Pair {
        eng::Vec3 m_cusPos{0.0f};
        eng::Vec3 m_wokerPos{0.0f};
    };
    // A piece of the room: floor, wall or decoration. Its scale is its size; with a mesh it is
    // drawn, and the floor and obstacles shape where people can walk.
    enum class Walk { None, Floor, Obstacle };
    struct Prop {
        std::string name;
        eng::Vec3 position{0.0f};
        eng::Vec3 euler{0.0f};
        eng::Vec3 scale{1.0f};
        std::string mesh;  // empty: an invisible node
        eng::Color color{1.0f, 1.0f, 1.0f, 1.0f};
        Walk walk = Walk::None;
        float tileSize = 0.0f;  // > 0: a checkerboard of tiles in tileColor on the top face
        eng::Color tileColor{1.0f, 1.0f, 1.0f, 1.0f};
    };

    std::string sceneName;
    int 关卡id = 0;
    float m_limitmin = -10.0f;
    float m_limitmax = 10.0f;
    int m_maxCusNum = 2;
    int 单设备最大数量 = 0;
    int m_machineMaxGrade = 25;
    float 单体等级收益涨幅 = 0.08f;
    std::vector<std::string> 解锁金额;
    std::vector<std::string> 初始售价;
    std::vector<std::string> 初始升级花费;
    std::vector<float> 初始治理所需时间;
    std::vector<WokerType> 本关包含的设备;
    eng::Vec3 position{0.0f};
    eng::Vec3 m_cusInitPos{0.0f};
    eng::Vec3 m_cusEndpos{0.0f};
    std::vector<eng::Vec3> m_customerLinePos;
    std::vector<eng::Vec3> m_doctorIdlePos;
    std::vector<Pair> m_pairPos;
    std::optional<Box> m_firstwoker;
    std::vector<Box> m_allLocks;
    std::vector<Area> m_unlockFisrt;
    // The level's follow-camera rig; it takes over the targets of the game's rig at start.
    struct Rig {
        eng::Vec3 position{0.0f};
        eng::Vec3 euler{0.0f};
        eng::Vec3 followOffset{0.0f};
        std::optional<float> m_movespeed;  // the pan's speed while this rig frames the level
    };
    std::optional<Rig> m_cinecamera;
    std::vector<Prop> objects;
    // The clinic's sun, ambient light and sky ("light"); a scene without one has the engine's.
    std::optional<eng::Light> light;

    // Reads content/scenes/<sceneName>.json. maxLevelId bounds 关卡id. Throws eng::AssetError.
    static LevelScene Load(const eng::Assets& assets, const std::string& sceneName, int maxLevelId);
    static LevelScene Read(const eng::JsonAsset& asset, const std::string& sceneName,
                           int maxLevelId);

    // The level id a scene name stands for ("level4_" -> 4), if it is a level scene name.
    static std::optional<int> LevelIdOf(const std::string& sceneName);

    // Makes the scene's objects in the world.
    void Build(eng::World& world) const;
};
