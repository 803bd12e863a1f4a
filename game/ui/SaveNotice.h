#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace eng {
class World;
}

// Tells the player about trouble with the save on the screen: a message shown for a while
// (a save kept aside, a balance that could not be read), and, for as long as the save cannot
// be written (a full disk, a file-size limit, a read-only file), a banner saying that the game
// keeps the progress and keeps trying. Lives on the screen layer for the whole run.
class SaveNotice : public eng::Component {
public:
    // Shows text in a panel for `seconds`, under the name `name`, on the screen layer.
    static void Show(eng::World& world, const std::string& name, const std::string& text,
                     float seconds);
    // Adds the banner watcher to the screen layer (once).
    static void Install(eng::World& world);

    void Update() override;

private:
    eng::Ref<eng::GameObject> banner_;
};
