#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/graphics/IconCanvas.h"

// What the game's icon pictures are made of: their painters, one list for the small pictures
// and one for the clinics, and the colours they share.
namespace icon_art {

struct Picture {
    const char* name;
    void (*paint)(eng::IconCanvas&);
};

// Money, time, progress, the kinds of service and the settings gear.
const std::vector<Picture>& ItemPictures();
// The clinic of each level, "hospital_0" to "hospital_6", bigger from one to the next.
const std::vector<Picture>& ClinicPictures();

// Pixels per side of the small pictures: signs and the heads-up bar show them at 50 to 100.
constexpr int kItemSize = 96;
// Pixels per side of a clinic: the next-level panel shows them 300 reference pixels wide, 200
// pixels on a 720-wide screen, 300 on a 1080-wide one, 384 on a 1382-wide one.
constexpr int kClinicSize = 384;

inline glm::vec4 Rgb(int r, int g, int b, float a = 1.0f) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, a};
}

// The dark blue-grey of strokes, pupils and the outline.
inline const glm::vec4 kInk = Rgb(40, 44, 60);

}  // namespace icon_art
