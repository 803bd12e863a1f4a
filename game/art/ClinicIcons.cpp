// The clinic of each level, drawn on the icon canvas (-1..1, y up) for the next-level panel.

#include <algorithm>
#include <glm/glm.hpp>

#include "game/art/IconPictures.h"

namespace icon_art {

namespace {

using eng::sdf::RoundBox;
using glm::vec2;
using glm::vec4;

// The clinic of level N: a building that grows wider and taller from level to level, with
// more rows of windows, a door, a red cross on the roof and, from level 4 on, a second wing.
template <int N>
void PaintHospital(eng::IconCanvas& c) {
    constexpr float ground = -0.84f;
    constexpr float halfW = 0.42f + 0.06f * float(N);
    constexpr float halfH = 0.3f + 0.07f * float(N);
    constexpr vec4 walls[] = {{0.98f, 0.86f, 0.74f, 1}, {0.86f, 0.93f, 0.98f, 1},
                              {0.9f, 0.96f, 0.86f, 1},  {0.98f, 0.9f, 0.95f, 1},
                              {0.94f, 0.92f, 0.98f, 1}, {0.99f, 0.95f, 0.8f, 1},
                              {0.9f, 0.97f, 0.97f, 1}};
    const auto body = [](vec2 p) {
        float d = RoundBox(p, {0, ground + halfH}, {halfW, halfH}, 0.05f);
        if (N >= 4) d = std::min(d, RoundBox(p, {0, ground + 0.26f}, {0.9f, 0.26f}, 0.04f));
        return d;
    };
    c.Fill(body, walls[N]);
    // Rows of windows on both sides of the door, one row more every other level.
    constexpr int rows = 1 + N / 2;
    const auto windows = [](vec2 p) {
        float d = 1e9f;
        for (int r = 0; r < rows; ++r) {
            const float y = ground + 0.52f + 0.2f * float(r);
            for (const float x : {-halfW * 0.55f, halfW * 0.55f})
                d = std::min(d, RoundBox(p, {x, y}, {0.08f, 0.06f}, 0.02f));
        }
        if (N >= 4) {
            for (const float x : {-0.75f, 0.75f})
                d = std::min(d, RoundBox(p, {x, ground + 0.28f}, {0.07f, 0.07f}, 0.02f));
        }
        return d;
    };
    c.Fill(windows, Rgb(110, 170, 230), false);
    c.Fill(
        [](vec2 p) {
            return RoundBox(p, {0, ground + 0.17f}, {0.11f, 0.17f}, 0.03f);
        },
        Rgb(120, 90, 70), false);
    const vec2 cross{0.0f, std::min(ground + 2.0f * halfH + 0.16f, 0.8f)};
    c.Fill(
        [cross](vec2 p) {
            return std::min(RoundBox(p, cross, {0.05f, 0.14f}, 0.02f),
                            RoundBox(p, cross, {0.14f, 0.05f}, 0.02f));
        },
        Rgb(235, 70, 80));
}

}  // namespace

const std::vector<Picture>& ClinicPictures() {
    static const std::vector<Picture> pictures = {
        {"hospital_0", PaintHospital<0>}, {"hospital_1", PaintHospital<1>},
        {"hospital_2", PaintHospital<2>}, {"hospital_3", PaintHospital<3>},
        {"hospital_4", PaintHospital<4>}, {"hospital_5", PaintHospital<5>},
        {"hospital_6", PaintHospital<6>},
    };
    return pictures;
}

}  // namespace icon_art
