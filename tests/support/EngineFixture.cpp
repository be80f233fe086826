/*
 * Gives each test a private temporary folder and a headless engine that reads its assets and
 * preferences from there. The folder is filled before the engine is built, and the engine is
 * destroyed before the folder is removed.
 */
#include "support/EngineFixture.h"

#include <atomic>
#include <fstream>
#include <random>
#include <unistd.h>

namespace Testing {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device device;
    // Process id, counter and random number together keep folders apart, both within one process
    // and between test processes running at once.
    _path =
        std::filesystem::temp_directory_path() / ("prairie-test-" + std::to_string(getpid()) + "-" +
                                                  std::to_string(counter++) + "-" + std::to_string(device()));
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code error;
    // The linked fonts folder is removed as a link, so the source fonts stay.
    std::filesystem::remove_all(_path, error);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = _path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    return file;
}

EngineFixture::EngineFixture(uint32_t seed) {
    _folder.Write("assets/scenes.json", R"({"scenes": ["scenes/empty.json"]})");
    _folder.Write("assets/scenes/empty.json", R"({"objects": []})");
    // Every assets folder carries the fonts the game draws with.
    std::filesystem::create_directory_symlink(std::filesystem::path(PRAIRIE_SOURCE_ASSETS) / "fonts",
                                              _folder.Path() / "assets" / "fonts");
    Engine::EngineSettings settings;
    settings.assets = _folder.Path() / "assets";
    settings.prefsFile = _folder.Path() / "prefs.json";
    settings.seed = seed;
    settings.headless = true;
    _engine = std::make_unique<Engine::Runtime>(settings);
}

EngineFixture::~EngineFixture() {
    _engine.reset();
}

void EngineFixture::Step(int count, float dt) {
    for (int i = 0; i < count; ++i)
        _engine->Frame(dt);
}

} // namespace Testing
