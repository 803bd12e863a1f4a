// The disk refuses the save's writes while the game is played, for real, in a forked child: the
// disk fills up, the save's files become read-only, a file-size limit is reached. The game goes
// on with its state in memory, shows a banner, retries, and takes the banner away once the
// writes go through; the file on the disk holds everything committed before the trouble; a
// program ending while the writes fail says so and fails. A save that is read-only from the
// start is played the same way and never touched.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "engine/runtime/Runtime.h"
#include "engine/ui/Text.h"
#include "tests/fixtures/DiskSandbox.h"
#include "tests/fixtures/PlayedGame.h"
#include "tests/fixtures/TempDir.h"

using fixture::BootedGame;
using fixture::FixtureContent;
using fixture::PlayedGame;
using fixture::TempDir;

namespace {

namespace fs = std::filesystem;
namespace box = DiskSandbox;

// Every key of the store with its value.
std::map<std::string, std::string> Values(const eng::KeyValueStore& store) {
    std::map<std::string, std::string> values;
    for (const std::string& key : store.Keys())
        values[key] = store.IsText(key) ? store.GetString(key) : std::to_string(store.GetInt(key));
    return values;
}

// The values of the save at path as a program opening it now would find them.
std::map<std::string, std::string> ValuesOnDisk(const std::string& path) {
    eng::KeyValueStore store;
    if (!store.Open(path).ok()) return {{"", "does not open"}};
    return Values(store);
}

// The banner's text, or "" when there is none.
std::string Banner(eng::World& world) {
    eng::GameObject* text = world.Find("SaveTroubleText");
    return text ? text->GetComponent<eng::Text>()->text : "";
}

// Past the limit a write fails instead of ending the process, as in the game's programs.
bool SetSizeLimit(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, RLIM_INFINITY};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Writes into folder until the disk is full.
std::string FillDisk(const std::string& folder) {
    std::FILE* f = std::fopen((folder + "/filler").c_str(), "wb");
    if (!f) return box::Errno("filler");
    const std::string block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
    return "";
}

// One way for the disk to refuse the save's writes during play: what the child does first,
// then how the trouble starts and ends.
struct Trouble {
    const char* name;
    const char* told;  // what the banner says of it
    std::function<std::string(const std::string& dir)> enter;
    std::function<std::string(const std::string& dir, const std::string& save)> start;
    std::function<std::string(const std::string& dir, const std::string& save)> end;
};

const Trouble kTroubles[] = {
    {"the disk fills up", "The disk is full.",
     [](const std::string& dir) {
         const std::string e = box::EnterOwnMounts();
         return e.empty() ? box::MountSmallDisk(dir, 1 << 20) : e;
     },
     [](const std::string& dir, const std::string&) { return FillDisk(dir); },
     [](const std::string& dir, const std::string&) {
         return fs::remove(dir + "/filler") ? "" : box::Errno("remove");
     }},
    {"the save's files become read-only", "The save file is read-only.",
     [](const std::string&) { return std::string(); },
     [](const std::string&, const std::string& save) {
         const std::string e = box::SetImmutable(save, true);
         return e.empty() ? box::SetImmutable(save + "-wal", true) : e;
     },
     [](const std::string& dir, const std::string&) {
         box::ClearImmutable(dir);
         return std::string();
     }},
    {"a file-size limit is reached", "The save file is at its size limit.",
     [](const std::string&) { return std::string(); },
     [](const std::string&, const std::string& save) {
         const auto size = std::max(fs::file_size(save), fs::file_size(save + "-wal"));
         return SetSizeLimit(size) ? "" : box::Errno("setrlimit");
     },
     [](const std::string&, const std::string&) {
         return SetSizeLimit(RLIM_INFINITY) ? "" : box::Errno("setrlimit");
     }},
};

// Plays a station's upgrades while the trouble lasts; "" when everything holds.
std::string PlayThrough(const Trouble& trouble, const std::string& dir, const std::string& keep) {
    if (std::string e = trouble.enter(dir); !e.empty()) return e;
    const std::string save = dir + "/save.db";
    std::map<std::string, std::string> committed, inMemory;
    {
        PlayedGame g(save);
        if (!g.booted) return "the game did not start";
        double now = 0.0;
        g.store().SetClock([&now] { return now; });
        g.Frames(1);
        g.SetMoney("1000000");
        ItemID* station = g.BuildStation();
        if (!station) return "no station was built";
        if (!g.store().Commit()) return "no commit before the trouble: " + g.store().LastError();
        // What the disk holds: the values as they are at the end of every frame whose commit
        // went through and left nothing pending.
        eng::KeyValueStore& store = g.store();
        committed = Values(store);
        g.world.AddSystem(eng::World::Phase::Commit, [&](eng::World&) {
            if (!store.CommitFailing() && store.PendingCount() == 0) committed = Values(store);
        });
        if (std::string e = trouble.start(dir, save); !e.empty()) return e;
        // Upgrades by tap until a write fails (a log page with room left may take some), then
        // one more while it fails.
        const int before = g.store().GetInt("machine_curgrade00");
        auto upgrade = [&] {
            g.Tap(station->gameObject());
            g.Press("upgrade");
            g.Frames(2);  // the commit at the end of the first, the banner in the next
            g.TouchAt({20.0f, 20.0f});
        };
        int bought = 0;
        for (; bought < 8 && !g.store().CommitFailing(); ++bought) upgrade();
        if (!g.store().CommitFailing()) return "every write went through";
        upgrade();
        ++bought;
        std::printf("  %s: the store says \"%s\"\n", trouble.name, g.store().LastError().c_str());
        if (Banner(g.world).find("cannot be saved") == std::string::npos ||
            Banner(g.world).find(trouble.told) == std::string::npos)
            return "no banner that says why: \"" + Banner(g.world) + "\"";
        // Play goes on, with everything in memory; the disk holds what was committed before.
        if (g.store().GetInt("machine_curgrade00") != before + bought)
            return "an upgrade was lost from memory";
        g.Seconds(3.0);
        for (const char* file : {"/save.db", "/save.db-wal"})
            if (fs::exists(dir + file)) fs::copy_file(dir + file, keep + file);
        if (committed == Values(store)) return "nothing waits to be saved";
        if (ValuesOnDisk(keep + "/save.db") != committed)
            return "the save on the disk does not hold what was committed before";
        if (eng::FinalCommit(g.world, "test")) return "an exit now would not fail";
        if (std::string e = trouble.end(dir, save); !e.empty()) return e;
        now += 2.0;
        g.Frames(2);  // the retry at the end of the first, the banner goes in the next
        if (g.store().CommitFailing() || g.store().PendingCount() != 0)
            return "no recovery: " + g.store().LastError();
        if (!Banner(g.world).empty()) return "the banner stays";
        if (!eng::FinalCommit(g.world, "test")) return "an exit now would fail";
        inMemory = Values(g.store());
    }
    if (ValuesOnDisk(save) != inMemory) return "the save does not hold the game's state";
    return "";
}

TEST(DiskTrouble, PlayGoesOnWithABannerTheDiskKeepsWhatWasCommittedAndAllIsSavedOnceItIsOver) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build has no disk of its own to fill or make read-only";
#endif
    for (const Trouble& trouble : kTroubles) {
        SCOPED_TRACE(trouble.name);
        const TempDir dir;
        const std::string disk = dir.File("disk"), keep = dir.File("keep");
        fs::create_directories(disk);
        fs::create_directories(keep);
        const std::string result = box::InChild([&] { return PlayThrough(trouble, disk, keep); });
        box::ClearImmutable(disk);
        if (box::IsSkip(result)) {
            std::printf("[ skipped  ] %s: %s\n", trouble.name, result.c_str());
            continue;
        }
        EXPECT_EQ(result, "") << "(ended by signal 25 means a file-size limit killed the game)";
    }
}

TEST(DiskTrouble, ASaveThatIsReadOnlyAtTheStartIsPlayedWithABannerAndNeverTouched) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build has no file modes";
#endif
    const TempDir dir;
    const std::string save = dir.File("save.db");
    const std::string made = box::InChild([&] {
        PlayedGame g(save);
        g.Frames(1);
        g.SetMoney("1000000");
        return g.BuildStation() ? "" : std::string("no station");  // saved as the game ends
    });
    ASSERT_EQ(made, "");
    const std::map<std::string, std::string> saved = ValuesOnDisk(save);
    const std::string folder = dir.path.string();
    const std::string result = box::InChild([&] {
        if (std::string e = box::PlayReadOnlySave(folder, save, FixtureContent::root); !e.empty())
            return e;
        std::ifstream in(save, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        PlayedGame g(save);
        if (!g.booted) return std::string("the game did not start");
        g.Frames(2);
        if (Values(g.store()) != saved) return std::string("the save was not read whole");
        if (Banner(g.world).find("The save file is read-only.") == std::string::npos)
            return "no banner that says why: \"" + Banner(g.world) + "\"";
        std::printf("  read-only at the start: the store says \"%s\"\n",
                    g.store().LastError().c_str());
        // The player plays on: the station is upgraded in memory.
        ItemID* station = g.level()->m_machineObjs[size_t(int(WokerType::m_wt1))].back().get();
        const int grade = g.store().GetInt("machine_curgrade00");
        g.Tap(station->gameObject());
        g.Press("upgrade");
        g.Seconds(2.0);
        if (g.store().GetInt("machine_curgrade00") != grade + 1)
            return std::string("the upgrade was not made");
        if (eng::FinalCommit(g.world, "test")) return std::string("an exit now would not fail");
        std::ifstream after(save, std::ios::binary);
        if (std::string((std::istreambuf_iterator<char>(after)), {}) != bytes)
            return std::string("the save was changed");
        return std::string();
    });
    if (box::IsSkip(result)) GTEST_SKIP() << result;
    EXPECT_EQ(result, "");
    EXPECT_EQ(ValuesOnDisk(save), saved);
    for (const auto& entry : fs::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename().string().find("broken"), std::string::npos);
}

TEST(DiskTrouble, AnUnreadableBalanceInAReadOnlySaveIsKeptInACopyBesideIt) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build has no file modes";
#endif
    const TempDir dir;
    const std::string save = dir.File("save.db");
    ASSERT_EQ(box::InChild([&] {
                  BootedGame g(save);
                  g.Frames(2);
                  g.store().SetInt("firstlock00", 1);
                  g.store().SetString("Money", "twelve");
                  return std::string(g.booted ? "" : "the game did not start");
              }),
              "");
    const std::string folder = dir.path.string();
    const std::string result = box::InChild([&] {
        if (std::string e = box::PlayReadOnlySave(folder, save, FixtureContent::root); !e.empty())
            return e;
        BootedGame g(save);
        if (!g.booted) return std::string("the game did not start");
        g.Frames(2);
        if (g.store().GetString("Money") != "0") return std::string("the balance did not restart");
        eng::GameObject* notice = g.world.Find("BalanceNoticeText");
        const std::string text = notice ? notice->GetComponent<eng::Text>()->text : "";
        const size_t at = text.find(save + ".unreadable-");
        if (at == std::string::npos) return "the notice names no copy: " + text;
        const std::string copy = text.substr(at);
        const std::map<std::string, std::string> kept = ValuesOnDisk(copy);
        if (kept.count("Money") == 0 || kept.at("Money") != "twelve" ||
            kept.at("firstlock00") != "1")
            return std::string("the copy does not hold the save as it was");
        return std::string();
    });
    if (box::IsSkip(result)) GTEST_SKIP() << result;
    EXPECT_EQ(result, "");
    EXPECT_EQ(ValuesOnDisk(save).at("Money"), "twelve") << "the read-only save is left as it was";
}

}  // namespace
