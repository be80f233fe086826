#pragma once

#include "engine/scene/Behaviour.h"

namespace Prairie {

// Added to a level built from the configuration's list: switches off its bonus markers before the
// game can start, so none of them gets an entity.
class HideBonuses : public Engine::Behaviour {
public:
    void EngineBegin() override;
};

} // namespace Prairie
