// The balance report of an auto-played run: one page that needs nothing from elsewhere.
#include <gtest/gtest.h>

#include <string>

#include "driver/HtmlReport.h"
#include "tests/driver/ShippedRun.h"

namespace {

// Counts the places where part starts in text. The search resumes one character after each match,
// so overlapping matches count too: "aa" is found twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(HtmlReport, AnAutoplayedRunShowsItsPurchasesChartsAndCounts) {
    ShippedRun game;
    ASSERT_TRUE(game.booted);
    // Stops well before level 0 can be finished, because the checks below expect one level entry
    // and the words "not completed" on the page.
    for (int i = 0; i < 400 && game.run.world().clock().time() < 200.0; ++i) {
        game.run.autoplayer().Step();
    }
    const RunRecorder& rec = game.run.recorder();
    ASSERT_EQ(rec.levels().size(), 1u);
    const RunRecorder::LevelRun& level = rec.levels().front();
    EXPECT_EQ(level.startMoney, eng::BigInt(20)) << "the level's starting money";
    ASSERT_GE(level.purchases.size(), 2u);
    EXPECT_EQ(level.purchases[0].what, "area 0") << "the cheapest area comes first";
    EXPECT_EQ(level.purchases[0].price, eng::BigInt(10));
    EXPECT_GT(level.served, 0);
    EXPECT_GT(level.earned, eng::BigInt(0));
    EXPECT_GT(level.idleShare(), 0.0);
    EXPECT_LT(level.idleShare(), 1.0);
    EXPECT_GT(level.waitingForMoney, 0.0) << "area 1 costs more than the start money";

    const std::string page = HtmlReport().Render(rec);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(Count(page, "<script"), 0u);
    // Each SVG namespace declaration holds one web address, which adds one to both sides. An
    // address anywhere else raises only the left side and breaks the equality.
    EXPECT_EQ(Count(page, "http://") + Count(page, "https://"),
              Count(page, "xmlns=\"http://www.w3.org/2000/svg\""))
        << "no link leaves the page";
    EXPECT_EQ(Count(page, "<svg"), 3u) << "money, income per minute, purchases";
    // One circle per recorded purchase, so other drawings on the page must not use circles.
    EXPECT_EQ(Count(page, "<circle"), level.purchases.size());
    EXPECT_NE(page.find("area 0 10"), std::string::npos);
    EXPECT_NE(page.find("not completed"), std::string::npos);
}

TEST(HtmlReport, DurationsReadAsClockTimes) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Seconds are rounded before they are split: 59.4 stays at 59, while 59.6 becomes 60 and
    // carries into the minute. Hours appear from 3600 on, and a negative time reads as zero.
    const Case cases[] = {{0.0, "0:00"},     {59.4, "0:59"},      {59.6, "1:00"},
                          {3599.0, "59:59"}, {3600.0, "1:00:00"}, {-5.0, "0:00"}};
    for (const Case& c : cases) EXPECT_EQ(HtmlReport::Duration(c.seconds), c.text) << c.seconds;
}

}  // namespace

namespace {

TEST(RunRecorder, TheLongestWaitForMoneyIsTheLongestUnbrokenStretchNotTheSum) {
    ShippedRun game;
    ASSERT_TRUE(game.booted);
    GameDriver& driver = game.run.driver();
    RunRecorder& rec = game.run.recorder();
    driver.Advance(1.0);
    // Waits of 3 s and 5 s with a purchase-free second between them, then no wait at all.
    const struct {
        bool waiting;
        double seconds;
    } stretches[] = {{true, 3.0}, {false, 1.0}, {true, 5.0}, {false, 2.0}};
    for (const auto& s : stretches) {
        // The flag is set before time advances, so the whole stretch that follows counts under it.
        // The last stretch is not a wait, which shows that the longest wait is kept after waiting
        // ends.
        rec.SetWaitingForMoney(s.waiting);
        driver.Advance(s.seconds);
    }
    ASSERT_EQ(rec.levels().size(), 1u);
    const RunRecorder::LevelRun& level = rec.levels().front();
    const double frame = 1.0 / 120.0;
    // The total is 3 + 5 = 8. Two frames are about 0.017 s, room for a frame of error in each
    // wait, yet far too little to let a sum of 8 pass as the longest wait of 5.
    EXPECT_NEAR(level.waitingForMoney, 8.0, 2 * frame);
    EXPECT_NEAR(level.longestWait, 5.0, 2 * frame) << "the 3 s wait does not add to the 5 s one";
}

}  // namespace
