#pragma once

#include "engine/scene/Behaviour.h"

#include <ctime>
#include <filesystem>
#include <string>

namespace Engine {
class TypeRegistry;
}

namespace Prairie {

// Writes a picture of the screen each time the S key goes down, named after the minute and second.
class ScreenshotMaker : public Engine::Behaviour {
public:
    static void Register(Engine::TypeRegistry& types);
    // "scr_{minute}_{second}.png", plain decimal numbers.
    static std::string FileName(const std::tm& time);
    // The screenshots folder under the user's data folder.
    static std::filesystem::path DefaultFolder();

    // Where screenshots go; the default folder when empty.
    std::string screenshotFolder;

    void EngineFrame() override;
};

} // namespace Prairie
