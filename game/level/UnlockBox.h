#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "game/core/Linepos.h"
#include "game/core/MachineDir.h"
#include "game/core/WokerType.h"

// A box on the ground that the player opens with a tap, for free, to create a station of a kind
// (facing m_dir) or a worker. Scene boxes are listed by the level in designer order and start
// hidden until revealed; worker boxes granted by tasks are made at run time; the level's first
// worker comes from a box that opens by itself at every start-up.
class UnlockBox : public eng::Component {
public:
    // The box yields a worker; otherwise a station.
    bool m_isDoctor = false;
    // Designer flag, read by nothing.
    bool 首个工人 = false;
    WokerType m_objtype = WokerType::m_wt1;
    // A scene box's position in the level's list of boxes; names its saved keys.
    int m_unLockSortID = 0;
    // For a granted worker box: the index of its idle spot and its grant number.
    int m_sitIndex = 0;
    int m_addindex = 0;
    // Facing of the station to create.
    MachineDir m_dir = MachineDir::up;
    // For a worker box: the idle spot it stands on; taken while the box stands there.
    eng::Ref<Linepos> m_linepos;
    // Editor marker only.
    eng::Color color{0.5f, 0.5f, 0.5f, 1.0f};
    float size = 1.4f;

    void OnTap() override;

    // Restoring a revealed scene box: if it was opened before, what it stands for is created
    // at once and the box goes away; otherwise it stays, tappable.
    void SelfCheck();
    // The opening after a tap: a bump, then 0.2 s later the station or worker and the puff.
    eng::Routine Create();
    // The level's first worker: 0.1 s after start the worker appears and the box goes away.
    eng::Routine SelfCreate();

    bool opened() const { return m_create; }

private:
    bool m_create = false;

    // The station or the worker the box stands for, at the box's position.
    void CreateContent();
    // Off the level's list of boxes, and gone.
    void Remove();
};
