#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/store/KeyValueStore.h"

namespace eng {
class Transform;
class World;
}  // namespace eng

// Tells the player about trouble with the save on the screen: a message shown for a while
// (a save kept aside, a balance that could not be read), and, for as long as the save cannot
// be written (a full disk, a file-size limit, a read-only file), a banner under the heads-up
// bar saying why and that the game keeps the progress and keeps trying (also while a lasting copy
// the program keeps of the save fails, eng::LastingCopy). The banner lies under
// the panels, which cover it while they are open. Lives on the screen layer for the whole run.
class SaveNotice : public eng::Component {
public:
    // Shows text in a panel for `seconds`, under the name `name`, on the screen layer.
    static void Show(eng::World& world, const std::string& name, const std::string& text,
                     float seconds);
    // Adds the banner's watcher and holder to the screen layer, over what is there already
    // (the heads-up bar) and under what comes after (the panels).
    static void Install(eng::World& world, eng::Transform& screen);
    // The banner's text for a kind of trouble with the save.
    static std::string BannerText(eng::KeyValueStore::Trouble trouble);
    // The banner's text for a reason given in words (why), and whether the game keeps trying.
    static std::string BannerText(const std::string& why, bool retrying);

    void Update() override;

private:
    eng::Ref<eng::GameObject> banner_;
};
