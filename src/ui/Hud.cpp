/*
 * Writes the play screen's figures and shows short-lived signs on objects that a layout may leave
 * out, so each reference is tested before use. A call from outside sets a sign's content and
 * starts its countdown; EngineFrame then runs the countdowns down, fades or blinks the signs and
 * hides them. It counts in unscaled time, so signs keep their pace while game time is slowed, and
 * stand still in a pause. Health and progress remember what they last showed and rewrite their
 * text only on a change.
 */
#include "ui/Hud.h"

#include "core/GameState.h"
#include "core/RunScore.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Prairie::UI {

namespace {

// Seconds each moment shows, in the frames' own time.
constexpr float HealthFlashSeconds = 0.8f;
constexpr float StopClearedSeconds = 1.4f;
constexpr float HitMarkerSeconds = 0.35f;
constexpr float ThreatSeconds = 1.5f;
// The arrow sits this far inside the screen's edge, in reference pixels.
constexpr float ThreatInset = 34.0f;

// These are strings, not single characters, because each symbol takes several bytes in UTF-8.
const std::string Heart = "\u2665";
const std::string FullStar = "\u2605";
const std::string EmptyStar = "\u2606";

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

std::string Seconds(float seconds) {
    // Rounded to whole seconds before the split, so 119.6 becomes 120 and reads "2:00", never
    // "1:60"; 65 reads "1:05", and a negative time "0:00".
    const int whole = static_cast<int>(std::lround(std::max(0.0f, seconds)));
    const int minutes = whole / 60;
    const int rest = whole % 60;
    return std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

// Takes null for a missing object and leaves one alone that is already in the wanted state, so it
// can be called every frame.
void SetActive(Engine::SceneObject* object, bool active) {
    if (object && object->ActiveSelf() != active)
        object->SetActive(active);
}

} // namespace

// The strings are the names under which the fields are registered, so they must stay in step with
// the layouts that use them.
void Hud::Register(Engine::TypeRegistry& types) {
    types.Behaviour<Hud>("Hud")
        .Field("_playInfo", &Hud::_playInfo)
        .Field("_hearts", &Hud::_hearts)
        .Field("_heartsLost", &Hud::_heartsLost)
        .Field("_progress", &Hud::_progress)
        .Field("_stopCleared", &Hud::_stopCleared)
        .Field("_hitMarker", &Hud::_hitMarker)
        .Field("_hitLabel", &Hud::_hitLabel)
        .Field("_threat", &Hud::_threat)
        .Field("_completeFigures", &Hud::_completeFigures)
        .Field("_completeStars", &Hud::_completeStars)
        .Field("_failFigures", &Hud::_failFigures)
        .Field("_startBest", &Hud::_startBest);
}

std::string Hud::StarText(int stars) {
    // Clamped first so that full and empty stars always make three: 2 gives two full and one
    // empty, 5 gives three full.
    stars = std::clamp(stars, 0, 3);
    return Repeat(FullStar, stars) + Repeat(EmptyStar, 3 - stars);
}

// Hides the signs until something calls for them, whatever state the layout left them in.
void Hud::EngineBegin() {
    ShowPlayInfo(false);
    SetActive(_stopCleared ? &_stopCleared->Object() : nullptr, false);
    SetActive(_hitMarker ? &_hitMarker->Object() : nullptr, false);
    SetActive(_threat ? &_threat->Object() : nullptr, false);
    // The start hint tells which level comes and the best it was played.
    if (Engine::Text* best = _startBest.Get()) {
        Engine::PrefsStore* prefs = GetServices().prefs;
        // The stored level counts from zero and is shown from one. Without preferences the text is
        // "Level 1", and with no stars yet the best is left out.
        const int level = prefs ? std::max(0, GameState::StoredLevel(*prefs)) : 0;
        const int stars = prefs ? BestStars(*prefs, level) : 0;
        best->text = "Level " + std::to_string(level + 1) + (stars > 0 ? "   Best " + StarText(stars) : "");
    }
}

void Hud::ShowPlayInfo(bool shown) {
    SetActive(_playInfo.Get(), shown);
}

void Hud::SetHealth(int health, int maxHealth) {
    // The inner max keeps the bounds in order, as std::clamp is undefined when the upper one is
    // below the lower.
    health = std::clamp(health, 0, std::max(maxHealth, 0));
    // A negative _shownHealth means nothing has been shown yet, so the first value does not flash.
    // Going from 3 to 2 does, going from 2 to 3 does not.
    if (_shownHealth >= 0 && health < _shownHealth)
        _healthFlash = HealthFlashSeconds;
    if (health == _shownHealth)
        return;
    _shownHealth = health;
    if (Engine::Text* hearts = _hearts.Get())
        hearts->text = Repeat(Heart, health);
    // This text holds the full number, not the difference: 2 of 3 gives two hearts above and three
    // here.
    if (Engine::Text* lost = _heartsLost.Get())
        lost->text = Repeat(Heart, maxHealth);
}

void Hud::SetProgress(int level, int stopsCleared, int stops) {
    // Cleared stops are capped at the total before comparing, so 7 of 5 shows as 5/5 and a further
    // rise changes nothing.
    const glm::ivec3 shown{level, std::min(stopsCleared, stops), stops};
    if (shown == _shownProgress)
        return;
    _shownProgress = shown;
    if (Engine::Text* progress = _progress.Get())
        progress->text = "Level " + std::to_string(level + 1) + "  \u00B7  " + std::to_string(shown.y) + "/" +
                         std::to_string(stops) + " stops";
}

void Hud::StopCleared() {
    // A second call while the sign is up starts its time afresh.
    _stopClearedLeft = StopClearedSeconds;
    SetActive(_stopCleared ? &_stopCleared->Object() : nullptr, true);
}

void Hud::PlaceAt(Engine::UiRect& rect, glm::vec2 screen, glm::vec2 size) const {
    const Engine::Canvas* canvas = Engine::CanvasOf(rect.Object());
    // The floor prevents a division by zero; without a canvas, pixels are taken as they are.
    const float scale = canvas ? std::max(canvas->Scale(), 1e-3f) : 1.0f;
    // Turns screen pixels into canvas units. At scale 2, the point (800, 600) becomes (400, 300),
    // and a size of 40 then spans 380 to 420 and 280 to 320.
    const glm::vec2 centre = screen / scale;
    // With both anchors on the same corner the offsets alone give place and size, whatever the
    // parent's size.
    rect.anchorMin = glm::vec2(0.0f);
    rect.anchorMax = glm::vec2(0.0f);
    rect.offsetMin = centre - size * 0.5f;
    rect.offsetMax = centre + size * 0.5f;
}

// The label is coloured separately, as it is a text and the search takes only images.
void Hud::TintHitMarker(const glm::vec4& color) {
    if (Engine::UiRect* marker = _hitMarker.Get())
        for (Engine::Image* bar : marker->Object().GetBehavioursInChildren<Engine::Image>(true))
            bar->color = color;
    if (Engine::Text* label = _hitLabel.Get())
        label->color = color;
}

// There is one marker, so a new hit moves it and replaces the look of the one before.
void Hud::ShowHit(glm::vec2 screen, HitKind kind) {
    Engine::UiRect* marker = _hitMarker.Get();
    if (!marker)
        return;
    // A plain hit is a small white cross; a kill is red and larger; a head shot is gold and says so.
    const bool head = kind == HitKind::Head || kind == HitKind::HeadKill;
    const bool kill = kind == HitKind::Kill || kind == HitKind::HeadKill;
    // A head kill is 64 across, a kill or a head hit 52, a body hit 40. For the colour below, head
    // goes before kill, so a head kill is gold, not red.
    const float size = kind == HitKind::HeadKill ? 64.0f : kill || head ? 52.0f : 40.0f;
    _hitColor = head   ? glm::vec4(1.0f, 0.80f, 0.25f, 1.0f)
                : kill ? glm::vec4(1.0f, 0.25f, 0.18f, 1.0f)
                       : glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
    PlaceAt(*marker, screen, glm::vec2(size));
    TintHitMarker(_hitColor);
    if (Engine::Text* label = _hitLabel.Get()) {
        label->text = head ? (kill ? "HEAD SHOT" : "HEAD") : "";
        SetActive(&label->Object(), head);
    }
    SetActive(&marker->Object(), true);
    _hitLeft = HitMarkerSeconds;
}

void Hud::ShowThreat(glm::vec2 direction) {
    Engine::Text* threat = _threat.Get();
    auto* rect = threat ? threat->Object().GetBehaviour<Engine::UiRect>() : nullptr;
    const Engine::Canvas* canvas = threat ? Engine::CanvasOf(threat->Object()) : nullptr;
    // A direction of almost no length cannot be normalised.
    if (!rect || !canvas || glm::length(direction) < 1e-4f)
        return;
    const glm::vec2 screen = canvas->Rect().max;
    const float scale = std::max(canvas->Scale(), 1e-3f);
    // From the middle of the screen along the direction to where it leaves the inset frame.
    const glm::vec2 half = screen * 0.5f - glm::vec2(ThreatInset * scale);
    const glm::vec2 dir = glm::normalize(direction);
    // The nearer edge decides; 1e9 stands for an edge the direction never meets. On a 1000 by 600
    // screen at scale 1 the half frame is (466, 266). For (0.8, 0.6) the sides are 582.5 away and
    // the top 443.3, so the arrow lands at about (854.7, 566).
    const float reach = std::min(std::abs(dir.x) > 1e-4f ? half.x / std::abs(dir.x) : 1e9f,
                                 std::abs(dir.y) > 1e-4f ? half.y / std::abs(dir.y) : 1e9f);
    const glm::vec2 at = screen * 0.5f + dir * reach;
    // The arrow that points nearest the shooter's way.
    if (std::abs(dir.x) >= std::abs(dir.y))
        threat->text = dir.x > 0.0f ? "\u25BA" : "\u25C4";
    else
        threat->text = dir.y > 0.0f ? "\u25B2" : "\u25BC";
    PlaceAt(*rect, at, glm::vec2(64.0f));
    SetActive(&threat->Object(), true);
    _threatLeft = ThreatSeconds;
}

// The stars of this run come from the score, while bestStars is the best including it. A failed
// level gets only the figures, without stars.
void Hud::ShowResults(int level, const RunScore& score, int bestStars, bool completed) {
    // Accuracy is a fraction, so 0.666 shows as 67%.
    const int percent = static_cast<int>(std::lround(score.Accuracy() * 100.0f));
    const std::string figures = "Level " + std::to_string(level + 1) + "\n" + "Kills " +
                                std::to_string(score.kills) + "    Head shots " +
                                std::to_string(score.headShots) + "\n" + "Accuracy " +
                                std::to_string(percent) + "%    Time " + Seconds(score.seconds);
    if (completed) {
        if (Engine::Text* text = _completeFigures.Get())
            text->text = figures + (score.newBest ? "\nNew best!" : "\nBest " + StarText(bestStars));
        if (Engine::Text* stars = _completeStars.Get())
            stars->text = StarText(score.stars);
    } else if (Engine::Text* text = _failFigures.Get()) {
        text->text = figures;
    }
}

void Hud::EngineFrame() {
    const Engine::Time& time = *GetServices().time;
    // Returning before any countdown leaves the signs as they are until play goes on.
    if (time.Paused())
        return;
    const float dt = time.UnscaledDeltaTime();

    if (Engine::Text* hearts = _hearts.Get()) {
        // White while the remainder of 0.2 is above 0.1: with 0.75 s left it is 0.15 and white,
        // with 0.65 s left 0.05 and red. From 0.8 s that makes four blinks.
        _healthFlash = std::max(0.0f, _healthFlash - dt);
        // Blinks white a few times as a heart goes.
        const bool lit = _healthFlash > 0.0f && std::fmod(_healthFlash, 0.2f) > 0.1f;
        hearts->color = lit ? glm::vec4(1.0f) : glm::vec4(0.90f, 0.16f, 0.16f, 1.0f);
    }
    if (_stopClearedLeft > 0.0f) {
        _stopClearedLeft = std::max(0.0f, _stopClearedLeft - dt);
        if (Engine::Text* text = _stopCleared.Get()) {
            // Fully opaque until 0.4 s are left, then fading: 0.2 s left gives 0.5.
            text->color.a = std::min(1.0f, _stopClearedLeft / 0.4f);
            SetActive(&text->Object(), _stopClearedLeft > 0.0f);
        }
    }
    if (_hitLeft > 0.0f) {
        _hitLeft = std::max(0.0f, _hitLeft - dt);
        // The fade works on a copy, so _hitColor keeps its full strength for the next frame. The
        // marker stays opaque for the first half of its time and fades over the second.
        glm::vec4 color = _hitColor;
        color.a = std::min(1.0f, _hitLeft / (HitMarkerSeconds * 0.5f));
        TintHitMarker(color);
        if (_hitLeft <= 0.0f)
            SetActive(_hitMarker ? &_hitMarker->Object() : nullptr, false);
    }
    if (_threatLeft > 0.0f) {
        _threatLeft = std::max(0.0f, _threatLeft - dt);
        if (Engine::Text* threat = _threat.Get()) {
            // In each 0.3 s the arrow is bright for 0.2 s and dim for 0.1 s.
            threat->color.a = std::fmod(_threatLeft, 0.3f) > 0.1f ? 1.0f : 0.35f;
            SetActive(&threat->Object(), _threatLeft > 0.0f);
        }
    }
}

} // namespace Prairie::UI
