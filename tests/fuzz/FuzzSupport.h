#pragma once

#include "engine/app/Runtime.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

// What the fuzz targets share: a scratch copy of the shipped assets to place an input in, and a quiet
// headless runtime over it.
namespace Fuzz {

// A folder made once per process and removed at exit: every entry of the shipped assets linked in,
// beside a real folder "fuzz/" that inputs are written to, so an input can name shipped files while the
// shipped files themselves are never written.
const std::filesystem::path& Assets();
// A scratch folder of this process, removed at exit.
const std::filesystem::path& Scratch();

// Writes the input to a file of the scratch assets ("fuzz/input.json") and returns its full path.
std::filesystem::path WriteAsset(const std::string& relative, const uint8_t* data, std::size_t size);
// Writes the input to a file of the scratch folder and returns its full path.
std::filesystem::path WriteScratch(const std::string& name, const uint8_t* data, std::size_t size);

// Writes the input to that file of the scratch assets and runs the validator over it, as
// `prairie validate` would.
void WriteAndValidate(const std::string& relative, const uint8_t* data, std::size_t size);

// A headless runtime over the scratch assets with the game's types, its progress in the scratch folder
// and the log silenced.
std::unique_ptr<Engine::Runtime> MakeRuntime();

} // namespace Fuzz
