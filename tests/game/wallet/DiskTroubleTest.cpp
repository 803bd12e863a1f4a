// The disk refuses the save's writes (a file-size limit stands for a full disk): the game goes
// on with its state in memory, shows a banner, retries, and takes the banner away once the
// writes go through; a program ending while they fail says so and fails.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/runtime/Runtime.h"
#include "engine/ui/Text.h"
#include "tests/fixtures/BootedGame.h"

namespace {

namespace fs = std::filesystem;

// Runs body in a forked child (the size limit is the whole program's) and gives its exit code.
template <class Body>
int InChild(Body body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

bool SetSizeLimit(rlim_t bytes) {
    const rlimit limit{bytes, RLIM_INFINITY};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

TEST(DiskTrouble, TheGameGoesOnShowsABannerRetriesAndRecovers) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build has no file-size limit to stand for a full disk";
#endif
    const TempDir dir;
    const std::string path = dir.File("save.db");
    const int code = InChild([&path] {
        BootedGame g(path);
        if (!g.booted) return 1;
        double now = 0.0;
        g.store().SetClock([&now] { return now; });
        g.Frames(2);
        // Fill the log with values until it nears the limit, then no write fits.
        const auto size = std::max(fs::file_size(path), fs::file_size(path + "-wal"));
        if (!SetSizeLimit(size)) return 2;
        for (int i = 0; i < 200; ++i) g.store().SetInt("boxlock0" + std::to_string(i), 1);
        g.Frames(2);  // the commit at the end of the first, the banner in the next
        if (!g.store().CommitFailing()) return 3;
        eng::GameObject* banner = g.world.Find("SaveTroubleText");
        if (!banner ||
            banner->GetComponent<eng::Text>()->text.find("cannot be saved") == std::string::npos)
            return 4;
        // Play goes on, with everything in memory.
        if (g.store().GetInt("boxlock0199") != 1) return 5;
        if (eng::FinalCommit(g.world, "test")) return 6;  // an exit now would fail
        if (!SetSizeLimit(RLIM_INFINITY)) return 7;
        now = 2.0;
        g.Frames(2);  // the retry at the end of the first, the banner goes in the next
        if (g.store().CommitFailing() || g.store().PendingCount() != 0) return 8;
        if (g.world.Find("SaveTroubleText")) return 9;
        return eng::FinalCommit(g.world, "test") ? 0 : 10;
    });
    EXPECT_EQ(code, 0) << "105 would mean the size limit's signal ended the game";
    eng::KeyValueStore s;
    ASSERT_TRUE(s.Open(path).ok());
    EXPECT_EQ(s.GetInt("boxlock0199"), 1);
}

}  // namespace
