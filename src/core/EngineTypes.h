#pragma once

// The engine types that the game's components and authored data refer to. Components only hold
// handles and shared assets, so declarations are enough here; code that uses them includes the
// engine headers.
namespace Engine {
class AnimationController;
class AudioClip;
class BodyRenderer;
class Camera;
class Collider;
class DecalProjector;
struct DecalSettings;
class Material;
class ParticleSystem;
class Ragdoll;
class RigidBody;
class SceneNode;
class SceneObject;
class Template;
} // namespace Engine
