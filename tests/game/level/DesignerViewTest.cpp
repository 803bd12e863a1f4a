/*
 * Presses the designer view's key in a booted game and checks the markers it puts into the world.
 * Press feeds the key through the input system and runs frames, after which the tests look the
 * markers up by object name and compare their number, size, colour and label with the fixture
 * level. Pressing again must remove them, and loading another level while they are shown must
 * rebuild them under that level.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/graphics/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/core/Linepos.h"
#include "game/core/PairPos.h"
#include "game/flow/Gamemanager.h"
#include "game/level/DesignerView.h"
#include "game/level/LevelData.h"
#include "game/level/UnlockBox.h"
#include "tests/fixtures/BootedGame.h"

using fixture::BootedGame;

// The fixture's level 0: two queue spots, two idle spots, one service pair, two station boxes,
// the first worker's box and one first-unlock area.
namespace {

// One frame runs with the key down and one with it up, so the next Press starts from a released
// key.
void Press(BootedGame& g, eng::Key key) {
    g.world.Find<eng::Input>()->InjectKey(key, true);
    g.Frames(1);
    g.world.Find<eng::Input>()->InjectKey(key, false);
    g.Frames(1);
}

// The objects of that name that carry a T.
template <class T>
std::vector<T*> Named(BootedGame& g, const std::string& name) {
    std::vector<T*> out;
    for (T* c : g.world.FindObjectsOfType<T>()) {
        if (c->gameObject().name == name) out.push_back(c);
    }
    return out;
}

struct Marker {
    std::string name;
    eng::Vec3 size;
    eng::Color color;
};

// Size and colour are copied out of the renderers, so the list stays usable after the markers are
// gone or the scene has changed.
std::vector<Marker> Solids(BootedGame& g) {
    std::vector<Marker> out;
    for (const char* name :
         {"QueueMarker", "IdleMarker", "PairMarker", "BoxMarker", "AreaMarker"}) {
        for (const eng::MeshRenderer* r : Named<eng::MeshRenderer>(g, name))
            out.push_back({name, r->size, r->material().color});
    }
    return out;
}

size_t Count(const std::vector<Marker>& markers, const std::string& name) {
    size_t n = 0;
    for (const Marker& m : markers) n += m.name == name ? 1 : 0;
    return n;
}

TEST(DesignerView, TheKeyShowsTheMarkersAsTheEditorDrawsThemAndHidesThemAgain) {
    BootedGame g;
    ASSERT_TRUE(g.booted);
    g.Frames(2);
    DesignerView* view = Gamemanager::instance->gameObject().GetComponent<DesignerView>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->shown());
    EXPECT_TRUE(Solids(g).empty());

    Press(g, DesignerView::kKey);
    ASSERT_TRUE(view->shown());
    const std::vector<Marker> markers = Solids(g);
    EXPECT_EQ(Count(markers, "QueueMarker"), 2u);
    EXPECT_EQ(Count(markers, "IdleMarker"), 2u);
    EXPECT_EQ(Count(markers, "PairMarker"), 2u) << "a pair is two spheres";
    EXPECT_EQ(Count(markers, "BoxMarker"), 3u) << "two boxes and the first worker's";
    EXPECT_EQ(Count(markers, "AreaMarker"), 1u);
    // Spheres of the spots' radius and colour, the pair's two colours, blocks of size x 0.3 x size.
    const Linepos spot;
    // The expected sizes and colours are read from default-built components rather than written
    // out here, so the test follows when those defaults change.
    const PairPos pair;
    const UnlockBox box;
    int red = 0, blue = 0;
    for (const Marker& m : markers) {
        if (m.name == "QueueMarker" || m.name == "IdleMarker") {
            EXPECT_EQ(m.size, eng::Vec3(2.0f * spot.radius));
            EXPECT_EQ(m.color, spot.color);
        } else if (m.name == "PairMarker") {
            EXPECT_EQ(m.size, eng::Vec3(2.0f * pair.radius));
            // The comparison adds 0 or 1. Ending with one match for each colour proves that the
            // pair's two spheres differ, which a count of two spheres would not.
            red += m.color == pair.color;
            blue += m.color == pair.color2;
        } else if (m.name == "BoxMarker") {
            EXPECT_EQ(m.size, eng::Vec3(box.size, 0.3f, box.size));
            EXPECT_EQ(m.color, box.color);
        }
    }
    EXPECT_EQ(red, 1);
    EXPECT_EQ(blue, 1);
    // Every marker carries its index in its list.
    std::vector<std::string> labels;
    for (const eng::Text* t : Named<eng::Text>(g, "DesignerLabel")) labels.push_back(t->text);
    // The letter stands for the list and the number for the index in it. The pair has two spheres
    // but the one label P0, and the first worker's box is W, without an index.
    for (const char* label : {"Q0", "Q1", "I0", "I1", "P0", "B0", "B1", "W", "A0"}) {
        EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
    }

    Press(g, DesignerView::kKey);
    EXPECT_FALSE(view->shown());
    EXPECT_TRUE(Solids(g).empty());
    EXPECT_TRUE(Named<eng::Text>(g, "DesignerLabel").empty());
}

TEST(DesignerView, WhileShownItFollowsTheNextLevel) {
    BootedGame g;
    ASSERT_TRUE(g.booted);
    g.Frames(2);
    Press(g, DesignerView::kKey);
    const size_t before = Solids(g).size();
    // Without this, a view that showed nothing in either level would pass the comparison of the
    // two counts.
    ASSERT_GT(before, 0u);
    g.world.LoadScene("level1");
    g.Frames(3);
    const std::vector<Marker> after = Solids(g);
    EXPECT_EQ(after.size(), before) << "the fixture's level 1 has the same markers";
    // Both levels have the same number of markers, so the count cannot tell rebuilt markers from
    // leftover ones. Their parent can: it must be the level now in the world.
    for (const eng::MeshRenderer* r : Named<eng::MeshRenderer>(g, "BoxMarker")) {
        EXPECT_EQ(r->transform().parent(), &LevelData::Find(g.world)->transform())
            << "made for the new level";
    }
}

}  // namespace
