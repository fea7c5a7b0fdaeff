#pragma once
// AudioSource plays clips on its object; AudioListener is where sound is heard from.
//
// Playback is timed on the audio clock (AudioDevice::Now: unscaled time), the same with and
// without a device: a source that is not looping stops playing exactly when its clip's
// length has passed on that clock, so code that waits for the end of a sound behaves the same
// in a window, headless and in tests.
//
// Spatial sound: with spatialBlend 1 the volume falls off with the distance between the
// source's and the listener's positions. The roll-off is the engine-standard logarithmic one:
// full volume up to minDistance, then volume * minDistance / distance, no further fall-off
// past maxDistance. A linear roll-off (full at minDistance, silent at maxDistance) can be
// chosen instead. Blends between 0 and 1 mix the flat and the attenuated volume. Without an
// enabled listener nothing is attenuated.
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioClip;

enum class AudioRolloffMode { Logarithmic, Linear };

class AudioSource : public Behaviour {
 public:
  AudioSource();
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
  // A new clip stops what plays.
  void SetClip(std::shared_ptr<AudioClip> clip);

  float volume() const { return m_volume; }
  void SetVolume(float volume);  // clamped to 0..1
  float pitch() const { return m_pitch; }
  // Speeds up the clock of the sound (length / pitch); the device plays at pitch 1.
  void SetPitch(float pitch);
  bool loop() const { return m_loop; }
  // Turning looping off lets the current pass play to its end.
  void SetLoop(bool loop);
  bool mute() const { return m_mute; }
  void SetMute(bool mute);
  // Plays the clip whenever the source becomes enabled and active (also at creation).
  bool playOnAwake() const { return m_playOnAwake; }
  void SetPlayOnAwake(bool value) { m_playOnAwake = value; }

  float spatialBlend() const { return m_spatialBlend; }
  void SetSpatialBlend(float blend);  // clamped to 0..1
  float minDistance() const { return m_minDistance; }
  void SetMinDistance(float d);
  float maxDistance() const { return m_maxDistance; }
  void SetMaxDistance(float d);
  AudioRolloffMode rolloffMode() const { return m_rolloff; }
  void SetRolloffMode(AudioRolloffMode mode) { m_rolloff = mode; }

  // From the start of the clip. Does nothing (with a warning) on a disabled or inactive source;
  // without a clip nothing plays.
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // Plays `clip` once over whatever plays, at volume * volumeScale; Stop ends it too.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  // True from Play until the clip has played out (never, when looping), Stop or Pause; also
  // while a one-shot plays.
  bool isPlaying() const;
  // Seconds into the clip (0 when stopped).
  float time() const;
  void SetTime(float seconds);

  // The volume the listener hears now: 0 when muted, else volume * roll-off * listener volume.
  float EffectiveVolume() const;
  // The distance factor of a roll-off (1 = full volume).
  static float Rolloff(AudioRolloffMode mode, float distance, float minDistance, float maxDistance);

  // Every live source (the audio update walks them).
  static const std::vector<AudioSource*>& All();
  // Once per frame: ends voices whose sound has run out, re-applies volumes.
  void Refresh();

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  double Position() const;  // seconds into the sound, not wrapped
  bool MainEnded() const;
  void HaltAll();

  std::shared_ptr<AudioClip> m_clip;
  float m_volume = 1, m_pitch = 1;
  bool m_loop = false, m_mute = false, m_playOnAwake = true;
  float m_spatialBlend = 0, m_minDistance = 1, m_maxDistance = 500;
  AudioRolloffMode m_rolloff = AudioRolloffMode::Logarithmic;

  bool m_playing = false, m_paused = false;
  double m_startClock = 0;      // audio clock at position 0
  double m_pausedPosition = 0;
  AudioVoice m_voice;
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    double startClock;
    float volumeScale;
    AudioVoice voice;
  };
  std::vector<OneShot> m_oneShots;
};

class AudioListener : public Behaviour {
 public:
  AudioListener();
  ~AudioListener() override;
  // The first enabled, active listener, or null.
  static AudioListener* main();
  // Master volume over every source (0..1).
  static float volume();
  static void SetVolume(float volume);

 private:
  static std::vector<AudioListener*>& Live();
};

}  // namespace engine
