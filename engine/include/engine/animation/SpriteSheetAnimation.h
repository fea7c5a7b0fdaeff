#pragma once
// SpriteSheetAnimation: a flip-book on a sprite renderer, for one-shot effects such as an
// explosion. Replay shows the frames from the first, one every frameTime seconds of scaled game
// time; after the last the renderer is cleared when hideWhenDone (the default), otherwise the
// last frame stays.
//
// Authored fields: "frames" (list of sprite resource paths), "frameTime" (seconds, 0.05),
// "hideWhenDone" (true), "playOnAwake" (false).
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer;

class SpriteSheetAnimation : public Behaviour {
 public:
  std::vector<std::shared_ptr<Sprite>> frames;
  float frameTime = 0.05f;
  bool hideWhenDone = true;
  bool playOnAwake = false;

  // From the first frame again, also while playing.
  void Replay();
  void Stop();
  bool isPlaying() const { return m_playing; }
  // The frame shown, -1 when none.
  int frame() const { return m_playing ? m_frame : -1; }

  void VisitFields(FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show(int index);
  bool m_playing = false;
  int m_frame = 0;
  float m_elapsed = 0;
};

}  // namespace engine
