#pragma once
// One audio source and the sound it plays. 2D items sit on the sound manager's object (one per
// distinct sound, replayed on the same item), 3D items on a room object's own object. The
// manager steps every item once per frame; the end of a sound is reported through onCompleted.
#include <functional>
#include <memory>
#include <string>

#include "Scripts/Data/SoundData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Rindle::Manager {

enum class SoundState { None = 0, Playing = 1, Stoped = 2, Wait = 3, Completed = 4, Pause = 5, Error = 6, Dispose = 7 };

class SoundItem {
 public:
  using State = Rindle::Manager::SoundState;

  explicit SoundItem(engine::Transform* transform, bool spatialBlend = false);
  virtual ~SoundItem() = default;
  SoundItem(const SoundItem&) = delete;
  SoundItem& operator=(const SoundItem&) = delete;

  engine::Ref<engine::Transform> transform;
  std::string name;
  int index = 0;
  State SoundState = State::None;
  std::function<void()> onCompleted;
  std::function<void()> onChange;
  bool isTiming = false;
  bool free = true;
  static inline int counter = 0;
  bool isdestory = false;
  bool print = false;

  // The audio source, or null once it (or its object) has gone or the item is disposed.
  engine::AudioSource* Source() const;
  const SoundInfo& Info() const { return m_info; }
  void SetInfo(SoundInfo info) { m_info = std::move(info); }
  float Timer() const { return m_timer; }
  void SetTimer(float value) { m_timer = value; }

  const std::shared_ptr<engine::AudioClip>& Clip() const { return m_clip; }
  // Also names the item after the clip asset.
  void SetClip(std::shared_ptr<engine::AudioClip> clip);
  bool SpatialBlend() const;
  void SetSpatialBlend(bool value);
  bool PlayOnAwake() const;
  void SetPlayOnAwake(bool value);
  bool Mute() const;
  void SetMute(bool value);
  bool Loop() const;
  void SetLoop(bool value);
  float Volume() const;
  void SetVolume(float value);

  // Stop, then start from the beginning.
  void Play();
  void ResumePlay();
  void Stop();
  void Pause();
  void UnPause();
  // Start after `timer` seconds of game time.
  void DePlay(float timer);
  // New clip and record; onChange runs once.
  void SetClip(std::shared_ptr<engine::AudioClip> clip, SoundInfo info);
  void Update();
  virtual void Dispose();

 private:
  engine::Ref<engine::AudioSource> m_source;
  std::shared_ptr<engine::AudioClip> m_clip;
  SoundInfo m_info;
  float m_timer = 1;
};

}  // namespace Rindle::Manager
