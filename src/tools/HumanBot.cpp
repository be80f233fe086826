/*
 * Plays the game by tapping the screen, going by what the camera can show. Before a frame the bot
 * first deals with a full bonus button; otherwise it lists the bandits and explosives in view,
 * picks the most pressing, moves its aim towards it and taps once the aim has arrived and the
 * reaction time and tap interval have passed. The aim, the chosen target and the sighting times
 * carry over between frames. All chance comes from one random stream, so the order and number of
 * draws matter for replaying a seed.
 */
#include "tools/HumanBot.h"

#include "bonus/RewardedAdBtn.h"
#include "combat/ExplosivesView.h"
#include "core/Components.h"
#include "core/GameState.h"
#include "ecs/World.h"
#include "enemies/EnemyView.h"
#include "engine/app/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"
#include "game/EcsStartup.h"
#include "tools/BotSight.h"

#include <algorithm>
#include <cmath>

namespace Prairie {

namespace {

// How far a person picks out a bandit on a phone's screen.
constexpr float SightRange = 60.0f;
// What makes one target more pressing than another, in metres of distance.
constexpr float ShooterPenalty = 15.0f;
constexpr float DownedPenalty = 30.0f;
// The current target keeps the aim unless another is this much more pressing.
constexpr float StickToTarget = 2.0f;
// How far a hat's crown stands above the middle of the head.
constexpr float HatHeight = 0.3f;

// Whether the eye sees `point` on screen with nothing in front of it but `owner`'s parts.
bool Sees(const BotEyes& eyes, const glm::vec3& point, bool (*owns)(const Engine::SceneObject&, const void*),
          const void* owner) {
    const glm::vec3 onScreen = eyes.camera->WorldToScreen(point);
    if (onScreen.z <= 0.0f || onScreen.x < 0.0f || onScreen.y < 0.0f || onScreen.x >= eyes.screen.x ||
        onScreen.y >= eyes.screen.y)
        return false;
    const glm::vec3 eye = eyes.camera->Node().Position();
    // The ray runs 0.3 m past the point so that it can still reach the owner's surface there.
    // Striking nothing counts as unseen, since the owner itself has to be hit.
    const Engine::SceneObject* struck = FirstStruck(*eyes.physics, eye, Engine::Math::Direction(eye, point),
                                                    glm::distance(eye, point) + 0.3f);
    return struck && owns(*struck, owner);
}

// Whether nothing stands between the eye and `point`, which is on screen.
bool Clear(const BotEyes& eyes, const glm::vec3& point) {
    const glm::vec3 onScreen = eyes.camera->WorldToScreen(point);
    if (onScreen.z <= 0.0f || onScreen.x < 0.0f || onScreen.y < 0.0f || onScreen.x >= eyes.screen.x ||
        onScreen.y >= eyes.screen.y)
        return false;
    const glm::vec3 eye = eyes.camera->Node().Position();
    // Unlike in Sees, the ray ends at the point and has to strike nothing: the point is open air
    // above the head.
    return !FirstStruck(*eyes.physics, eye, Engine::Math::Direction(eye, point), glm::distance(eye, point));
}

bool OwnedByEnemy(const Engine::SceneObject& object, const void* enemy) {
    return object.GetBehaviourInParents<EnemyView>() == enemy;
}

bool OwnedByExplosive(const Engine::SceneObject& object, const void* explosive) {
    return object.GetBehaviourInParents<ExplosivesView>() == explosive;
}

} // namespace

// The multiplier is odd and the arithmetic wraps at 32 bits, so different run seeds always give
// the bot different seeds; seed 0 gives 0x9E3779B9.
HumanBot::HumanBot(const HumanBotSettings& settings, uint32_t seed)
    : _settings(settings), _random(seed * 2654435761u + 0x9E3779B9u) {}

void HumanBot::BeforeFrame(Engine::Runtime& runtime) {
    EcsStartup* startup = ReadyToAim(runtime);
    if (!startup)
        return;
    Engine::Services& services = runtime.GetServices();
    const double now = services.time->Now();
    if (const RewardedAdBtn* bonus = runtime.CurrentScene().FindFirstByType<RewardedAdBtn>();
        bonus && bonus->ActiveInScene() && bonus->FillLevel() > 0.9f) {
        // A negative time means the full button has not been noticed yet. The delay is drawn once
        // and then kept: with the default settings the tap falls due 0.25 to 1.45 s after the
        // button is first found full.
        if (_bonusNoticeAt < 0.0)
            _bonusNoticeAt = now + ReactionTime() + _random.Range(0.0f, _settings.bonusDelay);
        if (now >= _bonusNoticeAt)
            if (const std::optional<glm::vec2> point = ControlPoint(bonus->Object())) {
                _bonusNoticeAt = -1.0;
                Tap(runtime, *point);
                return;
            }
    } else {
        _bonusNoticeAt = -1.0;
    }
    if (const std::optional<BotEyes> eyes = LookThroughCamera(runtime, *startup))
        ShootAt(runtime, *eyes, VisibleTargets(runtime, *eyes));
    _lastFrame = now;
}

std::vector<HumanBot::Target> HumanBot::VisibleTargets(Engine::Runtime& runtime, const BotEyes& eyes) {
    std::vector<Target> targets;
    Ecs::Filter& enemies = eyes.world->FilterFor<Enemy>();
    std::vector<glm::vec3> bandits;
    for (int i = 0; i < enemies.Count(); ++i) {
        const Enemy& enemy = enemies.ComponentAt<Enemy>(i);
        // A fallen bandit turns grey: a person sees it is done with.
        if (enemy.killed)
            continue;
        const EnemyView* view = enemy.view.Get();
        const std::optional<glm::vec3> head = view ? HeadOf(*view) : std::nullopt;
        if (!head || glm::distance(eyes.muzzle, *head) > SightRange)
            continue;
        // Behind low cover the hat still shows over the top; the cover is then shot away.
        if (!Sees(eyes, *head, OwnedByEnemy, view) && !Clear(eyes, *head + glm::vec3(0.0f, HatHeight, 0.0f)))
            continue;
        const std::optional<glm::vec2> point =
            ScreenPointAlong(runtime, eyes, Engine::Math::Direction(eyes.muzzle, *head));
        if (!point)
            continue;
        const bool downed = eyes.world->Has<Ragdoll>(enemies.EntityAt(i));
        // Lower is more pressing. A distant bandit 20 m away scores 35 and so waits behind a near
        // one at 30 m; a downed one at 10 m scores 40.
        const float threat = glm::distance(eyes.muzzle, *head) + (view->distant ? ShooterPenalty : 0.0f) +
                             (downed ? DownedPenalty : 0.0f);
        targets.push_back({view, *head, *point, threat});
        bandits.push_back(view->Node().Position());
    }
    for (ExplosivesView* explosive : runtime.CurrentScene().FindByType<ExplosivesView>()) {
        if (!explosive->Entity().IsAlive())
            continue;
        const glm::vec3 center = explosive->Node().Position();
        // Only bandits that passed the checks above are counted, so a hidden one does not make the
        // group larger.
        const auto caught = std::count_if(bandits.begin(), bandits.end(), [&](const glm::vec3& bandit) {
            return glm::distance(bandit, center) <= explosive->range;
        });
        const glm::vec3 aim = center + glm::vec3(0.0f, 0.4f, 0.0f);
        if (caught < 2 || !Sees(eyes, aim, OwnedByExplosive, explosive))
            continue;
        // The choice is made once, when the group beside it is first noticed.
        auto [choice, fresh] = _explosiveChoices.try_emplace(explosive, false);
        // The draw happens only on the first insertion; drawing in every frame would make the shot
        // almost certain sooner or later.
        if (fresh)
            choice->second = _random.Range(0.0f, 1.0f) < _settings.explosiveChance;
        if (!choice->second)
            continue;
        // Bandits score 0 or more, so a chosen explosive goes before all of them.
        if (const std::optional<glm::vec2> point =
                ScreenPointAlong(runtime, eyes, Engine::Math::Direction(eyes.muzzle, aim)))
            targets.push_back({explosive, aim, *point, -1000.0f});
    }
    return targets;
}

void HumanBot::ShootAt(Engine::Runtime& runtime, const BotEyes& eyes, const std::vector<Target>& targets) {
    const Engine::Time& time = *runtime.GetServices().time;
    const double now = time.Now();
    // What went out of sight must be noticed afresh when it comes back.
    std::map<const void*, Sighting> sightings;
    for (const Target& target : targets) {
        const auto known = _sightings.find(target.key);
        // Only a new target draws a reaction time; one seen in the last frame keeps its first
        // sighting, so its wait is not restarted.
        sightings[target.key] =
            known != _sightings.end() ? known->second : Sighting{now, now + ReactionTime()};
    }
    _sightings = std::move(sightings);

    const Target* chosen = nullptr;
    for (const Target& target : targets) {
        // The bonus goes to whichever side of the comparison is the current target. With that one
        // at 11 m, another at 10 m loses to 9, while one at 8.5 m takes the aim.
        const float threat = target.threat - (target.key == _target ? StickToTarget : 0.0f);
        if (!chosen || threat < chosen->threat - (chosen->key == _target ? StickToTarget : 0.0f))
            chosen = &target;
    }
    if (!_aim)
        _aim = eyes.screen * 0.5f;
    if (!chosen) {
        _target = nullptr;
        return;
    }
    _target = chosen->key;

    const float pixelsPerDegree = eyes.screen.y / eyes.camera->fieldOfView;
    // With a picture 1080 pixels tall and a 60 degree view a degree is 18 pixels, so 120 deg/s
    // over a 0.1 s frame moves the aim 216 pixels.
    const float step = _settings.aimSpeed * pixelsPerDegree * static_cast<float>(now - _lastFrame);
    const glm::vec2 toTarget = chosen->point - *_aim;
    const float distance = glm::length(toTarget);
    if (distance > step) {
        *_aim += toTarget * (step / distance);
        return;
    }
    *_aim = chosen->point;
    // The reaction runs from first sight, not from the aim's arrival, so a slow move across the
    // picture uses it up.
    const Sighting& sighting = _sightings[chosen->key];
    if (now < sighting.readyAt || now < _lastTap + _settings.tapInterval)
        return;

    const float error = NormalDraw() * _settings.aimError * pixelsPerDegree;
    // The direction is even and the length normal: at 18 pixels a degree and an error of 1 degree,
    // a draw of 0.5 lands 9 pixels off.
    const float around = _random.Range(0.0f, 2.0f * 3.14159265f);
    const glm::vec2 point = glm::clamp(*_aim + error * glm::vec2(std::cos(around), std::sin(around)),
                                       glm::vec2(0.0f), eyes.screen - 1.0f);
    // A finger that would land on a control holds back.
    if (Engine::UiSystem* ui = runtime.GetServices().ui; ui && ui->HitTest(point))
        return;
    // Holding back leaves this time alone, so the next frame may try again with a new random
    // offset.
    _lastTap = now;
    // The tap lands in the coming frame, hence the plus one. The direction kept is the one to the
    // target itself, without the error.
    _taps.push_back(
        {time.Frame() + 1, now, sighting.since, Engine::Math::Direction(eyes.muzzle, chosen->aim)});
    Tap(runtime, point);
}

float HumanBot::ReactionTime() {
    // The floor at 0 matters when the spread is larger than the reaction.
    return std::max(0.0f,
                    _settings.reaction + _random.Range(-_settings.reactionSpread, _settings.reactionSpread));
}

float HumanBot::NormalDraw() {
    // Box and Muller: two even draws make one normal one.
    const float u1 = _random.Range(1e-7f, 1.0f);
    const float u2 = _random.Range(0.0f, 1.0f);
    return std::sqrt(-2.0f * std::log(u1)) * std::cos(2.0f * 3.14159265f * u2);
}

} // namespace Prairie
