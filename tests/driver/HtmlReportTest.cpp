// The balance report of an auto-played run: one page that needs nothing from elsewhere.
#include <gtest/gtest.h>

#include <string>

#include "driver/HtmlReport.h"
#include "tests/driver/ShippedRun.h"

namespace {

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(HtmlReport, AnAutoplayedRunShowsItsPurchasesChartsAndCounts) {
    ShippedRun game;
    ASSERT_TRUE(game.booted);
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
    EXPECT_EQ(Count(page, "http://") + Count(page, "https://"),
              Count(page, "xmlns=\"http://www.w3.org/2000/svg\""))
        << "no link leaves the page";
    EXPECT_EQ(Count(page, "<svg"), 3u) << "money, income per minute, purchases";
    EXPECT_EQ(Count(page, "<circle"), level.purchases.size());
    EXPECT_NE(page.find("area 0 10"), std::string::npos);
    EXPECT_NE(page.find("not completed"), std::string::npos);
}

TEST(HtmlReport, DurationsReadAsClockTimes) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {{0.0, "0:00"},     {59.4, "0:59"},      {59.6, "1:00"},
                          {3599.0, "59:59"}, {3600.0, "1:00:00"}, {-5.0, "0:00"}};
    for (const Case& c : cases) EXPECT_EQ(HtmlReport::Duration(c.seconds), c.text) << c.seconds;
}

}  // namespace
