#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/Linepos.h"
#include "game/core/MachineDir.h"
#include "game/core/WokerType.h"

// A box on the ground that the player opens, for free, to create a station of a kind or a
// worker. Scene boxes are listed by the level in designer order; worker boxes granted by tasks
// are made at run time. So far the box carries its data; opening and restoring arrive with the
// unlock areas.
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
    // For a worker box: the idle spot it stands on.
    eng::Ref<Linepos> m_linepos;
    // Editor marker only.
    eng::Color color{0.5f, 0.5f, 0.5f, 1.0f};
    float size = 1.4f;
};
