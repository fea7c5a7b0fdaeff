/*
 * Plays clips on SDL_mixer channels and hands out voices, each a channel number paired with a
 * generation, so a caller may keep a voice after its channel has gone to another sound. All state
 * sits in one static record, which Open sets up and Close resets apart from the clock. Calls that
 * take a voice check it against that record and do nothing when it no longer matches. With no
 * device open, Start returns an empty voice and playback is simulated: callers measure progress
 * with Now, which works either way.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"
#include "AudioClock.h"

namespace engine {
namespace {

struct DeviceState {
  bool open = false;  // a real device is open
  bool sdlAudioInitByUs = false;
  // Raised by each Open and by closing an open device, so a changed value means earlier voices are
  // gone. The first Open gives 1; opening again over an open device gives 3.
  std::uint32_t session = 0;
  std::vector<std::uint32_t> generations;  // per mixer channel
  std::function<double()> clock;
};

DeviceState& State() {
  static DeviceState s;
  return s;
}

bool SilentDriverRequested() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0);
}

constexpr int kInitialChannels = 16;

// With 16 channels all busy, the count doubles to 32 and channel 16, the first new one, is
// returned. Paused channels count as busy, since their sounds may resume.
int FreeChannel() {
  int count = Mix_AllocateChannels(-1);
  for (int c = 0; c < count; ++c)
    if (!Mix_Playing(c) && !Mix_Paused(c)) return c;
  // Every channel is busy: grow rather than cut a sound off.
  Mix_AllocateChannels(count * 2);
  // Existing entries keep their numbers, so voices already handed out stay valid.
  State().generations.resize(static_cast<std::size_t>(count * 2), 0);
  return count;
}

bool Valid(AudioVoice voice) {
  DeviceState& s = State();
  return s.open && voice.channel >= 0 && static_cast<std::size_t>(voice.channel) < s.generations.size() &&
         s.generations[static_cast<std::size_t>(voice.channel)] == voice.generation;
}

}  // namespace

bool AudioDevice::Open(AudioMode mode) {
  Close();
  DeviceState& s = State();
  ++s.session;
  if (mode == AudioMode::Simulated || (mode == AudioMode::Auto && SilentDriverRequested())) {
    Log::Info("Audio: simulated playback (no device)");
    return false;
  }
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Info(std::string("Audio: no audio subsystem, simulated playback: ") + SDL_GetError());
      return false;
    }
    // Remembered so that Close shuts the subsystem down only if it was started here.
    s.sdlAudioInitByUs = true;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Info(std::string("Audio: no device could be opened, simulated playback: ") + Mix_GetError());
    Mix_Quit();
    if (s.sdlAudioInitByUs) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.sdlAudioInitByUs = false;
    return false;
  }
  Mix_AllocateChannels(kInitialChannels);
  s.generations.assign(kInitialChannels, 0);
  s.open = true;
  Log::Info("Audio: device open");
  return true;
}

void AudioDevice::Close() {
  DeviceState& s = State();
  if (!s.open) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  if (s.sdlAudioInitByUs) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.sdlAudioInitByUs = false;
  s.open = false;
  s.generations.clear();
  ++s.session;
}

bool AudioDevice::IsSimulated() { return !State().open; }
std::uint32_t AudioDevice::Session() { return State().session; }

double AudioDevice::Now() {
  DeviceState& s = State();
  return s.clock ? s.clock() : audio_detail::DefaultClock();
}

void AudioDevice::SetClock(std::function<double()> clock) { State().clock = std::move(clock); }

AudioVoice AudioDevice::Start(AudioClip& clip, bool loop, float volume) {
  DeviceState& s = State();
  if (!s.open) return {};
  Mix_Chunk* chunk = clip.Chunk();
  if (!chunk) return {};
  int channel = FreeChannel();
  // A channel keeps the volume of its previous sound, so the new one is set before playing. A
  // volume of 0.5 becomes 64 of the mixer's 128.
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Log::Warning(std::string("Audio: cannot play ") + clip.name() + ": " + Mix_GetError());
    return {};
  }
  std::uint32_t& generation = s.generations[static_cast<std::size_t>(channel)];
  // This outdates every voice from the channel's previous sounds: if the last one held 3, the new
  // one holds 4 and Halt on the old one does nothing.
  ++generation;
  return {channel, generation};
}

void AudioDevice::Halt(AudioVoice voice) {
  if (Valid(voice)) Mix_HaltChannel(voice.channel);
}
void AudioDevice::Pause(AudioVoice voice) {
  if (Valid(voice)) Mix_Pause(voice.channel);
}
void AudioDevice::Resume(AudioVoice voice) {
  if (Valid(voice)) Mix_Resume(voice.channel);
}
void AudioDevice::SetVolume(AudioVoice voice, float volume) {
  if (Valid(voice))
    Mix_Volume(voice.channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}
bool AudioDevice::IsVoicePlaying(AudioVoice voice) {
  return Valid(voice) && (Mix_Playing(voice.channel) || Mix_Paused(voice.channel));
}
int AudioDevice::ChannelCount() { return State().open ? Mix_AllocateChannels(-1) : 0; }

}  // namespace engine
