#pragma once

#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class Component;

// Finds out whether a component is a T without dynamic_cast on the hot path. Every component
// added with AddComponent carries the tag of its own class; a tag is compared by address. For a
// T that other classes may derive from, whether the class of a tag is a T is worked out once
// with dynamic_cast and remembered. Components without a tag (made some other way) fall back to
// dynamic_cast. Scene code runs on one thread.
class ComponentType {
public:
    using Tag = const void*;

    template <class T>
    static Tag Of() {
        static const char tag = 0;
        return &tag;
    }

    // c as a T, or nullptr; tag is c's own class's tag (or nullptr when unknown).
    template <class T>
    static T* Cast(Component* c, Tag tag) {
        if constexpr (!std::is_base_of_v<Component, T>) {
            return dynamic_cast<T*>(c);
        } else {
            if (tag == Of<std::remove_cv_t<T>>()) return static_cast<T*>(c);
            if (!tag) return dynamic_cast<T*>(c);
            if constexpr (std::is_final_v<T>) {
                return nullptr;
            } else {
                static std::vector<std::pair<Tag, bool>> known;
                for (const auto& [t, is] : known) {
                    if (t == tag) return is ? static_cast<T*>(c) : nullptr;
                }
                T* t = dynamic_cast<T*>(c);
                known.emplace_back(tag, t != nullptr);
                return t;
            }
        }
    }
};

}  // namespace eng
