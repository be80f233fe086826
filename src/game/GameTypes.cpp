/*
 * Ties the names used in authored data to the C++ types, fields and methods behind them.
 * RegisterGameTypes is the one entry point: it first runs three local helpers, for authored data,
 * scene views and screens, then calls the static Register of the types that list their own
 * members. All of them write into the same TypeRegistry, which the caller owns. A string here is
 * independent of the C++ identifier beside it, so renaming a member leaves the authored name as it
 * was, while changing the string changes the name data must use.
 */
#include "game/GameTypes.h"

#include "bonus/ATTR.h"
#include "bonus/AdBanner.h"
#include "bonus/AdInterstitial.h"
#include "bonus/AdRewarded.h"
#include "bonus/AdsInitializer.h"
#include "bonus/AttributionManager.h"
#include "bonus/BonusView.h"
#include "bonus/RewardedAdBtn.h"
#include "combat/BulletView.h"
#include "combat/ExplosivesView.h"
#include "combat/PropViews.h"
#include "core/GameConfig.h"
#include "core/LevelData.h"
#include "core/PlayerView.h"
#include "enemies/EnemyView.h"
#include "enemies/HostageView.h"
#include "engine/anim/AnimationController.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/DecalSettings.h"
#include "engine/render/BodyRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "fx/JustRotator.h"
#include "fx/LevelAmbience.h"
#include "fx/LevelMusic.h"
#include "fx/SurfaceSound.h"
#include "game/EcsStartup.h"
#include "ui/GameUI.h"
#include "ui/Hud.h"
#include "ui/PauseMenu.h"
#include "ui/ScreenshotMaker.h"
#include "ui/UIButton.h"
#include "ui/UIPanel.h"

namespace Prairie {

namespace {

void RegisterAuthoredData(Engine::TypeRegistry& types) {
    // The level list alone goes through FieldReadOnUse: a level's file is read when that level is
    // first played, not along with the config. A broken level therefore shows up as a failed
    // Instantiate in EcsStartup::SelectLevel, which logs it and leaves the game without a level.
    types.Asset<GameConfig>("GameConfig")
        .Field("bulletPrefab", &GameConfig::bulletPrefab)
        .Field("playerViewPrefab", &GameConfig::playerViewPrefab)
        .Field("hitDecalPrefab", &GameConfig::hitDecalPrefab)
        .Field("ragdolledStateTime", &GameConfig::ragdolledStateTime)
        .Field("EffectPrefabs", &GameConfig::EffectPrefabs)
        .Field("killedEnemyMaterial", &GameConfig::killedEnemyMaterial)
        .Field("playerHealth", &GameConfig::playerHealth)
        .FieldReadOnUse("levels", &GameConfig::levels)
        .Field("enemyMoveSpeed", &GameConfig::enemyMoveSpeed)
        .Field("bonusTime", &GameConfig::bonusTime)
        .Field("hitDecal", &GameConfig::hitDecal)
        .Field("sounds", &GameConfig::sounds)
        .Field("shotVariants", &GameConfig::shotVariants);
    // LevelAmbience looks this behaviour up in the scene and plays `ambience` in place of its
    // source's own clip; a level that leaves it unset keeps the source's clip.
    types.Behaviour<LevelData>("LevelData")
        .Field("playerSpawn", &LevelData::playerSpawn)
        .Field("waypoints", &LevelData::waypoints)
        .Field("ambience", &LevelData::ambience);
    types.Behaviour<Waypoint>("Waypoint")
        .Field("point", &Waypoint::point)
        .Field("enemies", &Waypoint::enemies)
        .Field("jump", &Waypoint::jump)
        .Field("moveSpeed", &Waypoint::moveSpeed)
        .Field("rotateSpeed", &Waypoint::rotateSpeed)
        .Field("hostages", &Waypoint::hostages);
    // EcsStartup hands this camera to GameFeel and aims the tutorial's shots through it; with no
    // camera the tutorial still starts the game but fires nothing.
    types.Behaviour<SceneData>("SceneData").Field("camera", &SceneData::camera);
    types.Behaviour<PlayerView>("PlayerView")
        .Field("cameraPlace", &PlayerView::cameraPlace)
        .Field("muzzle", &PlayerView::muzzle)
        .Field("arms", &PlayerView::arms)
        .Field("armsAnimator", &PlayerView::armsAnimator)
        .Field("bonusArmsAnimators", &PlayerView::bonusArmsAnimators)
        .Field("bonusArms", &PlayerView::bonusArms);
}

void RegisterViews(Engine::TypeRegistry& types) {
    // OnMeleeAttack is registered by name as well as the fields, so it can be reached without a
    // C++ call to it; renaming the string cuts off whatever uses that name.
    types.Behaviour<EnemyView>("EnemyView")
        .Field("distant", &EnemyView::distant)
        .Field("tutorial", &EnemyView::tutorial)
        .Field("renderer", &EnemyView::renderer)
        .Method("OnMeleeAttack", &EnemyView::OnMeleeAttack);
    types.Behaviour<HostageView>("HostageView")
        .Field("animator", &HostageView::animator)
        .Field("emotionSmile", &HostageView::emotionSmile)
        .Field("emotionCry", &HostageView::emotionCry);
    types.Behaviour<ExplosivesView>("ExplosivesView").Field("range", &ExplosivesView::range);
    // Each prop kind is its own type, PropView<Kind>, registered under the kind's table name
    // followed by "View". The index reaches the lambda as a template argument because it selects a
    // type, and the same index picks the name, so type and name cannot drift apart. Changing a
    // name in PropKinds changes the name authored data must use.
    ForEachPropKind(
        [&]<size_t Kind>() { types.Behaviour<PropView<Kind>>(std::string(PropKinds[Kind].name) + "View"); });
    types.Behaviour<BonusView>("BonusView");
    types.Behaviour<BulletView>("BulletView").Field("impactSounds", &BulletView::impactSounds);
    // A struck object's own `impacts` take the place of the bullet's default sounds, the
    // `impactSounds` registered for BulletView just above.
    types.Behaviour<SurfaceSound>("SurfaceSound")
        .Field("impacts", &SurfaceSound::impacts)
        .Field("nearDistance", &SurfaceSound::nearDistance);
    types.Behaviour<LevelAmbience>("LevelAmbience").Field("_source", &LevelAmbience::_source);
}

void RegisterScreens(Engine::TypeRegistry& types) {
    // ShowStartHint is also called directly by EcsStartup, so a change to its signature has to
    // suit both that call and its registration here.
    types.Behaviour<GameUI>("GameUI")
        .Field("_completePanel", &GameUI::_completePanel)
        .Field("_failPanel", &GameUI::_failPanel)
        .Field("_damageIndicator", &GameUI::_damageIndicator)
        .Field("_startHint", &GameUI::_startHint)
        .Field("_adInterstitial", &GameUI::_adInterstitial)
        .Field("tutorialPanel", &GameUI::tutorialPanel)
        .Field("_hud", &GameUI::_hud)
        .Method("ShowStartHint", &GameUI::ShowStartHint)
        .Method("ShowCompletePanel", &GameUI::ShowCompletePanel)
        .Method("ShowFailPanel", &GameUI::ShowFailPanel)
        .Method("Blink", &GameUI::Blink)
        .Method("OnContinueClicked", &GameUI::OnContinueClicked)
        .Method("OnRestartClicked", &GameUI::OnRestartClicked);
    types.Behaviour<UI::UIPanel>("UIPanel").Method("Show", &UI::UIPanel::Show);
    // Show is inherited, so its address is a pointer to a member of UIPanel even when registered
    // for TutorialPanel. The argument type is spelled out here, unlike in the UIPanel line above,
    // where the method belongs to the registered type itself.
    types.Behaviour<UI::TutorialPanel>("TutorialPanel").Method<bool>("Show", &UI::UIPanel::Show);
}

} // namespace

void RegisterGameTypes(Engine::TypeRegistry& types) {
    RegisterAuthoredData(types);
    RegisterViews(types);
    RegisterScreens(types);
    EcsStartup::Register(types);
    RewardedAdBtn::Register(types);
    AdRewarded::Register(types);
    AdInterstitial::Register(types);
    AdBanner::Register(types);
    AdsInitializer::Register(types);
    ATTR::Register(types);
    AttributionManager::Register(types);
    UI::UIButton::Register(types);
    UI::PauseMenu::Register(types);
    UI::Hud::Register(types);
    LevelMusic::Register(types);
    ScreenshotMaker::Register(types);
    JustRotator::Register(types);
}

} // namespace Prairie
