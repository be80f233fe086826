/*
 * Keeps the bonus charge in the image's fillAmount and nowhere else: SetProgress writes it,
 * OnClick reads it back through FillLevel, and an earned reward empties it. Init has to run before
 * a reward arrives, since it stores the World that receives the event and subscribes to the
 * advertisement.
 */
#include "bonus/RewardedAdBtn.h"

#include "bonus/AdRewarded.h"
#include "core/Events.h"
#include "core/Extensions.h"
#include "ecs/World.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"

namespace Prairie {

void RewardedAdBtn::Register(Engine::TypeRegistry& types) {
    types.Behaviour<RewardedAdBtn>("RewardedAdBtn")
        .Field("_adRewarded", &RewardedAdBtn::_adRewarded)
        .Field("_image", &RewardedAdBtn::_image)
        .Field("_chargeSound", &RewardedAdBtn::_chargeSound)
        .Method("OnClick", &RewardedAdBtn::OnClick);
}

void RewardedAdBtn::Init(Ecs::World& world) {
    _world = world.Ref();
    if (AdRewarded* adRewarded = _adRewarded.Get()) {
        // The callback holds a Ref and not a bare this, so a reward that arrives after the button
        // is gone finds nothing and does nothing.
        const Engine::Ref<RewardedAdBtn> self = this;
        adRewarded->EarnedReward.Subscribe([self] {
            if (RewardedAdBtn* button = self.Get())
                button->AdRewardedOnEarnedReward();
        });
    }
}

void RewardedAdBtn::SetProgress(int progress) {
    // Three steps fill the button: progress 1 gives about 0.33, 2 about 0.67 and 3 gives 1.
    if (Engine::Image* image = _image.Get())
        image->fillAmount = Remap(static_cast<float>(progress), 0.0f, 3.0f, 0.0f, 1.0f);
    if (Engine::AudioSource* sound = _chargeSound.Get())
        sound->Play();
}

float RewardedAdBtn::FillLevel() const {
    const Engine::Image* image = _image.Get();
    return image ? image->fillAmount : 0.0f;
}

void RewardedAdBtn::OnClick() {
    // The limit lies between two thirds and full, so a charge of 2 is refused without comparing
    // floats for equality. With no image the level reads 0 and a press does nothing.
    if (FillLevel() > 0.9f)
        if (AdRewarded* adRewarded = _adRewarded.Get())
            adRewarded->Show();
}

void RewardedAdBtn::AdRewardedOnEarnedReward() {
    if (Ecs::World* world = _world.Get()) {
        const Ecs::Entity entity = world->CreateEntity();
        world->GetOrAdd<EarnedBonusEvt>(entity);
    }
    if (Engine::Image* image = _image.Get())
        image->fillAmount = 0.0f;
}

} // namespace Prairie
