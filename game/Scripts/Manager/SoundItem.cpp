/*
 * Drives one audio source through a small state machine: calls such as Play, Pause and DePlay set
 * the state, and a per-frame Update notices when a sound has ended or a delayed start is due.
 * Playback and property calls reach the source through Source(), so once it has gone they set
 * State::Error, read as false or 0, or do nothing. Looping has to be set after Play, because Play
 * goes through Stop, which clears it.
 */
#include "Scripts/Manager/SoundItem.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace Rindle::Manager {

SoundItem::SoundItem(engine::Transform* t, bool spatialBlend) : transform(t) {
  auto* source = t->gameObject()->AddComponent<engine::AudioSource>();
  source->SetSpatialBlend(spatialBlend ? 1.0f : 0.0f);
  source->SetPlayOnAwake(false);
  if (spatialBlend) source->SetMinDistance(1);
  m_source = source;
  index = counter;
  counter += 1;
  m_timer = 1;
  free = true;
  SoundState = State::None;
}

engine::AudioSource* SoundItem::Source() const {
  if (isdestory) return nullptr;
  engine::AudioSource* s = m_source.get();
  // A source or object already marked for destruction counts as gone, even while its pointer can
  // still be read.
  if (!s || s->isDestroying() || s->gameObject()->isDestroying()) return nullptr;
  return s;
}

void SoundItem::SetClip(std::shared_ptr<engine::AudioClip> clip) {
  m_clip = std::move(clip);
  name = m_clip ? m_clip->name() : std::string();
  if (auto* s = Source()) s->SetClip(m_clip);
}

bool SoundItem::SpatialBlend() const {
  auto* s = Source();
  return s && s->spatialBlend() == 1.0f;
}
void SoundItem::SetSpatialBlend(bool value) {
  if (auto* s = Source()) s->SetSpatialBlend(value ? 1.0f : 0.0f);
}
bool SoundItem::PlayOnAwake() const {
  auto* s = Source();
  return s && s->playOnAwake();
}
void SoundItem::SetPlayOnAwake(bool value) {
  if (auto* s = Source()) s->SetPlayOnAwake(value);
}
bool SoundItem::Mute() const {
  auto* s = Source();
  return s && s->mute();
}
void SoundItem::SetMute(bool value) {
  if (auto* s = Source()) s->SetMute(value);
}
bool SoundItem::Loop() const {
  auto* s = Source();
  return s && s->loop();
}
void SoundItem::SetLoop(bool value) {
  if (auto* s = Source()) s->SetLoop(value);
}
float SoundItem::Volume() const {
  auto* s = Source();
  return s ? s->volume() : 0.0f;
}
void SoundItem::SetVolume(float value) {
  if (auto* s = Source()) s->SetVolume(value);
}

void SoundItem::Play() {
  Stop();
  ResumePlay();
}

void SoundItem::ResumePlay() {
  auto* s = Source();
  if (!s) {
    SoundState = State::Error;
    return;
  }
  SoundState = State::Playing;
  s->Play();
  free = false;
}

void SoundItem::Stop() {
  auto* s = Source();
  if (!s) {
    SoundState = State::Error;
    return;
  }
  // onCompleted and free are left alone here: the next Update finds the source silent, frees the
  // item and runs the callback, so a stopped sound reports its end too.
  SoundState = State::Stoped;
  s->Stop();
  s->SetLoop(false);
  m_timer = 1;
  isTiming = false;
}

void SoundItem::Pause() {
  auto* s = Source();
  if (!s) {
    SoundState = State::Error;
    return;
  }
  // A waiting item pauses its countdown instead of the source; the state stays Wait and m_timer
  // keeps the remainder for UnPause.
  if (SoundState == State::Wait) {
    isTiming = false;
    return;
  }
  SoundState = State::Pause;
  s->Pause();
}

void SoundItem::UnPause() {
  auto* s = Source();
  if (!s) {
    SoundState = State::Error;
    return;
  }
  if (SoundState == State::Wait) {
    isTiming = true;
    return;
  }
  SoundState = State::Playing;
  s->UnPause();
}

void SoundItem::DePlay(float timer) {
  if (!Source()) {
    SoundState = State::Error;
    return;
  }
  // Update does the counting: with a timer of 0.5 and frames of 0.2 s the remainder goes 0.3, 0.1,
  // -0.1, so the third frame starts the sound.
  SoundState = State::Wait;
  m_timer = timer;
  isTiming = true;
  free = false;
}

void SoundItem::SetClip(std::shared_ptr<engine::AudioClip> clip, SoundInfo info) {
  if (!Source()) {
    SoundState = State::Error;
    return;
  }
  SetClip(std::move(clip));
  m_info = std::move(info);
  if (onChange) {
    // Moved out and cleared before the call, so a new onChange installed by the callback survives.
    auto change = std::move(onChange);
    onChange = nullptr;
    change();
  }
}

void SoundItem::Update() {
  auto* s = Source();
  if (!s) return;
  // Wait and Pause are excluded because a silent source does not mean the end of the sound there.
  if (SoundState != State::None && SoundState != State::Wait && SoundState != State::Pause && !s->isPlaying()) {
    SoundState = State::Completed;
    // The item is idle again before the callback runs, so a callback that replays this very
    // item starts a new sound that reports its own end.
    auto completed = std::move(onCompleted);
    onCompleted = nullptr;
    isTiming = false;
    free = true;
    m_timer = 1;
    SoundState = State::None;
    if (completed) completed();
    return;
  }
  if (isTiming) {
    m_timer -= engine::Time::deltaTime();
    if (m_timer <= 0) {
      Play();
      isTiming = false;
    }
  }
}

void SoundItem::Dispose() {
  if (isdestory) return;
  SoundState = State::Dispose;
  // Destroys the component alone, since the object may carry the sources of other items.
  if (engine::AudioSource* s = m_source.get()) engine::Object::Destroy(s);
  isdestory = true;
}

}  // namespace Rindle::Manager
