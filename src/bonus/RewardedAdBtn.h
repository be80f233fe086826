#pragma once

#include "ecs/Entity.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine {
class AudioSource;
class Image;
class TypeRegistry;
} // namespace Engine

namespace Prairie {

class AdRewarded;

// The bonus button: its fill shows the kill charge in thirds; a press on a full charge plays a
// rewarded advertisement, whose reward becomes an EarnedBonusEvt in the World.
class RewardedAdBtn : public Engine::Behaviour {
public:
    static void Register(Engine::TypeRegistry& types);

    void Init(Ecs::World& world);
    void SetProgress(int progress);
    void OnClick();
    float FillLevel() const;

    // Set in the layout.
    Engine::Ref<AdRewarded> _adRewarded;
    Engine::Ref<Engine::Image> _image;
    // Optional: sounds each time a kill charges the button.
    Engine::Ref<Engine::AudioSource> _chargeSound;

private:
    void AdRewardedOnEarnedReward();

    Ecs::WorldRef _world;
};

} // namespace Prairie
