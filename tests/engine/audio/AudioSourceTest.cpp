/*
 * Tests AudioSource on the simulated device, where a clip ends once enough frame time has passed.
 * The fixture registers the audio types, installs the module and runs one frame; tests then build
 * sources with clips of a chosen length and count frames of 1/60 s until isPlaying() turns false.
 * Two further tests cover the volume left after distance and the loading of clips by path, which
 * uses real files in the asset folder.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestFiles.h"
#include "engine/audio/WorldFixture.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

class AudioSourceTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    RegisterAudioTypes(Registry::Default());
    InstallAudioModule();
    AudioDevice::SetClock(nullptr);
    ASSERT_TRUE(AudioDevice::IsSimulated());
    Frame();  // the first frame has no time step; start from a running clock
  }

  // A source with a clip of `seconds` (at 1000 frames per second), not playing on awake.
  AudioSource* MakeSource(float seconds, const std::string& name = "speaker") {
    GameObject* go = GameObject::Create(name);
    auto* source = go->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    // At 1000 samples per second the length in seconds * 1000 is the sample count: 0.5 s gives 500
    // samples.
    source->SetClip(AudioClip::Create("clip", static_cast<int>(seconds * 1000), 1, 1000));
    return source;
  }

  // Runs frames until the source reads silent; returns how many ran, or -1.
  static int FramesUntilSilent(const AudioSource* source, int limit) {
    // The frame runs before the check, so a sound that ends during the nth frame gives n. The
    // source must already be playing, since a silent one would also return 1.
    for (int frame = 1; frame <= limit; ++frame) {
      Frame();
      if (!source->isPlaying()) return frame;
    }
    return -1;
  }
};

}  // namespace

TEST_F(AudioSourceTest, SoundEndsExactlyWhenItsLengthHasPassed) {
  // 0.5 s is 30 fixed frames; the time scale does not stretch sounds.
  const float scales[] = {1.0f, 0.5f, 0.0f};
  // At scale 0 game time stands still, and the sound must end after 30 frames all the same.
  for (float scale : scales) {
    Time::SetTimeScale(scale);
    AudioSource* source = MakeSource(0.5f);
    Frames(3);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(FramesUntilSilent(source, 100), 30) << "time scale " << scale;
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
  }
  Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, LoopingPausingAndLateLoopChanges) {
  AudioSource* source = MakeSource(0.5f);
  source->SetLoop(true);
  source->Play();
  Frames(100);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 100.0f / 60.0f - 1.5f, 1e-3);  // wrapped into the third pass

  // Looping off mid-pass: the pass still plays to its end (1/3 s, 20 frames here).
  source->SetLoop(false);
  EXPECT_EQ(FramesUntilSilent(source, 100), 20);

  // A pause holds the place; UnPause goes on from it.
  source->Play();
  Frames(12);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // 200 frames are over 3 s, far more than the clip lasts, so a pause that let time run on would
  // show. After UnPause 30 - 12 = 18 frames remain.
  Frames(200);
  EXPECT_FALSE(source->isPlaying());
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(FramesUntilSilent(source, 100), 18);

  // Play restarts from the beginning; Stop ends at once.
  source->Play();
  Frames(20);
  source->Play();
  EXPECT_EQ(FramesUntilSilent(source, 100), 30);
  source->Play();
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SeekingAndPitchMoveTheEnd) {
  struct Case {
    float seekTo, pitch;
    int frames;  // until silent, for a 0.5 s clip
  };
  // Frames are (0.5 - seekTo) / pitch * 60: 0.1 s left gives 6, pitch 2 halves 30 to 15, and 0.25
  // s at pitch 0.5 gives 30 again. A seek to 9, past the end, ends the sound on the next frame.
  const Case cases[] = {{0.4f, 1, 6}, {0.0f, 2, 15}, {0.25f, 0.5f, 30}, {9.0f, 1, 1}};
  for (const Case& c : cases) {
    AudioSource* source = MakeSource(0.5f);
    source->SetPitch(c.pitch);
    source->Play();
    source->SetTime(c.seekTo);
    EXPECT_EQ(FramesUntilSilent(source, 100), c.frames) << c.seekTo << " at pitch " << c.pitch;
  }
}

TEST_F(AudioSourceTest, NothingPlaysWithoutClipOrWhenDisabled) {
  AudioSource* source = MakeSource(1.0f);
  source->SetClip(nullptr);
  source->Play();
  EXPECT_FALSE(source->isPlaying());

  source = MakeSource(1.0f, "off");
  source->SetEnabled(false);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(Logged("disabled audio source"));

  // Deactivation stops; activation plays again when playOnAwake is set.
  source->SetEnabled(true);
  source->SetPlayOnAwake(true);
  // The object is already active, so it has to go off first for the next line to be an activation.
  source->gameObject()->SetActive(false);
  source->gameObject()->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsCountAsPlayingUntilTheyEnd) {
  AudioSource* source = MakeSource(0.5f);
  // 250 samples at 1000 per second are 0.25 s, or 15 frames; the source's own 0.5 s clip is not
  // started.
  source->PlayOneShot(AudioClip::Create("ding", 250, 1, 1000), 0.5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(FramesUntilSilent(source, 100), 15);
  source->PlayOneShot(AudioClip::Create("ding", 250, 1, 1000));
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SpatialRolloffTable) {
  GameObject* ear = GameObject::Create("ear");
  ear->AddComponent<AudioListener>();
  ear->transform()->SetPosition({0, 0, -10});
  AudioSource* source = MakeSource(1.0f);
  source->SetVolume(0.8f);
  struct Case {
    AudioRolloffMode mode;
    float blend, minDistance, maxDistance, distance, expected;
  };
  using M = AudioRolloffMode;
  // Full volume is 0.8. Logarithmic multiplies it by minDistance / distance, linear by (max -
  // distance) / (max - min), as in 0.8 * (11 - 6) / (11 - 1) = 0.4. Blend mixes the plain and the
  // attenuated volume: 0.5 * 0.8 + 0.5 * 0.08 = 0.44.
  const Case cases[] = {
      {M::Logarithmic, 0.0f, 1, 500, 10, 0.8f},         // 2D: distance ignored
      {M::Logarithmic, 1.0f, 1, 500, 0.5f, 0.8f},       // inside minDistance
      {M::Logarithmic, 1.0f, 1, 500, 1, 0.8f},
      {M::Logarithmic, 1.0f, 1, 500, 10, 0.08f},        // 0.8 * 1/10
      {M::Logarithmic, 1.0f, 2, 500, 8, 0.2f},          // 0.8 * 2/8
      {M::Logarithmic, 1.0f, 1, 20, 100, 0.04f},        // held at maxDistance: 0.8 * 1/20
      {M::Logarithmic, 0.5f, 1, 500, 10, 0.44f},        // halfway between 0.8 and 0.08
      {M::Linear, 1.0f, 1, 11, 6, 0.4f},
      {M::Linear, 1.0f, 1, 11, 20, 0.0f},
  };
  for (const Case& c : cases) {
    source->SetRolloffMode(c.mode);
    source->SetSpatialBlend(c.blend);
    source->SetMinDistance(c.minDistance);
    source->SetMaxDistance(c.maxDistance);
    // The listener sits at z -10, so the offset along z is the distance itself.
    source->transform()->SetPosition({0, 0, -10 + c.distance});
    EXPECT_NEAR(source->EffectiveVolume(), c.expected, 1e-5)
        << "mode " << int(c.mode) << " blend " << c.blend << " distance " << c.distance;
  }
  source->SetMute(true);
  EXPECT_EQ(source->EffectiveVolume(), 0.0f);
  source->SetMute(false);

  // Without an enabled listener nothing is attenuated.
  ear->SetActive(false);
  // The last table row left the source at distance 20 with volume 0, so 0.8 here shows that
  // distance has dropped out.
  EXPECT_NEAR(source->EffectiveVolume(), 0.8f, 1e-6);
}

TEST_F(AudioSourceTest, ClipsLoadByResourcePathWhateverTheExtension) {
  audio_test::WriteFile(Asset("Audio/Common/ding.wav"), audio_test::Wav(11025, 1, 22050));
  audio_test::WriteFile(Asset("Audio/Common/tune.ogg"), audio_test::Ogg(44100, 2, 44100));
  // The file on disk is ding.wav; the extension in the path does not decide what is found.
  auto ding = Resources::Load<AudioClip>("Audio/Common/ding.mp3");
  ASSERT_TRUE(ding);
  EXPECT_EQ(ding->name(), "ding");
  EXPECT_FLOAT_EQ(ding->length(), 0.5f);
  auto tune = Resources::Load<AudioClip>("Audio/Common/tune");
  ASSERT_TRUE(tune);
  EXPECT_FLOAT_EQ(tune->length(), 1.0f);
  EXPECT_EQ(Resources::Load<AudioClip>("Audio/Common/missing"), nullptr);
  EXPECT_EQ(Resources::Load<AudioClip>("../Audio/Common/ding"), nullptr);

  // Authored as a field of a template.
  WriteAsset("Prefabs/Bell.json", R"({"name": "Bell", "components": [
      {"type": "AudioSource", "clip": "Audio/Common/ding", "loop": true, "playOnAwake": false, "volume": 0.25}]})");
  auto bell = Resources::Load<GameObject>("Prefabs/Bell");
  ASSERT_TRUE(bell);
  GameObject* copy = Object::Instantiate(bell.get());
  auto* source = copy->GetComponent<AudioSource>();
  ASSERT_TRUE(source);
  // The template names the clip by path and gets the same clip that the direct load returned.
  EXPECT_EQ(source->clip(), ding);
  EXPECT_TRUE(source->loop());
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->volume(), 0.25f);
}
