/*
 * Tests sound playback and the decoding of sound files without a sound device. The playback tests
 * step the engine fixture in frames of 1/60 s and count how long an AudioSource reads as playing,
 * so durations turn into exact frame counts. The file tests build WAV files in memory with Wav and
 * Bytes, or take the shipped sounds, and load them through the asset database or the loader
 * functions directly. Some compare two ways of reading the same file, which must agree; others
 * check that broken files give an error naming the file.
 */
#include "engine/audio/AudioSource.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/FileReader.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::AudioClip;
using Engine::AudioSource;

// One channel, so samples and frames are the same number: 0.5 s at 44100 Hz is 22050 zeros. A
// fraction of a sample is cut off.
std::shared_ptr<AudioClip> SilentClip(float seconds, int rate = 44100) {
    return std::make_shared<AudioClip>(std::vector<int16_t>(static_cast<size_t>(seconds * rate)), 1, rate);
}

// Turns playOnAwake off, so that a test decides with Play() when the sound starts. The clip is
// shared and may be given to several sources, or be null.
AudioSource& AddSource(Engine::SceneObject& object, std::shared_ptr<AudioClip> clip) {
    auto& source = object.AddBehaviour<AudioSource>();
    source.playOnAwake = false;
    source.clip = std::move(clip);
    return source;
}

// Frames of 1/60 s for which the source still reads as playing, stepping until it stops.
int FramesPlaying(Testing::EngineFixture& fixture, const AudioSource& source, int limit = 600) {
    // Checks before it steps, so a source that is not playing gives 0. The limit, 600 frames or 10
    // s, ends the loop for a source that never stops; the count is then the limit itself and the
    // caller's comparison fails.
    int frames = 0;
    while (source.IsPlaying() && frames < limit) {
        fixture.Step();
        ++frames;
    }
    return frames;
}

TEST(AudioSource, HeadlessPlaybackLastsTheClipsDurationInGameTime) {
    Testing::EngineFixture fixture;
    EXPECT_STREQ(fixture.Services().audio->Backend().Name(), "null");
    AudioSource& source = AddSource(fixture.Scene().CreateObject("Speaker"), SilentClip(0.5f));
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // 0.5 s at 60 frames a second.
    EXPECT_EQ(FramesPlaying(fixture, source), 30);

    // Played again it starts over; a paused clock holds it where it is.
    source.Play();
    fixture.Step(15);
    fixture.Services().time->SetPaused(true);
    // The first 15 frames used up half of the clip. 200 more would end it several times over if a
    // paused clock still moved it; afterwards exactly the other 15 must remain.
    fixture.Step(200);
    EXPECT_TRUE(source.IsPlaying());
    fixture.Services().time->SetPaused(false);
    EXPECT_EQ(FramesPlaying(fixture, source), 15);
}

TEST(AudioSource, OverlappingSourcesPlayIndependently) {
    Testing::EngineFixture fixture;
    Engine::SceneObject& speaker = fixture.Scene().CreateObject("Speaker");
    // Both sources hold this same clip, so the test also shows that the playing position belongs
    // to the source and not to the clip.
    const auto shot = SilentClip(0.5f);
    AudioSource& first = AddSource(speaker, shot);
    AudioSource& second = AddSource(speaker, shot);
    first.Play();
    fixture.Step(12);
    second.Play();
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying()) << "starting one source does not cut off the other";
    // The first source has now run 12 + 18 = 30 frames, its full length. The second has run 18 and
    // has 12 left.
    fixture.Step(18);
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_EQ(FramesPlaying(fixture, second), 12);
}

TEST(AudioSource, NoClipNeverPlaysLoopsPlayUntilStoppedAndPlayOnAwakeStartsItself) {
    Testing::EngineFixture fixture;
    Engine::SceneObject& speaker = fixture.Scene().CreateObject("Speaker");
    AudioSource& silent = AddSource(speaker, nullptr);
    silent.Play();
    EXPECT_FALSE(silent.IsPlaying()) << "with no clip a source stops at once";

    AudioSource& music = AddSource(speaker, SilentClip(0.25f));
    music.loop = true;
    music.Play();
    // 120 frames are 2 s, eight times the length of the clip.
    fixture.Step(120);
    EXPECT_TRUE(music.IsPlaying());
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());

    // A source built detached with its fields set plays as soon as it becomes part of the scene.
    auto detached = fixture.Scene().CreateDetached("Jingle");
    // Added without AddSource, which would turn playOnAwake off. The clip has to be set before
    // Attach, since that is when the source starts.
    auto& jingle = detached->AddBehaviour<AudioSource>();
    jingle.clip = SilentClip(0.25f);
    fixture.Scene().Attach(detached);
    EXPECT_TRUE(jingle.IsPlaying());
    detached->SetActive(false);
    EXPECT_FALSE(jingle.IsPlaying()) << "a switched-off source is silent";
}

// A WAV file: the RIFF header, a format chunk and a data chunk holding `data`.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data) {
    // The header takes 44 bytes, and tests below patch or cut it by offset: the RIFF size is at 4,
    // the format chunk at 12, the byte rate at 28, the data size at 40 and the samples at 44.
    // Moving a field here means changing those offsets.
    std::string out;
    // Copies the number as it lies in memory. WAV stores numbers with the low byte first, so this
    // relies on a little-endian machine.
    auto put32 = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&out](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    // Bytes in one frame across its channels: 4 for 16-bit stereo, 0 for the row with zero
    // channels.
    const uint16_t blockAlign = static_cast<uint16_t>(channels * bits / 8);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    put32(static_cast<uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    put32(16);
    put16(format);
    put16(channels);
    put32(rate);
    put32(rate * blockAlign);
    put16(blockAlign);
    put16(bits);
    out += "data";
    put32(static_cast<uint32_t>(data.size()));
    out += data;
    return out;
}

// The raw memory of the values, so T must be a plain number type. Callers name T because it cannot
// be deduced from a braced list.
template <class T> std::string Bytes(const std::vector<T>& values) {
    return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

TEST(AudioClipFile, DecodesWavFormatsTo16BitMonoOrStereo) {
    constexpr uint16_t Pcm = 1, Float = 3;
    struct Case {
        const char* name;
        std::string file;
        int channels, rate;
        size_t frames;
        int16_t firstSample;
    };
    // 8-bit samples are unsigned with silence at 128, so 255 becomes (255 - 128) * 256 = 32512.
    // The float -0.5 becomes -0.5 * 32768 = -16384. Six stereo samples are 3 frames, and four
    // channels are mixed down to two while the frame count stays 8000.
    const Case cases[] = {
        {"8-bit mono", Wav(Pcm, 1, 22050, 8, Bytes<uint8_t>({255, 128, 0, 128})), 1, 22050, 4, 32512},
        {"16-bit stereo", Wav(Pcm, 2, 44100, 16, Bytes<int16_t>({-1000, 1000, 5, 6, 7, 8})), 2, 44100, 3,
         -1000},
        {"float mono", Wav(Float, 1, 48000, 32, Bytes<float>({-0.5f, 0.25f})), 1, 48000, 2, -16384},
        {"four channels", Wav(Pcm, 4, 8000, 16, Bytes<int16_t>(std::vector<int16_t>(4 * 8000))), 2, 8000,
         8000, 0},
    };
    Testing::EngineFixture fixture;
    for (const Case& c : cases) {
        const std::string path = std::string("sounds/") + c.name + ".wav";
        fixture.Folder().Write("assets/" + path, c.file);
        auto clip = fixture.GetEngine().Assets().Load<AudioClip>(path);
        ASSERT_TRUE(clip) << c.name << ": " << clip.GetError().ToString();
        EXPECT_EQ(clip.Value()->Channels(), c.channels) << c.name;
        EXPECT_EQ(clip.Value()->SampleRate(), c.rate) << c.name;
        EXPECT_EQ(clip.Value()->FrameCount(), c.frames) << c.name;
        // Allows for a converter that rounds or scales by 32767 instead of 32768.
        EXPECT_NEAR(clip.Value()->Samples()[0], c.firstSample, 2) << c.name;
        EXPECT_FLOAT_EQ(clip.Value()->Duration(), static_cast<float>(c.frames) / static_cast<float>(c.rate))
            << c.name;
    }
}

// The loader takes plain 16-bit files itself and everything else through SDL: both ways must give the
// same clip, for every shipped sound and for files just off the plain layout.
TEST(AudioClipFile, PlainSixteenBitFilesDecodeAsSdlDecodesThem) {
    // Holds both ends of the 16-bit range, where a detour through another sample format would
    // first show.
    const std::string mono = Wav(1, 1, 44100, 16, Bytes<int16_t>({1, -2, 300, -32768, 32767, 0}));
    std::string longerFormat = mono; // the byte rate says something else
    // Changes the low byte of the byte rate, 88200 or 0x15888, to give 88081, which no longer
    // matches the rate and frame size.
    longerFormat[28] = '\x11';
    std::string trailingChunk =
        Wav(1, 2, 22050, 16, Bytes<int16_t>({-7, 7, 9, -9})) + "LIST" + std::string("\x04\0\0\0abcd", 8);
    // The added LIST chunk is 12 bytes: name, size and "abcd". The RIFF size grows from 44 to 56
    // to cover it, which fits in its low byte without a carry.
    trailingChunk[4] = static_cast<char>(trailingChunk[4] + 12);
    // In the last entry three samples of stereo make one and a half frames, so both ways must
    // treat the leftover sample alike.
    std::vector<std::pair<std::string, std::string>> files = {
        {"mono", mono},
        {"stereo", Wav(1, 2, 48000, 16, Bytes<int16_t>({-1000, 1000, 5, 6}))},
        {"odd byte rate", longerFormat},
        {"chunk after the samples", trailingChunk},
        {"half a frame more", Wav(1, 2, 8000, 16, Bytes<int16_t>({1, 2, 3}))},
    };
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(PRAIRIE_SOURCE_ASSETS) / "sounds"))
        files.push_back({entry.path().filename().string(), Engine::ReadFileText(entry.path(), "").Value()});
    const Testing::TempDir folder;
    for (const auto& [name, bytes] : files) {
        auto loaded = Engine::LoadWavClip(folder.Write(name + ".wav", bytes), name);
        auto decoded = Engine::DecodeWavWithSdl(bytes, name);
        // Refusing a file counts as agreement as long as both ways refuse it; there is then no
        // clip to compare.
        ASSERT_EQ(static_cast<bool>(loaded), static_cast<bool>(decoded)) << name;
        if (!loaded)
            continue;
        EXPECT_EQ(loaded.Value()->Samples(), decoded.Value()->Samples()) << name;
        EXPECT_EQ(loaded.Value()->Channels(), decoded.Value()->Channels()) << name;
        EXPECT_EQ(loaded.Value()->SampleRate(), decoded.Value()->SampleRate()) << name;
        EXPECT_EQ(loaded.Value()->Name(), name);
    }
    // Five of the files are built above, so this fails if the folder gave fewer than 16 and the
    // comparison covered little.
    EXPECT_GT(files.size(), 20u) << "the shipped sounds are among the files";
}

// A run in which nothing is heard times its sounds by lengths read from the files' last pages: they must
// be the lengths that decoding gives, or the run would play differently with a sound device.
TEST(AudioClipFile, MeasuringAShippedOggFileGivesTheLengthDecodingGives) {
    size_t measured = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(PRAIRIE_SOURCE_ASSETS) / "sounds")) {
        if (entry.path().extension() != ".ogg")
            continue;
        const std::string name = entry.path().filename().string();
        auto length = Engine::LoadSoundClip(entry.path(), name, Engine::SoundContent::LengthOnly);
        auto decoded = Engine::LoadSoundClip(entry.path(), name, Engine::SoundContent::Samples);
        ASSERT_TRUE(length && decoded) << name;
        // Shows that the length really came without decoding; otherwise the comparisons below
        // would set two decoded clips against each other.
        EXPECT_TRUE(length.Value()->Samples().empty()) << name;
        EXPECT_EQ(length.Value()->FrameCount(), decoded.Value()->FrameCount()) << name;
        EXPECT_EQ(length.Value()->Duration(), decoded.Value()->Duration()) << name;
        EXPECT_EQ(length.Value()->Channels(), decoded.Value()->Channels()) << name;
        EXPECT_EQ(length.Value()->SampleRate(), decoded.Value()->SampleRate()) << name;
        EXPECT_EQ(length.Value()->Name(), name);
        ++measured;
    }
    // Without this count the test would pass on a folder with no Ogg files.
    EXPECT_GT(measured, 20u) << "the shipped sounds are Ogg Vorbis files";
}

TEST(AudioClipFile, AMissingOrBrokenSoundIsALoadErrorNamingTheFile) {
    const std::string good = Wav(1, 1, 44100, 16, Bytes<int16_t>({1, 2, 3, 4}));
    struct Case {
        const char* name;
        std::string content;
        // When left empty it is found in any message, so such a row only checks that loading fails
        // and names the file.
        const char* message = ""; // a part of the message, when it matters
    };
    // The cuts follow the layout in Wav: 12 bytes end after "WAVE", dropping 8 leaves out "RIFF"
    // and its size, and 30 end in the middle of the byte rate. The huge size is F0 FF FF FF, low
    // byte first, which is 4294967280, put in place of bytes 40 to 43 with the 8 real bytes after
    // it.
    const Case cases[] = {
        {"empty", ""},
        {"text", "this is not a sound"},
        {"header only", good.substr(0, 12)},
        {"no format chunk", std::string("RIFF\x04\0\0\0WAVE", 12)},
        // The decoder would read a chunk list that lacks the RIFF header, and what its chunks claim.
        {"no RIFF header", good.substr(8), "no RIFF WAVE header"},
        {"cut in the format chunk", good.substr(0, 30)},
        {"zero channels", Wav(1, 0, 44100, 16, Bytes<int16_t>({1, 2}))},
        {"unknown encoding", Wav(77, 1, 44100, 16, Bytes<int16_t>({1, 2}))},
        {"no samples", Wav(1, 1, 44100, 16, ""), "holds no samples"},
        // A data chunk claiming four gigabytes is refused before anything is allocated for it.
        {"claims gigabytes", good.substr(0, 40) + std::string("\xF0\xFF\xFF\xFF", 4) + good.substr(44),
         "the 'data' chunk claims 4294967280 bytes, but only 8 follow"},
        // Ogg pages are told by their first bytes, whatever the file is called.
        {"ogg capture only", "OggS", "not a readable Ogg Vorbis file"},
        {"ogg page of noise", "OggS" + std::string(200, '\x5A'), "not a readable Ogg Vorbis file"},
    };
    Testing::EngineFixture fixture;
    for (const Case& c : cases) {
        const std::string path = std::string("sounds/") + c.name + ".wav";
        fixture.Folder().Write("assets/" + path, c.content);
        // The headless fixture reads lengths only; a run that is heard decodes the samples.
        auto clip = fixture.GetEngine().Assets().Load<AudioClip>(path);
        auto decoded = Engine::LoadSoundClip(fixture.Folder().Path() / "assets" / path, path);
        // Both ways of loading must refuse the file under the same name, which is why
        // LoadSoundClip is given the asset path as its name.
        for (const auto* loaded : {&clip, &decoded}) {
            ASSERT_FALSE(*loaded) << c.name;
            EXPECT_EQ(loaded->GetError().file, path) << c.name;
            EXPECT_NE(loaded->GetError().message.find(c.message), std::string::npos)
                << loaded->GetError().message;
        }
    }
    auto missing = fixture.GetEngine().Assets().Load<AudioClip>("sounds/none.ogg");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.GetError().ToString().find("sounds/none.ogg"), std::string::npos);
}

TEST(AudioClipFile, TheShippedShotIsAShortLoudMonoClip) {
    Testing::EngineFixture fixture;
    // A second database over the shipped assets, since the fixture's own reads its temporary
    // folder. Its audio loaders are registered before the first clip is loaded.
    Engine::AssetDatabase shipped(PRAIRIE_SOURCE_ASSETS, fixture.GetEngine().Types());
    Engine::RegisterAudioLoaders(shipped);
    auto shot = shipped.Load<AudioClip>("sounds/shot_1.ogg");
    ASSERT_TRUE(shot) << shot.GetError().ToString();
    const AudioClip& clip = *shot.Value();
    EXPECT_EQ(clip.Channels(), 1);
    EXPECT_EQ(clip.SampleRate(), 44100);
    EXPECT_NEAR(clip.Duration(), 0.35f, 0.01f);
    int peak = 0;
    for (int16_t sample : clip.Samples())
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    // Lossy coding moves the peak, so the sound tool encodes until the decoded peak is at most -1 dBFS.
    const double peakDbfs = 20.0 * std::log10(peak / 32767.0);
    // At -1 dBFS the peak is about 29204, at -2 about 26028, so it must lie between the two. A
    // silent clip gives minus infinity, which passes here but fails the next check.
    EXPECT_LE(peakDbfs, -1.0) << "it never clips";
    EXPECT_GT(peakDbfs, -2.0) << "normalised to about -1 dBFS";
    EXPECT_LT(std::abs(clip.Samples().back()), 100) << "it ends on silence, without a click";
}

TEST(AudioClipFile, ASourceInATemplateLoadsItsClipAndPlaysOnAwake) {
    Testing::EngineFixture fixture;
    fixture.Folder().Write("assets/sounds/blip.wav",
                           Wav(1, 1, 1000, 16, Bytes<int16_t>(std::vector<int16_t>(250))));
    fixture.Folder().Write(
        "assets/templates/speaker.json",
        R"({"name": "Speaker", "behaviours": [{"type": "AudioSource", "clip": "sounds/blip.wav",
                               "volume": 0.5}]})");
    auto speaker = fixture.GetEngine().Assets().Load<Engine::Template>("templates/speaker.json");
    ASSERT_TRUE(speaker) << speaker.GetError().ToString();
    auto clone = speaker.Value()->Instantiate(fixture.Scene());
    ASSERT_TRUE(clone);
    // The template leaves playOnAwake out, so the clone has to start by its default as soon as it
    // is in the scene, with no call to Play().
    const AudioSource& source = *clone.Value()->GetBehaviour<AudioSource>();
    ASSERT_TRUE(source.clip);
    EXPECT_FLOAT_EQ(source.clip->Duration(), 0.25f);
    EXPECT_FLOAT_EQ(source.volume, 0.5f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(FramesPlaying(fixture, source), 15);
}

} // namespace
