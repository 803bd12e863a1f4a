#pragma once

#include <glm/glm.hpp>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace eng {
class Transform;
class World;
}  // namespace eng
class LevelData;
class SettingsPanel;

// The first-time guide: on a new game a pointing hand shows the first four things to do, one
// after the other, and each step ends when the player has done it: buy the first area, open the
// crate it reveals, open the machine's upgrade panel, press Upgrade. Anything else the player
// does changes nothing in the guide. The hand only shows; it takes no touch and changes nothing
// in the shop. The step reached is saved under a key of the guide's own; once done, the guide
// never shows again. A save without that key that has bought anything already (made before the
// guide existed) counts as done, and nothing is written for it.
class FirstGuide : public eng::Component {
public:
    enum Step { kBuyArea = 0, kOpenCrate = 1, kOpenPanel = 2, kPressUpgrade = 3, kDone = 4 };
    static constexpr std::string_view kStepKey = "guide.step";

    // Room between the hand's fingertip and the point it shows, and the bob's height, in
    // reference pixels of the screen layer.
    static constexpr float kGap = 24.0f;
    static constexpr float kBob = 36.0f;
    static constexpr float kBobSeconds = 0.9f;
    static constexpr float kHandSize = 170.0f;

    // Adds the guide and its hand (hidden) to the screen layer, over everything on it.
    static FirstGuide* Build(eng::World& world, eng::Transform& screen);

    int step() const { return step_; }
    // The hand, shown while a step waits for the player.
    eng::Ref<eng::GameObject> m_hand;

    void Update() override;

private:
    // The step a save starts at: the saved one, done for a save that is past the first
    // purchases, the first for a new game. -1 while the level has not started.
    int StartStep(const LevelData& level) const;
    // Whether the player has done what the step asks.
    bool Done(int step, const LevelData& level) const;
    // The point the hand shows now, in screen pixels (y up): an object of the shop where the
    // camera shows it, or the bottom middle of a control. False when there is nothing to show.
    bool Target(const LevelData& level, glm::vec2& at) const;
    // A panel covering the shop is open (the hand waits behind it).
    bool Covered() const;
    void Place(glm::vec2 at);

    int step_ = -1;
    float shown_ = 0.0f;  // seconds the hand has shown, for its bob
    // The settings panel once found: looked for again only while there is none.
    mutable eng::Ref<SettingsPanel> settings_;
};
