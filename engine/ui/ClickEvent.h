#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace eng {

// The handlers a button calls when it is clicked, in the order they were added.
class ClickEvent {
public:
    void AddListener(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
    void RemoveAllListeners() { handlers_.clear(); }
    int listenerCount() const { return int(handlers_.size()); }
    // Calls a copy of the list, so a handler may add or remove handlers (or destroy the button).
    void Invoke() const {
        const std::vector<std::function<void()>> handlers = handlers_;
        for (const auto& h : handlers) {
            if (h) h();
        }
    }

private:
    std::vector<std::function<void()>> handlers_;
};

}  // namespace eng
