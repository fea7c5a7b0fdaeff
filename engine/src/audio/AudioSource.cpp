/*
 * Tracks playback by clock arithmetic rather than by asking the mixer, so sounds progress and end
 * at the same times with or without a device. Play records a start clock, Position turns the time
 * since then into seconds of the clip, and MainEnded compares that with the clip's length; a pause
 * replaces the start clock with a stored position. Refresh has to run regularly, because it
 * retires finished sounds and passes volume changes to the mixer. Sources and listeners enter
 * global lists when constructed and leave them when destroyed.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Frame steps are summed in floats; a sound that ends within this of a frame's clock value
// has ended on that frame.
constexpr double kEndTolerance = 1e-4;

// Never destroyed: a source freed during program exit (after static destruction began)
// still finds its list.
std::vector<AudioSource*>& Sources() {
  static auto* sources = new std::vector<AudioSource*>();
  return *sources;
}

float g_listenerVolume = 1.0f;

}  // namespace

// ---------------------------------------------------------------------------------- AudioSource

AudioSource::AudioSource() { Sources().push_back(this); }

AudioSource::~AudioSource() {
  HaltAll();
  std::erase(Sources(), this);
}

const std::vector<AudioSource*>& AudioSource::All() { return Sources(); }

// Setting the same clip again leaves it playing, while a different one stops the main sound
// without starting the new clip. One-shots hold their own clips and play on.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == m_clip) return;
  if (m_playing) {
    m_playing = false;
    m_paused = false;
    AudioDevice::Halt(m_voice);
    m_voice = {};
  }
  m_clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  m_volume = Mathf::Clamp01(volume);
  Refresh();
}

void AudioSource::SetPitch(float pitch) {
  // Written as a negation so that NaN is refused along with zero and negative values; the code
  // divides by the pitch.
  if (!(pitch > 0)) return;
  double position = Position();
  m_pitch = pitch;
  // Moves the start so the position stays put under the new pitch. Started at 0 with pitch 1, a
  // sound is at 4 when the clock reads 4; for pitch 2 the start becomes 2, and (4 - 2) * 2 is
  // still 4. A paused sound needs no change, as its position is stored directly.
  if (m_playing && !m_paused) m_startClock = AudioDevice::Now() - position / m_pitch;
}

void AudioSource::SetLoop(bool loop) {
  if (loop == m_loop) return;
  if (!loop && m_playing && m_clip && m_clip->length() > 0 && !MainEnded()) {
    // Keep the place within the current pass, so the sound ends at the end of this pass.
    double length = m_clip->length();
    // In a 3 second clip, position 7 is 1 second into the third pass, leaving 2 seconds to play.
    // Left at 7, the sound would count as ended as soon as the loop flag is cleared.
    double inPass = std::fmod(Position(), length);
    if (m_paused) {
      m_pausedPosition = inPass;
    } else {
      m_startClock = AudioDevice::Now() - inPass / m_pitch;
    }
  }
  m_loop = loop;
}

void AudioSource::SetMute(bool mute) {
  m_mute = mute;
  Refresh();
}

void AudioSource::SetSpatialBlend(float blend) { m_spatialBlend = Mathf::Clamp01(blend); }
void AudioSource::SetMinDistance(float d) { m_minDistance = std::max(0.0f, d); }
void AudioSource::SetMaxDistance(float d) { m_maxDistance = std::max(m_minDistance, d); }

double AudioSource::Position() const {
  if (!m_playing) return 0;
  if (m_paused) return m_pausedPosition;
  return (AudioDevice::Now() - m_startClock) * m_pitch;
}

// Nothing playing, no clip and an empty clip all count as ended, which spares callers a zero
// length in fmod. A looping sound never ends by itself.
bool AudioSource::MainEnded() const {
  if (!m_playing) return true;
  if (!m_clip) return true;
  double length = m_clip->length();
  if (length <= 0) return true;
  if (m_loop) return false;
  return Position() + kEndTolerance >= length;
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source" + (gameObject() ? ": " + gameObject()->name() : ""));
    return;
  }
  // Playing again restarts the main sound from the beginning; one-shots are not touched.
  AudioDevice::Halt(m_voice);
  m_voice = {};
  m_paused = false;
  if (!m_clip || m_clip->length() <= 0) {
    m_playing = false;
    return;
  }
  m_playing = true;
  m_startClock = AudioDevice::Now();
  // The voice may come back empty, without a device or when the mixer refuses. The sound still
  // counts as playing and the clock carries it to its end.
  m_voice = AudioDevice::Start(*m_clip, m_loop, EffectiveVolume());
}

void AudioSource::Stop() { HaltAll(); }

void AudioSource::HaltAll() {
  AudioDevice::Halt(m_voice);
  m_voice = {};
  m_playing = false;
  m_paused = false;
  for (OneShot& shot : m_oneShots) AudioDevice::Halt(shot.voice);
  m_oneShots.clear();
}

void AudioSource::Pause() {
  // A sound whose time has run out but which Refresh has not yet retired must not be paused, or it
  // would be kept as a paused sound.
  if (!m_playing || m_paused || MainEnded()) return;
  m_pausedPosition = Position();
  m_paused = true;
  AudioDevice::Pause(m_voice);
}

void AudioSource::UnPause() {
  if (!m_paused) return;
  m_paused = false;
  // Rebuilds a start clock that yields the stored position. Paused at 2 with pitch 2, and resumed
  // when the clock reads 10, the start becomes 9.
  m_startClock = AudioDevice::Now() - m_pausedPosition / m_pitch;
  AudioDevice::Resume(m_voice);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip || clip->length() <= 0) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source" + (gameObject() ? ": " + gameObject()->name() : ""));
    return;
  }
  // Each one-shot has its own voice and shares ownership of its clip, so several can overlap and
  // outlast a SetClip. The scale is kept because Refresh works out the volume anew.
  OneShot shot{clip, AudioDevice::Now(), volumeScale, {}};
  shot.voice = AudioDevice::Start(*clip, false, EffectiveVolume() * volumeScale);
  m_oneShots.push_back(std::move(shot));
}

// Finished one-shots stay in the list until the next Refresh, so each is checked against the clock
// here.
bool AudioSource::isPlaying() const {
  if (m_playing && !m_paused && !MainEnded()) return true;
  double now = AudioDevice::Now();
  for (const OneShot& shot : m_oneShots)
    if ((now - shot.startClock) * m_pitch + kEndTolerance < shot.clip->length()) return true;
  return false;
}

float AudioSource::time() const {
  if (!m_playing || !m_clip || MainEnded()) return 0;
  double length = m_clip->length();
  return static_cast<float>(m_loop ? std::fmod(Position(), length) : std::min(Position(), length));
}

void AudioSource::SetTime(float seconds) {
  if (!m_clip) return;
  double t = std::clamp<double>(seconds, 0.0, m_clip->length());
  if (!m_playing) return;
  if (m_paused) {
    m_pausedPosition = t;
  } else {
    // The mixer cannot seek a loaded chunk; only the clock moves, so the end comes on time.
    m_startClock = AudioDevice::Now() - t / m_pitch;
  }
}

float AudioSource::Rolloff(AudioRolloffMode mode, float distance, float minDistance, float maxDistance) {
  if (distance <= minDistance) return 1.0f;
  if (mode == AudioRolloffMode::Linear) {
    if (maxDistance <= minDistance) return 0.0f;
    // With a range of 2 to 10, distance 4 gives 1 - 2 / 8 = 0.75.
    return Mathf::Clamp01(1.0f - (distance - minDistance) / (maxDistance - minDistance));
  }
  // Beyond the maximum the volume stops falling instead of reaching zero: with 1 and 10, any
  // distance from 10 on gives 0.1. The inner max matters because SetMinDistance can raise the
  // minimum above the stored maximum.
  float d = std::min(distance, std::max(maxDistance, minDistance));
  return d > 0 ? minDistance / d : 1.0f;
}

float AudioSource::EffectiveVolume() const {
  if (m_mute) return 0.0f;
  float factor = 1.0f;
  AudioListener* listener = AudioListener::main();
  if (m_spatialBlend > 0 && listener && gameObject()) {
    float distance = Vector3::Distance(transform()->position(), listener->transform()->position());
    float rolloff = Rolloff(m_rolloff, distance, m_minDistance, m_maxDistance);
    // Blends between full volume and the rolloff: a rolloff of 0.25 at blend 0.5 gives 0.625.
    // Without a listener the factor stays 1.
    factor = 1.0f + (rolloff - 1.0f) * m_spatialBlend;
  }
  return m_volume * factor * AudioListener::volume();
}

void AudioSource::Refresh() {
  if (m_playing && MainEnded()) {
    AudioDevice::Halt(m_voice);
    m_voice = {};
    m_playing = false;
    m_paused = false;
  }
  double now = AudioDevice::Now();
  std::erase_if(m_oneShots, [&](const OneShot& shot) {
    bool over = (now - shot.startClock) * m_pitch + kEndTolerance >= shot.clip->length();
    if (over) AudioDevice::Halt(shot.voice);
    return over;
  });
  // The retiring above must also happen in simulated playback; only the mixer calls below need a
  // device.
  if (AudioDevice::IsSimulated()) return;
  float v = EffectiveVolume();
  if (m_playing && !m_paused) {
    // Looping switched on after the start: the mixer was told to play once, so start again.
    if (m_loop && !AudioDevice::IsVoicePlaying(m_voice) && m_clip) m_voice = AudioDevice::Start(*m_clip, true, v);
    AudioDevice::SetVolume(m_voice, v);
  }
  for (OneShot& shot : m_oneShots) AudioDevice::SetVolume(shot.voice, v * shot.volumeScale);
}

void AudioSource::OnEnable() {
  // Runs on every enabling, not just the first. As OnDisable halts everything, a source that is
  // switched off and on starts its clip from the beginning.
  if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() { HaltAll(); }
void AudioSource::OnDestroy() { HaltAll(); }

void AudioSource::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("clip", m_clip);
  v.Field("volume", m_volume);
  v.Field("pitch", m_pitch);
  v.Field("loop", m_loop);
  v.Field("mute", m_mute);
  v.Field("playOnAwake", m_playOnAwake);
  v.Field("spatialBlend", m_spatialBlend);
  v.Field("minDistance", m_minDistance);
  v.Field("maxDistance", m_maxDistance);
  v.Field("rolloffMode", m_rolloff);
}

// -------------------------------------------------------------------------------- AudioListener

std::vector<AudioListener*>& AudioListener::Live() {
  static auto* listeners = new std::vector<AudioListener*>();  // never destroyed, as Sources()
  return *listeners;
}

AudioListener::AudioListener() { Live().push_back(this); }
AudioListener::~AudioListener() { std::erase(Live(), this); }

// Picks the earliest constructed listener that is usable, or null when there is none.
AudioListener* AudioListener::main() {
  for (AudioListener* l : Live())
    if (l->isActiveAndEnabled() && !l->isDestroying()) return l;
  return nullptr;
}

float AudioListener::volume() { return g_listenerVolume; }
void AudioListener::SetVolume(float volume) { g_listenerVolume = Mathf::Clamp01(volume); }

}  // namespace engine
