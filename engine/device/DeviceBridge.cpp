#include "engine/device/DeviceBridge.h"

#include <utility>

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
    std::string s = "Call " + DeviceValueText(object) + "." + name + "(";
    for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + DeviceValueText(args[i]);
    return s + ")";
}

DeviceObject DeviceBridge::FindClass(std::string_view path) {
    requests_.push_back({Request::Kind::FindClass, DeviceObject{}, std::string(path), {}});
    return DeviceObject{};
}

DeviceObject DeviceBridge::GetStatic(DeviceObject cls, std::string_view field) {
    requests_.push_back({Request::Kind::GetStatic, cls, std::string(field), {}});
    return DeviceObject{};
}

DeviceValue DeviceBridge::CallWith(DeviceObject object, std::string_view method,
                                   std::vector<DeviceValue> args) {
    requests_.push_back({Request::Kind::Call, object, std::string(method), std::move(args)});
    return DeviceValue{};
}

std::vector<std::string> DeviceBridge::requestTexts() const {
    std::vector<std::string> texts;
    texts.reserve(requests_.size());
    for (const Request& r : requests_) texts.push_back(r.text());
    return texts;
}

}  // namespace eng
