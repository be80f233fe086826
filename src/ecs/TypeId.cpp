#include "ecs/TypeId.h"

#include <atomic>

namespace Ecs {

int NextTypeId() {
    static std::atomic<int> next{0};
    return next++;
}

} // namespace Ecs
