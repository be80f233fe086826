#include "ecs/TypeId.h"

namespace Ecs::Detail {

namespace {

// A thread that loses the race to number a type takes the winner's number; the number it drew is
// left unused.
int Give(std::atomic<int>& id, std::atomic<int>& next) {
    int given = -1;
    const int drawn = next++;
    return id.compare_exchange_strong(given, drawn) ? drawn : given;
}

} // namespace

int GiveTypeId(std::atomic<int>& id) {
    static std::atomic<int> next{0};
    return Give(id, next);
}

int GiveListsId(std::atomic<int>& id) {
    static std::atomic<int> next{0};
    return Give(id, next);
}

} // namespace Ecs::Detail
