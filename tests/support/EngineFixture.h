#pragma once

#include "engine/app/Runtime.h"
#include "engine/scene/Scene.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Testing {

// A folder under the system's temporary folder that is removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    // Writes `text` to a file under the folder (creating sub-folders) and returns its full path.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path _path;
};

// The real headless engine with an empty scene, its own assets folder and preference file, so a test
// can build a small scene in code (or from files it writes) and step frames.
class EngineFixture {
public:
    explicit EngineFixture(uint32_t seed = 1);
    ~EngineFixture();

    Engine::Runtime& GetEngine() { return *_engine; }
    Engine::Services& Services() { return _engine->GetServices(); }
    Engine::Scene& Scene() { return _engine->CurrentScene(); }
    const TempDir& Folder() const { return _folder; }

    // Steps `count` frames of `dt` seconds each.
    void Step(int count = 1, float dt = 1.0f / 60.0f);

private:
    TempDir _folder;
    std::unique_ptr<Engine::Runtime> _engine;
};

} // namespace Testing
