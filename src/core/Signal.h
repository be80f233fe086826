#pragma once

#include <functional>
#include <vector>

namespace Prairie {

// An event without arguments that any number of handlers subscribe to; raised on the main thread.
class Signal {
public:
    void Subscribe(std::function<void()> handler) { _handlers.push_back(std::move(handler)); }
    void Raise() const {
        // A handler may subscribe another; only those present now are called.
        const std::vector<std::function<void()>> handlers = _handlers;
        for (const auto& handler : handlers)
            handler();
    }
    size_t HandlerCount() const { return _handlers.size(); }

private:
    std::vector<std::function<void()>> _handlers;
};

} // namespace Prairie
