#pragma once
// The audio output: SDL2_mixer when a device can be opened, otherwise a simulation in which
// nothing is heard but every sound still lasts exactly its clip's length. Which one runs is
// decided once, by Open; until then (and in unit tests) the simulation is in effect.
//
// The audio clock is what sound lengths are measured against. By default it is the engine's
// unscaled time (real time in a window, the fixed step when headless), so the time scale never
// stretches a sound, as with the engine the content was authored for.
#include <cstdint>
#include <functional>

namespace engine {

class AudioClip;

enum class AudioMode {
  Auto,       // a real device unless SDL_AUDIODRIVER names a silent driver or none opens
  Device,     // a real device, falling back to simulation when none opens
  Simulated,  // never touch the sound hardware
};

// One playback on one mixer channel. The generation tells a later playback that reuses the
// channel from this one, so a stale handle never stops someone else's sound.
struct AudioVoice {
  int channel = -1;
  std::uint32_t generation = 0;
  explicit operator bool() const { return channel >= 0; }
};

class AudioDevice {
 public:
  // Returns true when a real device was opened. Calling it again closes the previous device.
  static bool Open(AudioMode mode = AudioMode::Auto);
  static void Close();
  static bool IsSimulated();
  // Counts device sessions; a clip's decoded samples belong to one session.
  static std::uint32_t Session();

  // Seconds on the audio clock.
  static double Now();
  // Replaces the clock (tests, tools); an empty function restores the engine's unscaled time.
  static void SetClock(std::function<double()> clock);

  // Mixer channels; all of these do nothing in simulation, and Start then returns an empty voice.
  static AudioVoice Start(AudioClip& clip, bool loop, float volume);
  static void Halt(AudioVoice voice);
  static void Pause(AudioVoice voice);
  static void Resume(AudioVoice voice);
  static void SetVolume(AudioVoice voice, float volume);  // 0..1
  // Whether the mixer still plays the voice (false in simulation and for stale voices).
  static bool IsVoicePlaying(AudioVoice voice);
  static int ChannelCount();
};

}  // namespace engine
