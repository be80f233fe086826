#include "engine/core/LocalClock.h"

namespace Engine {

std::tm LocalClock::Now() const {
    if (_source)
        return _source();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace Engine
