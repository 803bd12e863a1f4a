/*
 * Pins down what the device bridge does on a desktop, where no device answers: calls return empty
 * values, yet each is written to a record that tests can read. The first two tests follow requests
 * into that record, through its size limit and its clearing. The last one covers the conversion of
 * C++ arguments into device values and their text form, which the recorded request texts also
 * show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/DeviceBridge.h"
#include "engine/scene/World.h"

namespace {

using eng::DeviceBridge;
using eng::DeviceObject;
using eng::DeviceValue;

TEST(DeviceBridge, OnTheDesktopAnswersNothingButRecordsEveryRequest) {
    eng::World world;
    DeviceBridge& bridge = world.Install<DeviceBridge>();
    EXPECT_FALSE(bridge.IsAvailable());
    const DeviceObject player = bridge.FindClass("com/example/Player");
    const DeviceObject activity = bridge.GetStatic(player, "currentActivity");
    // The empty results are passed on as the next call's target, so a whole chain of calls runs
    // without a null check and still leaves its record; the missing target reads as "null".
    const DeviceValue service = bridge.Call(activity, "getSystemService", "vibrator");
    const DeviceObject vibrator = eng::AsDeviceObject(service);
    bridge.Call(vibrator, "vibrate", int64_t(10));
    bridge.Call(vibrator, "cancel");
    EXPECT_FALSE(player);
    EXPECT_FALSE(activity);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(service));
    EXPECT_EQ(bridge.requestTexts(), (std::vector<std::string>{
                                         "FindClass com/example/Player",
                                         "GetStatic null.currentActivity",
                                         "Call null.getSystemService(\"vibrator\")",
                                         "Call null.vibrate(10L)",
                                         "Call null.cancel()",
                                     }));
    // Index 3 is the fourth request made. The reference points at a recorded request, so it is
    // read before ClearRequests below.
    const DeviceBridge::Request& vibrate = bridge.requests()[3];
    EXPECT_EQ(vibrate.kind, DeviceBridge::Request::Kind::Call);
    EXPECT_EQ(vibrate.name, "vibrate");
    ASSERT_EQ(vibrate.args.size(), 1u);
    EXPECT_EQ(vibrate.args[0], DeviceValue(int64_t(10)));  // a long, as the vibrator expects
    bridge.ClearRequests();
    EXPECT_TRUE(bridge.requests().empty());
}

// A long game asks for a vibration at every creation: the record keeps the latest requests
// only, in order, and counts every one.
TEST(DeviceBridge, KeepsTheLatestRequestsInOrderAndCountsThemAll) {
    struct Case {
        size_t made;
        size_t kept;
    };
    const size_t cap = DeviceBridge::kKeptRequests;
    // One below the limit, at it, one above, and far beyond it, where the record has turned over
    // many times.
    for (const Case c :
         {Case{cap - 1, cap - 1}, Case{cap, cap}, Case{cap + 1, cap}, Case{10 * cap + 7, cap}}) {
        SCOPED_TRACE(c.made);
        DeviceBridge bridge;
        // Each request carries its own number as argument, which lets the check below tell which
        // ones were kept.
        for (size_t i = 0; i < c.made; ++i) bridge.Call(DeviceObject{}, "vibrate", int64_t(i));
        ASSERT_EQ(bridge.requests().size(), c.kept);
        EXPECT_EQ(bridge.requestCount(), c.made);
        // The oldest kept is the one made kept requests before the end, and so on in order.
        for (size_t k = 0; k < c.kept; ++k) {
            // With cap + 1 made and cap kept, the first kept is number 1: only request 0 was
            // dropped. With 10 * cap + 7 made it is number 9 * cap + 7.
            const int64_t want = int64_t(c.made - c.kept + k);
            ASSERT_EQ(bridge.requests()[k].args.at(0), DeviceValue(want)) << k;
        }
        EXPECT_EQ(bridge.requestTexts().back(),
                  "Call null.vibrate(" + std::to_string(c.made - 1) + "L)");
    }
    DeviceBridge bridge;
    bridge.Call(DeviceObject{}, "cancel");
    bridge.ClearRequests();
    // Clearing resets the running count too, not just the kept requests.
    EXPECT_EQ(bridge.requestCount(), 0u);
}

TEST(DeviceBridge, ArgumentsKeepTheirKindAndReadBackAsText) {
    struct Case {
        DeviceValue value;
        const char* text;
    };
    // The argument's C++ type picks the kind, so 7 and 7L differ although their values are equal.
    // A string literal must come out as text: a pointer also converts to bool in C++, and a
    // careless overload would yield "true". The fractions are exact in binary, so their text is
    // short.
    const Case cases[] = {
        {eng::ToDeviceValue(7), "7"},
        {eng::ToDeviceValue(7L), "7L"},
        {eng::ToDeviceValue(7LL), "7L"},
        {eng::ToDeviceValue(true), "true"},
        {eng::ToDeviceValue(0.5), "0.5"},
        {eng::ToDeviceValue(0.25f), "0.25"},
        {eng::ToDeviceValue("vibrator"), "\"vibrator\""},
        {eng::ToDeviceValue(std::string("x")), "\"x\""},
        {eng::ToDeviceValue(DeviceObject{3}), "#3"},
        {DeviceValue{}, "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::DeviceValueText(c.value), c.text);
    EXPECT_TRUE(std::holds_alternative<int32_t>(eng::ToDeviceValue(7)));
    EXPECT_TRUE(std::holds_alternative<int64_t>(eng::ToDeviceValue(int64_t(7))));
    EXPECT_EQ(eng::AsDeviceObject(eng::ToDeviceValue(DeviceObject{3})), DeviceObject{3});
    // A plain number is not taken for an object handle, even when a handle with the same number
    // could exist.
    EXPECT_FALSE(eng::AsDeviceObject(eng::ToDeviceValue(3)));
}

}  // namespace
