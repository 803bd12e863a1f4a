#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace eng {
class Text;
class Transform;
class World;
}  // namespace eng
class LevelData;

// The end card: once every box of the last level is open and every kind there is at its top
// grade, a card says so, with the time played, the patients served and the money earned over
// the whole game. The game plays on behind it; "end-card-close" puts it away. It shows once: a
// key of its own remembers that it was shown, so it does not come back after a restart.
class EndCard : public eng::Component {
public:
    static constexpr std::string_view kShownKey = "endcard.shown";

    // Adds the hidden card to the screen layer.
    static EndCard* Build(eng::World& world, eng::Transform& screen);
    // Whether this level is the last one and nothing is left to buy on it.
    static bool GameComplete(const LevelData& level);
    // A count with its thousands apart ("12,345").
    static std::string CountText(int64_t n);

    bool IsOpen() const;
    void Close();

    eng::Ref<eng::GameObject> m_card;  // the backdrop and the card, hidden while closed
    eng::Ref<eng::Text> m_played;
    eng::Ref<eng::Text> m_served;
    eng::Ref<eng::Text> m_earned;

    void Update() override;

private:
    void Open();
    // The totals as they stand now.
    void Refresh();
    bool done_ = false;  // shown in this run or in an earlier one
    // The level looked at and the frames it has run: a level is judged once its start-up
    // (which restores what was bought) is over.
    eng::Ref<LevelData> level_;
    int levelFrames_ = 0;
};
