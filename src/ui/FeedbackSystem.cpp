/*
 * Turns the events of one frame into score figures, camera feel and read-outs. The events are
 * components found through filters, so Run has to come while they are still on their entities. The
 * figures gather in the RunScore held by GameState, and once it is rated, time, shots, hits and
 * kills no longer count. The Hud may be absent: the score is kept all the same, and only the
 * display is skipped.
 */
#include "ui/FeedbackSystem.h"

#include "core/Components.h"
#include "core/EffectType.h"
#include "core/Events.h"
#include "core/GameConfig.h"
#include "core/GameState.h"
#include "core/LevelData.h"
#include "core/PlayerView.h"
#include "core/RunScore.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SceneObject.h"
#include "fx/GameFeel.h"
#include "ui/GameUI.h"
#include "ui/Hud.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Prairie {

namespace {

// Whether a point in front of the camera lands on the screen.
bool OnScreen(const glm::vec3& screen, glm::vec2 size) {
    // The depth test matters: a point behind the camera can still project to coordinates inside
    // the screen.
    return screen.z > 0.0f && screen.x >= 0.0f && screen.y >= 0.0f && screen.x <= size.x &&
           screen.y <= size.y;
}

} // namespace

FeedbackSystem::FeedbackSystem(Ecs::Inputs& inputs)
    : _world(inputs.GetWorld()), _gameState(inputs.Get<GameState>()), _gameUI(inputs.Get<GameUI>()),
      _feel(inputs.Get<GameFeel>()), _gameConfig(inputs.Get<GameConfig>()),
      _levelData(inputs.Get<LevelData>()), _sceneData(inputs.Get<SceneData>()),
      _services(inputs.Get<Engine::Services>()), _player(inputs.FilterFor<Player>()),
      _inputs(inputs.FilterFor<InputEvent>()), _hits(inputs.FilterFor<Enemy, EnemyHitEvt>()),
      _killed(inputs.FilterFor<Enemy, EnemyKilledEvt>()), _enemies(inputs.FilterFor<Enemy>()),
      _markers(inputs.FilterFor<VfxMarker>()), _damage(inputs.FilterFor<PlayerDamage>()) {}

void FeedbackSystem::Run() {
    // The later steps read the player at index 0, so this guard must stay ahead of them.
    if (_player.Count() == 0)
        return;
    UI::Hud* hud = _gameUI._hud.Get();
    // Shown once, in the first frame that has a player; _started is set even if there is no Hud
    // then.
    if (!_started && hud)
        hud->ShowPlayInfo(true);
    _started = true;

    RunScore& score = _gameState.Score();
    if (!score.rated) {
        score.seconds += _services.time->DeltaTime();
        // A tap fires one volley, a bullet from every muzzle shown.
        if (_inputs.Count() > 0 && _gameState.GameStarted()) {
            // Counted once a frame, however many input events there are. Three active muzzles make
            // one volley and three bullets; without a view the volley still counts.
            ++score.volleys;
            if (const PlayerView* view = _player.ComponentAt<Player>(0).view.Get())
                for (const Engine::Ref<Engine::SceneNode>& muzzle : view->muzzle)
                    if (muzzle && muzzle->Object().ActiveInScene())
                        ++score.bullets;
        }
    }
    // The order matters at the end: rating comes last, so that the hits, kills and stops of the
    // deciding frame are still in the figures it shows.
    ShowHits();
    FeelKills();
    FeelExplosions();
    WarnOfShots();
    ShowProgress();
    RateTheLevel();
}

void FeedbackSystem::ShowHits() {
    RunScore& score = _gameState.Score();
    const Engine::Camera* camera = _sceneData.camera.Get();
    UI::Hud* hud = _gameUI._hud.Get();
    for (int i : _hits) {
        const EnemyHitEvt& hit = _hits.ComponentAt<EnemyHitEvt>(i);
        // A kill is told from a plain hit by a second event on the same entity in the same frame.
        const bool killedNow = _world.Has<EnemyKilledEvt>(_hits.EntityAt(i));
        if (!score.rated) {
            score.hits += hit.bullets;
            // A head shot counts only when it kills: a hit to the head with two bullets that
            // leaves the enemy alive adds 2 to hits and 0 here.
            score.headShots += hit.head && killedNow;
        }
        // Comes after the counting, so a missing camera or Hud costs only the marker.
        if (!camera || !hud)
            continue;
        const glm::vec3 screen = camera->WorldToScreen(hit.point);
        if (screen.z <= 0.0f)
            continue;
        using Kind = UI::Hud::HitKind;
        hud->ShowHit(glm::vec2(screen), killedNow  ? (hit.head ? Kind::HeadKill : Kind::Kill)
                                        : hit.head ? Kind::Head
                                                   : Kind::Body);
    }
}

void FeedbackSystem::FeelKills() {
    if (_killed.Count() == 0)
        return;
    if (!_gameState.Score().rated)
        _gameState.Score().kills += _killed.Count();
    // Several kills in one frame add up in the score but are felt as one.
    _feel.HitStop(KillHitStop);
    _feel.Shake(0.5f, 0.2f);
    _feel.Rumble(0.45f, 0.1f);
    // Asked only in a frame with a kill, so slow motion does not start again in the quiet frames
    // after the last one.
    if (EveryEnemyKilled())
        _feel.SlowMotion(LastKillSlowMotion);
}

// Also true when there are no enemies, but FeelKills asks only after at least one kill. It relies
// on the killed flag being set by the time the event is seen.
bool FeedbackSystem::EveryEnemyKilled() {
    for (int i : _enemies)
        if (!_enemies.ComponentAt<Enemy>(i).killed)
            return false;
    return true;
}

void FeedbackSystem::FeelExplosions() {
    for (int i : _markers)
        if (_markers.ComponentAt<VfxMarker>(i).type == EffectType::Explosion) {
            _feel.HitStop(ExplosionHitStop);
            _feel.Shake(1.8f, 0.5f);
            _feel.Rumble(1.0f, 0.35f);
            // One explosion is enough: a chain of blasts in one frame is felt as a single one.
            return;
        }
}

void FeedbackSystem::WarnOfShots() {
    if (_damage.Count() == 0)
        return;
    // Shake and rumble come before the camera and Hud are asked for, so damage is felt even where
    // no arrow can be drawn.
    _feel.Shake(0.7f, 0.25f);
    _feel.Rumble(0.7f, 0.2f);
    const Engine::Camera* camera = _sceneData.camera.Get();
    UI::Hud* hud = _gameUI._hud.Get();
    if (!camera || !hud)
        return;
    for (int i : _damage) {
        const glm::vec3 from = _damage.ComponentAt<PlayerDamage>(i).from;
        const glm::vec3 screen = camera->WorldToScreen(from);
        const glm::vec2 size = camera->ScreenSize();
        // A shooter in sight is seen by its flash; one out of sight is pointed at from the edge.
        if (OnScreen(screen, size))
            continue;
        // The shooter's way in the camera's own frame: right and up, flipped when it stands behind.
        const glm::vec3 local = glm::inverse(camera->Node().Rotation()) * (from - camera->Node().Position());
        glm::vec2 direction(local.x, local.y);
        // With hardly any sideways or upward part there is no direction to draw, and ShowThreat
        // ignores one that is nearly zero, so right is chosen.
        if (local.z < 0.0f && glm::length(direction) < 1e-3f)
            direction = glm::vec2(1.0f, 0.0f);
        hud->ShowThreat(direction);
    }
}

void FeedbackSystem::ShowProgress() {
    const Player& player = _player.ComponentAt<Player>(0);
    RunScore& score = _gameState.Score();
    const int stops = static_cast<int>(_levelData.waypoints.size());
    UI::Hud* hud = _gameUI._hud.Get();

    // _seenWaypoint starts at 0, so the first stop is not announced, and each advance is announced
    // once.
    if (player.currentWaypoint > _seenWaypoint) {
        _seenWaypoint = player.currentWaypoint;
        score.stopsCleared = std::max(score.stopsCleared, player.currentWaypoint);
        if (hud)
            hud->StopCleared();
        // Setting off for the last stop, where bandits wait, is the showdown.
        const Waypoint* last = stops > 0 ? _levelData.waypoints.back().Get() : nullptr;
        // With 5 stops this is index 4. Being inside the test for an advance, it fires once, and
        // not at all in a level of one stop.
        if (player.currentWaypoint == stops - 1 && last && !last->enemies.empty())
            _feel.Showdown();
    }
    // The index alone falls one short: at the last of 5 stops it gives 4 cleared, and completing
    // the level makes it 5.
    if (_gameState.Outcome() == LevelOutcome::Completed)
        score.stopsCleared = stops;
    if (!hud)
        return;
    // Called every frame; the Hud itself skips values it already shows.
    hud->SetHealth(player.health, _gameConfig.playerHealth);
    hud->SetProgress(_gameState.PlayedLevel(), score.stopsCleared, stops);
}

void FeedbackSystem::RateTheLevel() {
    RunScore& score = _gameState.Score();
    const LevelOutcome outcome = _gameState.Outcome();
    if (score.rated || outcome == LevelOutcome::Playing)
        return;
    // Set on the first frame after play ends, so the stars are stored and the results shown only
    // once.
    score.rated = true;
    const bool completed = outcome == LevelOutcome::Completed;
    const int level = _gameState.PlayedLevel();
    int best = 0;
    if (completed) {
        score.stars =
            StarRating(_player.ComponentAt<Player>(0).health, _gameConfig.playerHealth, score.Accuracy());
        if (_services.prefs) {
            // The old best is read before the new stars are kept. With 2 stored and 3 earned, best
            // becomes 3; with 3 stored and 1 earned it stays 3.
            best = BestStars(*_services.prefs, level);
            score.newBest = KeepBestStars(*_services.prefs, level, score.stars);
            best = std::max(best, score.stars);
        }
    }
    if (UI::Hud* hud = _gameUI._hud.Get())
        hud->ShowResults(level, score, best, completed);
}

} // namespace Prairie
