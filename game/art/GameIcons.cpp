/*
 * Hands the pictures of the two lists to the world's icons, items at 96 pixels a side and clinics
 * at 384, and ends each painting with one shared outline.
 */
#include "game/art/GameIcons.h"

#include "engine/graphics/Icons.h"
#include "engine/scene/World.h"
#include "game/art/IconPictures.h"

namespace {

void AddAll(eng::Icons& icons, const std::vector<icon_art::Picture>& pictures, int size) {
    for (const icon_art::Picture& p : pictures) {
        icons.Add(
            p.name,
            [paint = p.paint](eng::IconCanvas& canvas) {
                paint(canvas);
                // Runs after the painter, so it goes round the finished picture; vec3 drops the
                // ink's own alpha, leaving 0.85.
                canvas.Outline(0.075f, glm::vec4(glm::vec3(icon_art::kInk) * 0.8f, 0.85f));
            },
            size);
    }
}

}  // namespace

void GameIcons::Register(eng::World& world) {
    // Made and painted once; a second start finds them there.
    if (world.Find<eng::Icons>()) return;
    AddTo(world.Install<eng::Icons>());
}

void GameIcons::AddTo(eng::Icons& icons) {
    AddAll(icons, icon_art::ItemPictures(), icon_art::kItemSize);
    AddAll(icons, icon_art::ClinicPictures(), icon_art::kClinicSize);
}
