#pragma once

#include "engine/core/Random.h"
#include "tools/Bot.h"
#include "tools/HumanBotSettings.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <vector>

namespace Engine {
class Runtime;
}

namespace Prairie {

class EcsStartup;
struct BotEyes;

// A player who plays like a person: it sees a bandit only once the bandit is on screen and not
// hidden, reacts after a while, moves its aim across the picture at a finite speed and taps a
// little off where it aimed; it goes for the nearest walker first, takes the bonus once it notices
// the button is full, and now and then shoots an explosive beside a group. Its choices come from a
// random stream of its own seeded from the run's seed, so a seed replays exactly and recorded
// presses replay the game without the bot.
class HumanBot : public Bot {
public:
    // One aimed tap: the frame it lands in, when its target came into sight and the direction from
    // the muzzle to the target the bot meant to hit.
    struct AimedTap {
        int64_t frame = 0;
        double time = 0.0;
        double sightedAt = 0.0;
        glm::vec3 meant{0.0f};
    };

    HumanBot(const HumanBotSettings& settings, uint32_t seed);
    void BeforeFrame(Engine::Runtime& runtime) override;

    const std::vector<AimedTap>& Taps() const { return _taps; }

private:
    struct Target {
        const void* key;
        glm::vec3 aim;
        glm::vec2 point;
        float threat;
    };
    struct Sighting {
        double since;
        double readyAt;
    };

    std::vector<Target> VisibleTargets(Engine::Runtime& runtime, const BotEyes& eyes);
    void ShootAt(Engine::Runtime& runtime, const BotEyes& eyes, const std::vector<Target>& targets);
    float ReactionTime();
    float NormalDraw();

    HumanBotSettings _settings;
    Engine::Random _random;
    double _lastFrame = 0.0;
    double _lastTap = -1e9;
    double _bonusNoticeAt = -1.0;
    std::optional<glm::vec2> _aim;
    const void* _target = nullptr;
    std::map<const void*, Sighting> _sightings;
    std::map<const void*, bool> _explosiveChoices;
    std::vector<AimedTap> _taps;
};

} // namespace Prairie
