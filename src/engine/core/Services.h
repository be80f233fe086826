#pragma once

namespace Engine {

class AdNetwork;
class AnimationSystem;
class AssetDatabase;
class Attribution;
class AudioSystem;
class DecalSystem;
class FrameProfile;
class Haptics;
class Input;
class LocalClock;
class MainThreadQueue;
class NetworkStatus;
class ParticleSystems;
class PhysicsWorld;
class PrefsStore;
class Random;
class Renderer;
class RoutineRunner;
class SceneManager;
class ScreenCapture;
class Time;
class TypeRegistry;
class UiSystem;

// The engine services of one running game, handed to every scene and from there to behaviours.
// A service that a run does not have (no window, say) is nullptr, or a stand-in that does nothing.
struct Services {
    Time* time = nullptr;
    Random* random = nullptr;
    RoutineRunner* routines = nullptr;
    MainThreadQueue* mainThread = nullptr;
    PrefsStore* prefs = nullptr;
    TypeRegistry* types = nullptr;
    AssetDatabase* assets = nullptr;
    SceneManager* scenes = nullptr;
    PhysicsWorld* physics = nullptr;
    AnimationSystem* animation = nullptr;
    DecalSystem* decals = nullptr;
    ParticleSystems* particles = nullptr;
    AudioSystem* audio = nullptr;
    Input* input = nullptr;
    UiSystem* ui = nullptr;
    Renderer* renderer = nullptr;
    ScreenCapture* capture = nullptr;
    LocalClock* clock = nullptr;
    NetworkStatus* network = nullptr;
    AdNetwork* ads = nullptr;
    Attribution* attribution = nullptr;
    // The device's vibration, where it has one (a window run on a desktop, a phone, a browser).
    Haptics* haptics = nullptr;
    // Where the frame's phases count their CPU time when the run is profiled.
    FrameProfile* profile = nullptr;
};

} // namespace Engine
