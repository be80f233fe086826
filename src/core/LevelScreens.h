#pragma once

namespace Prairie {

// What the run's state shows as a level ends: the complete and fail panels, and the damage flash
// before the fail panel. The game's screen layer shows them; the state knows them only by this.
class LevelScreens {
public:
    virtual void ShowCompletePanel() = 0;
    virtual void ShowFailPanel() = 0;
    virtual void Blink() = 0;

protected:
    ~LevelScreens() = default;
};

} // namespace Prairie
