/*
 * Checks audio data in three stages: ProbeAudioData reads sample count, channels and frequency
 * from encoded bytes, AudioClip wraps a file with those facts, and AudioDevice plays a clip
 * through voices. The bytes come from generators in audio_test, so the expected lengths are known.
 * Without an open device a clip still knows its length, while Chunk() is null.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTestFiles.h"

using namespace engine;

TEST(AudioClip, HeaderGivesLengthForEveryFormat) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int samples, channels, frequency;
  };
  // MP3 lengths are frames * 1152 samples: 10 * 1152 = 11520 and 3 * 1152 = 3456. The tag must add
  // nothing.
  const Case cases[] = {
      {"wav mono 16-bit", audio_test::Wav(22050, 1, 22050), 22050, 1, 22050},
      {"wav stereo 8-bit", audio_test::Wav(4410, 2, 44100, 8), 4410, 2, 44100},
      {"ogg", audio_test::Ogg(96000, 2, 48000), 96000, 2, 48000},
      {"mp3 with tag", audio_test::Mp3(10), 11520, 2, 44100},
      {"mp3 bare", audio_test::Mp3(3, false), 3456, 2, 44100},
  };
  for (const Case& c : cases) {
    auto info = ProbeAudioData(c.bytes);
    ASSERT_TRUE(info) << c.what;
    EXPECT_EQ(info->samples, c.samples) << c.what;
    EXPECT_EQ(info->channels, c.channels) << c.what;
    EXPECT_EQ(info->frequency, c.frequency) << c.what;
  }
}

TEST(AudioClip, RejectsWhatIsNotSound) {
  std::vector<std::uint8_t> truncatedWav = audio_test::Wav(100, 1, 8000);
  truncatedWav.resize(30);  // cut inside "fmt "
  // From no bytes at all to a bare RIFF or OggS mark with nothing usable behind it; the 500 equal
  // bytes are long enough but carry no mark.
  const std::vector<std::uint8_t> cases[] = {
      {}, {'R', 'I', 'F', 'F'}, truncatedWav, std::vector<std::uint8_t>(500, 0x41),
      {'O', 'g', 'g', 'S', 0, 0},
  };
  for (const auto& bytes : cases) EXPECT_FALSE(ProbeAudioData(bytes)) << bytes.size();
}

TEST(AudioClip, LoadsFromFileNamedByStem) {
  auto dir = std::filesystem::temp_directory_path() / "schooltown_audio_clip_test";
  auto file = audio_test::WriteFile(dir / "ding.wav", audio_test::Wav(8000, 1, 16000));
  auto clip = AudioClip::LoadFromFile(file);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "ding");
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_EQ(clip->Chunk(), nullptr);  // no device: nothing decoded
  EXPECT_EQ(AudioClip::LoadFromFile(dir / "missing.wav"), nullptr);
  std::filesystem::remove_all(dir);
}

#include <cstdlib>

#include "engine/audio/AudioDevice.h"

// The mixer on SDL's silent driver: channels are real, sound is not heard.
TEST(AudioDevice, SilentDriverMeansSimulationAndStaleVoicesStopNothing) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // False is the result wanted here: with the dummy driver Auto falls back to simulation, while
  // Device below asks for the mixer itself.
  ASSERT_FALSE(AudioDevice::Open(AudioMode::Auto));
  EXPECT_TRUE(AudioDevice::IsSimulated());
  if (!AudioDevice::Open(AudioMode::Device)) GTEST_SKIP() << "no mixer on this machine";
  auto dir = std::filesystem::temp_directory_path() / "schooltown_audio_device_test";
  auto clip = AudioClip::LoadFromFile(audio_test::WriteFile(dir / "long.wav", audio_test::Wav(88200, 1, 44100)));
  ASSERT_TRUE(clip);
  // The clip lasts 88200 / 44100 = 2 s, so a voice that reads silent below was halted and has not
  // just run out.
  AudioVoice first = AudioDevice::Start(*clip, false, 1.0f);
  ASSERT_TRUE(first);
  AudioDevice::Halt(first);
  AudioVoice second = AudioDevice::Start(*clip, true, 0.5f);
  ASSERT_TRUE(second);
  AudioDevice::Halt(first);  // stale: must not stop the second playback
  EXPECT_TRUE(AudioDevice::IsVoicePlaying(second));
  EXPECT_FALSE(AudioDevice::IsVoicePlaying(first));
  AudioDevice::Halt(second);
  EXPECT_FALSE(AudioDevice::IsVoicePlaying(second));
  AudioDevice::Close();
  EXPECT_TRUE(AudioDevice::IsSimulated());
  EXPECT_EQ(clip->Chunk(), nullptr);  // closed device: nothing to decode for
  std::filesystem::remove_all(dir);
}
