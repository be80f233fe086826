/*
 * Asks the replacement source if one is set, otherwise converts the current system time.
 */
#include "engine/core/LocalClock.h"

#include "engine/platform/Platform.h"

namespace Engine {

std::tm LocalClock::Now() const {
    if (_source)
        return _source();
    return Platform::LocalTime(std::time(nullptr));
}

} // namespace Engine
