/*
 * Checks what the audio system passes on to its backend: which voices exist, how loud they are,
 * where they sound from and whether they are held. Most tests act on sources or on the system and
 * then read the result from the null backend, which keeps voices, gains and positions without a
 * sound device. Voices are looked up by the source's VoiceId. The last test builds a system by
 * hand around a backend that records the hold, so that it can drive time and suspension itself.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/detail/NullAudioBackend.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneNode.h"
#include "support/EngineFixture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

namespace {

using Engine::AudioClip;
using Engine::AudioSource;

std::shared_ptr<AudioClip> SilentClip(float seconds, int rate = 8000) {
    return std::make_shared<AudioClip>(std::vector<int16_t>(static_cast<size_t>(seconds * rate)), 1, rate);
}

// The members depend on their order: the fixture must exist before the two references into it are
// bound. The static_cast is unchecked and holds only while the fixture runs on the null backend.
struct AudioFixture {
    Testing::EngineFixture fixture;
    Engine::AudioSystem& audio = *fixture.Services().audio;
    Engine::NullAudioBackend& backend = static_cast<Engine::NullAudioBackend&>(audio.Backend());

    AudioSource& Source(const char* name, std::shared_ptr<AudioClip> clip) {
        auto& source = fixture.Scene().CreateObject(name).AddBehaviour<AudioSource>();
        source.playOnAwake = false;
        source.clip = std::move(clip);
        return source;
    }
};

TEST(AudioSystem, VariantsArePickedFromAStreamOfTheirOwn) {
    AudioFixture f;
    std::vector<std::shared_ptr<AudioClip>> variants = {SilentClip(0.1f), SilentClip(0.1f), SilentClip(0.1f)};
    AudioSource& impact = f.Source("Impact", nullptr);
    impact.variants = variants;
    std::set<const AudioClip*> heard;
    // The clips are equal in content, so they are told apart by address; the vector above keeps
    // them alive, so no address is reused. The watcher refers to a local set, which goes away
    // before the fixture does, and therefore has to be removed again.
    int id =
        f.audio.AddWatcher([&heard](const Engine::SoundStart& start) { heard.insert(start.clip.get()); });
    for (int i = 0; i < 30; ++i)
        impact.Play();
    f.audio.RemoveWatcher(id);
    EXPECT_EQ(heard.size(), 3u) << "each variant is heard";

    // The game's own random source has not moved: its next draw is the seed's first.
    Engine::Random fresh(1);
    EXPECT_EQ(f.fixture.Services().random->RangeInt(0, 1 << 30), fresh.RangeInt(0, 1 << 30));
}

TEST(AudioSystem, AOneShotThatRingsOutOutlivesItsObjectUntilTheSceneGoes) {
    AudioFixture f;
    AudioSource& ringing = f.Source("Explosion", SilentClip(0.5f));
    ringing.ringOut = true;
    AudioSource& cut = f.Source("Crate", SilentClip(0.5f));
    ringing.Play();
    cut.Play();
    EXPECT_EQ(f.backend.VoiceCount(), 2u);
    ringing.Object().Destroy();
    cut.Object().Destroy();
    f.fixture.Step();
    EXPECT_EQ(f.backend.VoiceCount(), 1u) << "the ringing one plays on, the other is cut off";
    // The ringing clip lasts 30 frames and has had one since its object was destroyed, so 40 more
    // go well past its end.
    f.fixture.Step(40);
    EXPECT_EQ(f.backend.VoiceCount(), 0u) << "freed once it has finished";

    // A sound left ringing when the scene goes is cut off with it.
    AudioSource& again = f.Source("Explosion", SilentClip(0.5f));
    again.ringOut = true;
    again.Play();
    again.Object().Destroy();
    // The step carries out the destruction, so the sound is already ringing without its object
    // when the scene goes.
    f.fixture.Step();
    f.audio.SceneUnloading();
    EXPECT_EQ(f.backend.VoiceCount(), 0u);
}

TEST(AudioSystem, VolumeMuteAndAmbienceReachWhatIsHeard) {
    AudioFixture f;
    AudioSource& wind = f.Source("Wind", SilentClip(1.0f));
    wind.loop = true;
    wind.ambience = true;
    wind.volume = 0.6f;
    AudioSource& shot = f.Source("Shot", SilentClip(0.2f));

    f.audio.SetAmbienceOn(false);
    wind.Play();
    shot.Play();
    EXPECT_FLOAT_EQ(f.backend.Gain(wind.VoiceId()), 0.0f) << "switched off before it starts";
    EXPECT_FLOAT_EQ(f.backend.Gain(shot.VoiceId()), 1.0f) << "only ambience falls silent";
    // No step is taken between a switch and the check, so each change has to reach voices that are
    // already playing at once. The source's own volume of 0.6 survives the silence and comes back.
    f.audio.SetAmbienceOn(true);
    EXPECT_FLOAT_EQ(f.backend.Gain(wind.VoiceId()), 0.6f);
    EXPECT_TRUE(wind.IsPlaying()) << "it kept its place while silent";

    f.audio.SetVolume(0.25f);
    EXPECT_FLOAT_EQ(f.backend.MasterGain(), 0.25f);
    f.audio.SetMuted(true);
    EXPECT_FLOAT_EQ(f.backend.MasterGain(), 0.0f);
    f.audio.SetMuted(false);
    EXPECT_FLOAT_EQ(f.backend.MasterGain(), 0.25f) << "unmuted it returns to the chosen volume";
    f.audio.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(f.audio.Volume(), 1.0f);
}

TEST(AudioSystem, APlacedSoundIsHeardFromWhereItsObjectStandsAndTheListenerFollowsTheCamera) {
    AudioFixture f;
    Engine::SceneObject& camera = f.fixture.Scene().CreateObject("Camera");
    camera.AddBehaviour<Engine::AudioListener>();
    camera.Node().SetPosition({1.0f, 1.6f, 2.0f});

    // Made at the origin and moved in the same frame, as an effect is: heard from where it ended up.
    auto detached = f.fixture.Scene().CreateDetached("Boom");
    auto& boom = detached->AddBehaviour<AudioSource>();
    boom.clip = SilentClip(0.5f);
    boom.spatial = true;
    // Attach starts the sound while the node is still at the origin. The move comes after that, so
    // the step has to carry the new position to a voice that already exists.
    f.fixture.Scene().Attach(detached);
    detached->Node().SetPosition({4.0f, 0.0f, 30.0f});
    AudioSource& click = f.Source("Click", SilentClip(0.1f));
    click.Play();
    f.fixture.Step();

    ASSERT_TRUE(boom.IsPlaying());
    EXPECT_TRUE(f.backend.Spatial(boom.VoiceId()));
    EXPECT_EQ(f.backend.Position(boom.VoiceId()), glm::vec3(4.0f, 0.0f, 30.0f));
    EXPECT_FALSE(f.backend.Spatial(click.VoiceId())) << "a sound not placed sits on the listener";
    EXPECT_EQ(f.backend.Listener(), glm::vec3(1.0f, 1.6f, 2.0f));
}

} // namespace

namespace {

// Remembers whether the system holds its voices.
struct HoldingBackend : Engine::NullAudioBackend {
    using NullAudioBackend::NullAudioBackend;
    bool held = false;
    void SetPaused(bool paused) override { held = paused; }
};

TEST(AudioSystem, HoldsTheSoundWhileTheAppIsAwayWhateverGameTimeDoes) {
    Engine::Time time;
    // The system takes ownership of the backend, so the reference is taken before the move and is
    // valid as long as the system lives. Time is declared first because it must outlive both.
    auto owned = std::make_unique<HoldingBackend>(time);
    HoldingBackend& backend = *owned;
    Engine::AudioSystem audio(std::move(owned), time);

    audio.SetAppSuspended(true);
    EXPECT_TRUE(backend.held) << "at once, not at the next frame";
    audio.LateFrame(0.0f);
    EXPECT_TRUE(backend.held) << "game time running does not let the sound go on";
    time.SetPaused(true);
    // Two conditions hold the sound, a suspended app and paused game time, and it goes on only
    // when neither applies. Here the first ends while the second still stands; the LateFrame below
    // then picks up the end of the pause.
    audio.SetAppSuspended(false);
    EXPECT_TRUE(backend.held) << "back with the game paused: still held";
    time.SetPaused(false);
    audio.LateFrame(0.0f);
    EXPECT_FALSE(backend.held);
}

} // namespace
