#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/DeviceObject.h"
#include "engine/device/DeviceValue.h"

namespace eng {

// The bridge to the phone's operating system: look up a class by its path, read a static field,
// call a method with arguments. This build runs on the desktop, where there is no operating
// system side: IsAvailable() is false, lookups give empty objects and calls give nothing. The
// latest kKeptRequests requests are still recorded, in order, so tests can see what the game
// asked for, and all of them are counted; a long game asks for a vibration on every creation,
// so older ones are let go. A world service (world.Get<DeviceBridge>()).
class DeviceBridge {
public:
    struct Request {
        enum class Kind { FindClass, GetStatic, Call };
        Kind kind = Kind::Call;
        DeviceObject object;  // the class or object asked (empty for FindClass)
        std::string name;     // class path, field or method
        std::vector<DeviceValue> args;

        // For example: FindClass com/example/Player, GetStatic null.currentActivity,
        // Call null.getSystemService("vibrator"), Call null.vibrate(10L).
        std::string text() const;
    };

    bool IsAvailable() const { return false; }
    DeviceObject FindClass(std::string_view path);
    DeviceObject GetStatic(DeviceObject cls, std::string_view field);
    template <class... Args>
    DeviceValue Call(DeviceObject object, std::string_view method, const Args&... args) {
        return CallWith(object, method, {ToDeviceValue(args)...});
    }
    DeviceValue CallWith(DeviceObject object, std::string_view method,
                         std::vector<DeviceValue> args);

    static constexpr size_t kKeptRequests = 256;
    // The latest requests, oldest first; at most kKeptRequests.
    const std::deque<Request>& requests() const { return requests_; }
    std::vector<std::string> requestTexts() const;
    // Every request made since the bridge was made or last cleared, also those let go.
    uint64_t requestCount() const { return count_; }
    void ClearRequests() {
        requests_.clear();
        count_ = 0;
    }

private:
    void Record(Request request);

    std::deque<Request> requests_;
    uint64_t count_ = 0;
};

}  // namespace eng
