#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/Runtime.h"
#include "engine/store/KeyValueStore.h"

namespace {

std::vector<std::string> g_order;

class Recorder : public eng::Component {
public:
    int frames = 0;
    bool driver = false;
    void Start() override { g_order.push_back("start"); }
    void Update() override {
        g_order.push_back("update");
        if (!driver) return;
        if (++frames == 1) {
            Step();  // a zero wait resumes on the next frame
            // Kept with its parent across the load; destroyed by its delay in frame 2.
            auto* doomed = world().CreateObject("doomed", &transform());
            doomed->AddComponent<Recorder>()->onDestroyTag = true;
            world().Destroy(doomed, 0.001f);
        } else if (frames == 2) {
            world().LoadScene("next");
        }
    }
    void OnDestroy() override {
        if (onDestroyTag) g_order.push_back("destroy");
    }
    eng::Routine Step() {
        co_await eng::Wait{0.0f};
        g_order.push_back("routine");
    }
    bool onDestroyTag = false;
};

TEST(FrameOrder, PhasesRunInEngineOrder) {
    eng::World world;
    using P = eng::World::Phase;
    const std::pair<P, const char*> phases[] = {
        {P::Input, "input"},          {P::Tween, "tween"},   {P::Navigation, "nav"},
        {P::BeforeSceneLoad, "load"}, {P::Render, "render"}, {P::Commit, "commit"}};
    for (const auto& [phase, tag] : phases) {
        std::string t = tag;
        world.AddSystem(phase, [t](eng::World&) { g_order.push_back(t); });
    }
    world.RegisterScene("next", [](eng::World&, const std::string&) {});
    auto* keeper = world.CreateObject("keeper");
    world.DontDestroyOnLoad(keeper);
    keeper->AddComponent<Recorder>()->driver = true;
    world.RunFrames(2);
    const std::vector<std::string> expected = {
        "input", "start", "update", "tween", "nav", "render", "commit",  // frame 1
        // frame 2: the new object starts, both update, the routine resumes, the delayed destruction
        // runs, then the requested scene loads
        "input", "start", "update", "update", "routine", "tween", "nav", "destroy", "load",
        "render", "commit"};
    EXPECT_EQ(g_order, expected);
}

TEST(Runtime, EachFrameCommitsTheSave) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("idleward_runtime_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "save.db").string();
    {
        eng::World world;
        eng::KeyValueStore& store = world.Install<eng::KeyValueStore>();
        ASSERT_TRUE(store.Open(path).ok());
        eng::InstallServices(world);
        eng::InstallServices(world);  // a second call changes nothing
        store.SetInt("level", 3);
        EXPECT_GT(store.PendingCount(), 0u);
        world.RunFrames(1);
        EXPECT_EQ(store.PendingCount(), 0u);
        store.SetInt("level", 4);
        eng::CommitSave(world);  // as on focus loss
        EXPECT_EQ(store.PendingCount(), 0u);
        store.SetInt("level", 5);  // left pending: the store commits it as the world closes it
        eng::KeyValueStore other;
        ASSERT_FALSE(other.Open(path).ok());  // the save is the world's while it is open
    }
    eng::KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(path).ok());
    EXPECT_EQ(reopened.GetInt("level"), 5);  // the store commits as it closes with its world
    reopened.Close();
    std::filesystem::remove_all(dir);
}

}  // namespace
