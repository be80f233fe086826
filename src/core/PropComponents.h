#pragma once

// The nine kinds of breakable scenery; each counts the bullet hits its prop has taken.
namespace Prairie {

struct Barrel {
    int damage = 0;
};
struct Cactus {
    int damage = 0;
};
struct Cart {
    int damage = 0;
};
struct CartWheel {
    int damage = 0;
};
struct Coffin {
    int damage = 0;
};
struct Crate {
    int damage = 0;
};
struct Fence {
    int damage = 0;
};
struct MessageBoard {
    int damage = 0;
};
struct RoadSign {
    int damage = 0;
};

} // namespace Prairie
