#pragma once

#include <string>
#include <vector>

#include "engine/graphics/ParticleBurst.h"
#include "engine/math/MathTypes.h"
#include "game/core/WokerType.h"
#include "game/templates/MeshLook.h"

namespace eng {
class AssetReader;
}

// The designer's description of one station kind, as read from content/templates/stations.json:
// body, pieces, plants and their flags, serving spot, display part with its controller and
// effect, and the look of the crop it grows.
struct StationLook {
    struct Piece {
        eng::Vec3 position{0.0f};
        eng::Vec3 euler{0.0f};
    };
    struct Effect {
        eng::Vec3 position{0.0f};
        MeshLook look;
        eng::ParticleBurst::Style style = eng::ParticleBurst::Style::Sparkle;
        eng::Color color = eng::Color::White();
    };

    WokerType kind = WokerType::m_wt1;
    std::string label;
    bool 是否销毁 = false;
    bool 单株 = false;
    MeshLook body;
    std::vector<Piece> pieces;
    MeshLook plant;
    eng::Vec3 serve{0.0f, 0.0f, 1.25f};
    bool hasShow = false;
    eng::Vec3 showPosition{0.0f};
    MeshLook showLook;
    bool animator = false;
    bool hasEffect = false;
    Effect effect;
    MeshLook crop;

    // Reads one kind; problems are recorded on the reader (file and field named), including
    // parts the kind's display rules need but the data leaves out.
    static StationLook Read(WokerType kind, eng::AssetReader r);
    // What the display rules of a kind need: a display part, a controller, an effect.
    static bool NeedsShow(WokerType kind);
    static bool NeedsAnimator(WokerType kind);
    static bool NeedsEffect(WokerType kind);
};
