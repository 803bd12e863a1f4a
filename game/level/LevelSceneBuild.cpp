// Building a level scene that was read: the level object with its markers, boxes and areas,
// the level's camera rig and light, the room pieces and the walkable floor they make.

#include <algorithm>

#include "engine/camera/FollowRig.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/World.h"
#include "game/core/Linepos.h"
#include "game/core/PairPos.h"
#include "game/level/LevelData.h"
#include "game/level/LevelScene.h"
#include "game/level/UnlockBox.h"
#include "game/level/UnlockFirst.h"

namespace {

// Makes the bare object that the markers and the template fallback share; the caller adds the
// components it needs.
eng::GameObject* Node(eng::World& world, const std::string& name, eng::Transform* parent,
                      const eng::Vec3& position) {
    eng::GameObject* go = world.CreateObject(name, parent);
    go->transform.SetPosition(position);
    return go;
}

// Every other tile of a checkerboard on the piece's top face; the piece's own colour shows
// between them. Tiles of one colour are drawn together, so their number costs no draw calls.
void LayTiles(eng::GameObject* go, const LevelScene::Prop& prop) {
    // The count is rounded down and the tiles stretch to fill the piece: a width of 10 with tiles
    // of 3 gives 3 tiles of a third each. A piece smaller than one tile still gets one. PlaceProp
    // calls this only with a tileSize above zero, which keeps the division valid.
    const int nx = std::max(1, int(prop.scale.x / prop.tileSize));
    const int nz = std::max(1, int(prop.scale.z / prop.tileSize));
    const eng::Material material = eng::Material::Of(prop.tileColor, 0.05f);
    // Offsets are in the piece's own scaled space, where the top face is at 0.5, so a world height
    // is divided by scale.y: on a piece 0.2 high, 0.02 becomes 0.1 and the tile sits at 0.6. The
    // lower limit keeps a flat piece from dividing by zero.
    const float topY = 0.5f + 0.02f / std::max(prop.scale.y, 1e-3f);
    for (int ix = 0; ix < nx; ++ix) {
        for (int iz = 0; iz < nz; ++iz) {
            // Cells with an odd index sum stay bare, so a 3 by 3 top gets 5 tiles.
            if ((ix + iz) % 2) continue;
            auto* tile = go->AddComponent<eng::MeshRenderer>(eng::Primitive::Box, material);
            // Cell centres run evenly about the piece's middle: with 4 cells they are at -0.375,
            // -0.125, 0.125 and 0.375. The size of 0.96 of a cell leaves a thin gap between
            // neighbours.
            tile->offset = {(ix + 0.5f) / nx - 0.5f, topY, (iz + 0.5f) / nz - 0.5f};
            tile->size = {0.96f / nx, 0.01f / std::max(prop.scale.y, 1e-3f), 0.96f / nz};
            tile->castShadows = false;
        }
    }
}

void PlaceProp(eng::GameObject* go, const LevelScene::Prop& prop) {
    go->transform.SetPosition(prop.position);
    go->transform.SetLocalEulerAngles(prop.euler);
    go->transform.SetLocalScale(prop.scale);
    eng::Primitive primitive;
    // A piece with no mesh name, or one that names no primitive, gets no renderer but keeps its
    // transform and can still be tiled. The variable primitive is used only after the lookup has
    // succeeded.
    if (!prop.mesh.empty() && eng::PrimitiveFromName(prop.mesh, primitive)) {
        eng::MeshRenderer* look =
            go->AddComponent<eng::MeshRenderer>(primitive, eng::Material::Of(prop.color));
        look->rounding = 0.04f;
        look->castShadows = prop.walk != LevelScene::Walk::Floor;
    }
    if (prop.tileSize > 0.0f) LayTiles(go, prop);
}

// The walkable mesh of the level: the top of every floor piece, minus the obstacles.
void LayWalkableFloor(eng::World& world, const std::vector<LevelScene::Prop>& props) {
    // A world without a NavWorld is built without a walkable floor.
    eng::NavWorld* nav = world.Find<eng::NavWorld>();
    if (!nav) return;
    bool any = false;
    glm::vec2 lo(0.0f), hi(0.0f);
    float top = 0.0f;
    for (const LevelScene::Prop& p : props) {
        if (p.walk != LevelScene::Walk::Floor) continue;
        // The position is the piece's centre, so it reaches half its scale each way: x 3 with
        // scale 4 covers 1 to 5. The second coordinate of these 2D points is the world's z.
        const glm::vec2 a(p.position.x - p.scale.x * 0.5f, p.position.z - p.scale.z * 0.5f);
        const glm::vec2 b(p.position.x + p.scale.x * 0.5f, p.position.z + p.scale.z * 0.5f);
        // The first floor piece sets the bounds instead of being merged with the zeros they start
        // from. Otherwise pieces covering x 5 to 12 would give 0 to 12.
        lo = any ? glm::min(lo, a) : a;
        hi = any ? glm::max(hi, b) : b;
        top =
            any ? std::max(top, p.position.y + p.scale.y * 0.5f) : p.position.y + p.scale.y * 0.5f;
        any = true;
    }
    if (!any) return;
    // One rectangle spans all the floor pieces at the height of the highest top: pieces over x 0
    // to 4 and 4 to 10 give 0 to 10. With no floor piece the function has already returned, and
    // obstacles are not added either.
    nav->BuildFloor(lo, hi, top);
    // Obstacles need a pass of their own because they may come before floor pieces in the list,
    // while the bounds are known only after all of it. They are passed as half sizes, with only
    // the turn about the vertical axis.
    for (const LevelScene::Prop& p : props) {
        if (p.walk == LevelScene::Walk::Obstacle)
            nav->AddObstacleBox(p.position, p.scale * 0.5f, p.euler.y);
    }
    nav->BuildNow();  // at level start, before anyone walks
}

// A scene object made from a template when one of that name is registered, else a bare node
// (code-built test worlds register none).
eng::GameObject* FromTemplate(eng::World& world, const std::string& templ, const std::string& name,
                              eng::Transform* parent, const eng::Vec3& position) {
    if (!world.HasTemplate(templ)) return Node(world, name, parent, position);
    eng::GameObject* go = world.Instantiate(templ, position, parent);
    // A failed instantiation also falls back to a bare node, so callers can use the result without
    // a null check.
    if (!go) return Node(world, name, parent, position);
    // The numbered name replaces whatever name the instance came with.
    go->name = name;
    return go;
}

// A template may already carry the component, a bare node does not. Taking the existing one first
// avoids a second copy beside it and keeps the settings the template gave it.
template <class T>
T* ComponentOf(eng::GameObject* go) {
    T* c = go->GetComponent<T>();
    return c ? c : go->AddComponent<T>();
}

// Copies the scene's settings over those of the template. The sort id, from which the box's saved
// key is made, is not set here.
UnlockBox* MakeBox(eng::World& world, const std::string& name, eng::Transform* parent,
                   const LevelScene::Box& b) {
    UnlockBox* box =
        ComponentOf<UnlockBox>(FromTemplate(world, "unlockbox", name, parent, b.position));
    box->m_isDoctor = b.m_isDoctor;
    box->首个工人 = b.首个工人;
    box->m_objtype = b.m_objtype;
    box->m_dir = b.m_dir;
    return box;
}

}  // namespace

void LevelScene::Build(eng::World& world) const {
    eng::World::BuildScope scope(world);
    eng::GameObject* root = world.CreateObject("JustLevel");
    // The root is placed before it has children, since moving it later would carry them along.
    root->transform.SetPosition(position);
    LevelData* level = root->AddComponent<LevelData>();
    eng::Transform* parent = &root->transform;

    level->关卡id = 关卡id;
    level->m_limitmin = m_limitmin;
    level->m_limitmax = m_limitmax;
    level->m_maxCusNum = m_maxCusNum;
    level->单设备最大数量 = 单设备最大数量;
    level->m_machineMaxGrade = m_machineMaxGrade;
    level->单体等级收益涨幅 = 单体等级收益涨幅;
    level->解锁金额 = 解锁金额;
    level->初始售价 = 初始售价;
    level->初始升级花费 = 初始升级花费;
    level->初始治理所需时间 = 初始治理所需时间;
    level->本关包含的设备 = 本关包含的设备;
    level->m_cusInitPos = Node(world, "CusInitPos", parent, m_cusInitPos);
    level->m_cusEndpos = Node(world, "CusEndPos", parent, m_cusEndpos);
    // Markers are pushed in scene order, so entry i of the list is the object named with i.
    for (size_t i = 0; i < m_customerLinePos.size(); ++i) {
        level->m_customerLinePos.push_back(
            Node(world, "LinePos" + std::to_string(i), parent, m_customerLinePos[i])
                ->AddComponent<Linepos>());
    }
    for (size_t i = 0; i < m_doctorIdlePos.size(); ++i) {
        level->m_doctorIdlePos.push_back(
            Node(world, "IdlePos" + std::to_string(i), parent, m_doctorIdlePos[i])
                ->AddComponent<Linepos>());
    }
    for (size_t i = 0; i < m_pairPos.size(); ++i) {
        // The pair object gets no position of its own; its two child nodes hold the places that
        // matter.
        eng::GameObject* go = world.CreateObject("PairPos" + std::to_string(i), parent);
        PairPos* pair = go->AddComponent<PairPos>();
        pair->m_cusPos = Node(world, "CusPos", &go->transform, m_pairPos[i].m_cusPos);
        pair->m_wokerPos = Node(world, "WokerPos", &go->transform, m_pairPos[i].m_wokerPos);
        level->m_pairPos.push_back(pair);
    }
    // The first worker's box is optional and stays out of m_allLocks: UnlockBox::SelfCreate
    // destroys it without taking it off that list.
    if (m_firstwoker) level->m_firstwoker = MakeBox(world, "FirstWoker", parent, *m_firstwoker);
    // A box's place in this list names its saved keys, so inserting or reordering boxes in a scene
    // changes which box an existing save opens.
    for (size_t i = 0; i < m_allLocks.size(); ++i) {
        level->m_allLocks.push_back(
            MakeBox(world, "UnlockBox" + std::to_string(i), parent, m_allLocks[i]));
    }
    // The order counts here as it does for the boxes: an area's saved key is made from its place
    // in the list.
    for (size_t i = 0; i < m_unlockFisrt.size(); ++i) {
        UnlockFirst* area = ComponentOf<UnlockFirst>(
            FromTemplate(world, "unlockarea", "UnlockFirst" + std::to_string(i), parent,
                         m_unlockFisrt[i].position));
        area->m_isWoker = m_unlockFisrt[i].m_isWoker;
        area->解锁UI会被挡 = m_unlockFisrt[i].解锁UI会被挡;
        area->m_wokerType = m_unlockFisrt[i].m_wokerType;
        level->m_unlockFisrt.push_back(area);
    }
    // The rig is made outside the level object's hierarchy. A scene without a camera also leaves
    // the level's m_movespeed at its default.
    if (m_cinecamera) {
        eng::GameObject* rig = world.CreateObject("LevelCamera");
        rig->transform.SetPosition(m_cinecamera->position);
        rig->transform.SetLocalEulerAngles(m_cinecamera->euler);
        rig->AddComponent<eng::FollowRig>()->followOffset = m_cinecamera->followOffset;
        level->m_cinecamera = rig;
        level->m_movespeed = m_cinecamera->m_movespeed;
    }
    // The scene's light replaces the last scene's; the world's Light is installed with the
    // engine's services (code-built test worlds, which are not drawn, have none).
    if (eng::Light* sun = world.Find<eng::Light>()) *sun = light.value_or(eng::Light{});
    // Pieces are created without a parent, so their positions and scales do not depend on the
    // level object.
    for (const Prop& prop : objects) PlaceProp(world.CreateObject(prop.name), prop);
    // The floor is computed from the scene's records and not from the objects just made, so a
    // piece without a renderer counts as well.
    LayWalkableFloor(world, objects);
}
