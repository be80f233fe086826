#include "ecs/TypeId.h"

namespace Ecs::Detail {

// A thread that loses the race to number a type takes the winner's number; the number it drew is
// left unused.
int GiveTypeId(std::atomic<int>& id) {
    static std::atomic<int> next{0};
    int given = -1;
    const int drawn = next++;
    return id.compare_exchange_strong(given, drawn) ? drawn : given;
}

} // namespace Ecs::Detail
