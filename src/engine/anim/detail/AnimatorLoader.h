#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Result.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace Engine {

class AssetDatabase;

// Reads animator and clip files ({"type": "Animator", ...}, {"type": "AnimationClip", ...}); errors name
// the file and the JSON pointer of the bad value. A state's clip given by path loads through `assets`.
Result<std::shared_ptr<Animator>> ReadAnimator(const nlohmann::json& root, const std::string& file,
                                               AssetDatabase& assets);
Result<std::shared_ptr<AnimationClip>> ReadAnimationClip(const nlohmann::json& root, const std::string& file);

// Teaches the asset database to load both kinds of file.
void RegisterAnimationLoaders(AssetDatabase& assets);

} // namespace Engine
