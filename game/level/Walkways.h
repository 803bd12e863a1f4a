#pragma once

#include <string>
#include <vector>

#include "game/level/LevelScene.h"

// The lanes people walk along in a level, and the pieces of the room that would stand in them.
// People walk between their spots: customers from where they appear to every queue spot, from
// every queue spot to every service pair and from there to where they leave; workers from where
// they appear (the first worker, the worker boxes) to every idle spot, and between idle spots,
// their service-pair spots and the serving spots of the stations. A lane is the straight line
// between two such spots. A piece that stands on the floor (anything taller than a rug) keeps an
// agent's radius and a margin clear of every lane, and a margin clear of every station and box;
// the floor pieces and what lies flat on them may be anywhere.
class Walkways {
public:
    static constexpr float kServeDistance = 1.25f;
    // Room a piece leaves a lane: an agent's radius and a margin.
    static constexpr float kLaneClearance = 0.25f + 0.2f;
    // Room a piece leaves a station or a box.
    static constexpr float kStationClearance = 0.2f;
    // Pieces up to this tall lie flat (rugs, stripes) and stand in nobody's way.
    static constexpr float kFlat = 0.05f;

    struct Lane {
        std::string from, to;  // the fields of the two spots
        eng::Vec3 a{0.0f}, b{0.0f};
    };

    // Where a worker stands to serve at a station: in front of it, the way it faces.
    static eng::Vec3 ServingSpot(const LevelScene::Box& box);
    static std::vector<Lane> Lanes(const LevelScene& scene);
    // One problem for every standing piece of scene.objects in a lane or on a station or box,
    // naming the piece and what it stands in.
    static std::vector<std::string> PiecesInTheWay(const LevelScene& scene);
};
