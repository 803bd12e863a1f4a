// Looking components up by class: the class itself, a base class, an unrelated class, in the
// order the components were added, asked many times over (the answers are remembered).
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

class Shape : public eng::Component {};
class Round : public Shape {};
class Ball final : public Round {};
class Box : public Shape {};
class Sound : public eng::Component {};
// Not a component: found through cross-casting only.
class Tappable {
public:
    virtual ~Tappable() = default;
};
class Button : public eng::Component, public Tappable {};

TEST(ComponentLookup, TheFirstComponentThatIsATIsFoundWhateverClassItIs) {
    eng::World world;
    eng::GameObject* o = world.CreateObject("o");
    Box* box = o->AddComponent<Box>();
    Ball* ball = o->AddComponent<Ball>();
    Button* button = o->AddComponent<Button>();
    // Twice over, so that the remembered answers are the ones used the second time.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(o->GetComponent<Box>(), box);
        EXPECT_EQ(o->GetComponent<Ball>(), ball);
        EXPECT_EQ(o->GetComponent<Round>(), ball);
        EXPECT_EQ(o->GetComponent<Shape>(), box) << "the first one added";
        EXPECT_EQ(o->GetComponent<const Ball>(), ball);
        EXPECT_EQ(o->GetComponent<eng::Component>(), box);
        EXPECT_EQ(o->GetComponent<Sound>(), nullptr);
        EXPECT_EQ(o->GetComponent<Tappable>(), static_cast<Tappable*>(button));
    }
    std::vector<Shape*> shapes;
    o->GetComponentsInChildren(shapes);
    EXPECT_EQ(shapes, (std::vector<Shape*>{box, ball}));
    EXPECT_EQ(world.FindObjectsOfType<Round>(), (std::vector<Round*>{ball}));
}

TEST(ComponentLookup, ADerivedClassAskedForFirstDoesNotMakeItsBaseLookLikeIt) {
    eng::World world;
    eng::GameObject* a = world.CreateObject("a");
    Round* round = a->AddComponent<Round>();
    eng::GameObject* b = world.CreateObject("b");
    Ball* ball = b->AddComponent<Ball>();
    EXPECT_EQ(b->GetComponent<Round>(), ball);
    EXPECT_EQ(a->GetComponent<Round>(), round);
    EXPECT_EQ(a->GetComponent<Ball>(), nullptr) << "a Round is no Ball";
    EXPECT_EQ(b->GetComponent<Box>(), nullptr);
    EXPECT_EQ(a->GetComponent<Shape>(), round);
}

}  // namespace
