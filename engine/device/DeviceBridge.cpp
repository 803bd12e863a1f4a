/*
 * Answers each request with an empty result and logs it. Lookups and calls all pass through
 * Record, which keeps a bounded queue and a running total. In a browser build, CallWith also
 * forwards vibration calls to the page before logging them.
 */
#include "engine/device/DeviceBridge.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

std::string DeviceBridge::Request::text() const {
    switch (kind) {
        case Kind::FindClass:
            return "FindClass " + name;
        case Kind::GetStatic:
            return "GetStatic " + DeviceValueText(object) + "." + name;
        case Kind::Call:
            break;
    }
    // An empty object prints as null, and arguments are separated by commas, as in Call null.f(1,
    // 2).
    std::string s = "Call " + DeviceValueText(object) + "." + name + "(";
    for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + DeviceValueText(args[i]);
    return s + ")";
}

DeviceObject DeviceBridge::FindClass(std::string_view path) {
    Record({Request::Kind::FindClass, DeviceObject{}, std::string(path), {}});
    return DeviceObject{};
}

DeviceObject DeviceBridge::GetStatic(DeviceObject cls, std::string_view field) {
    Record({Request::Kind::GetStatic, cls, std::string(field), {}});
    return DeviceObject{};
}

#ifdef __EMSCRIPTEN__
namespace {
// In a browser the phone's vibrator is navigator.vibrate, where there is one (not on every
// browser; asking is harmless where it is missing or refused).
void VibrateInBrowser(std::string_view method, const std::vector<DeviceValue>& args) {
    // -1 marks a call that isn't about vibration, or one whose single argument isn't an integer;
    // it returns below without reaching the browser. Zero does go through, since
    // navigator.vibrate(0) stops a running vibration.
    int milliseconds = -1;
    if (method == "cancel") milliseconds = 0;
    if (method == "vibrate" && args.size() == 1) {
        // A variant holds one alternative at a time, so at most one of these two lines assigns.
        if (const auto* n = std::get_if<int64_t>(&args[0])) milliseconds = int(*n);
        if (const auto* n = std::get_if<int32_t>(&args[0])) milliseconds = *n;
    }
    if (milliseconds < 0) return;
    EM_ASM(
        {
            if (typeof navigator != 'undefined' && navigator.vibrate) {
                try {
                    navigator.vibrate($0);
                } catch (e) {
                }
            }
        },
        milliseconds);
}
}  // namespace
#endif

DeviceValue DeviceBridge::CallWith(DeviceObject object, std::string_view method,
                                   std::vector<DeviceValue> args) {
#ifdef __EMSCRIPTEN__
    // Has to come before the Record call, which moves args away.
    VibrateInBrowser(method, args);
#endif
    Record({Request::Kind::Call, object, std::string(method), std::move(args)});
    return DeviceValue{};
}

void DeviceBridge::Record(Request request) {
    requests_.push_back(std::move(request));
    ++count_;
    // Trimming after each push keeps the queue at its limit, while the count isn't reduced: after
    // 300 requests, 256 remain and the count is 300.
    if (requests_.size() > kKeptRequests) requests_.pop_front();
}

std::vector<std::string> DeviceBridge::requestTexts() const {
    std::vector<std::string> texts;
    texts.reserve(requests_.size());
    for (const Request& r : requests_) texts.push_back(r.text());
    return texts;
}

}  // namespace eng
