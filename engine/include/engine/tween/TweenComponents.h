#pragma once
// Tweens authored on objects in scene and template files.
//
// "DOTweenAnimation" animates its own object: fields (file keys)
//   "animationType"  "Move" | "LocalMove" | "Rotate" | "LocalRotate" | "Scale" | "AnchorPos" |
//                    "Fade" | "Color"
//   "endValueV3", "endValueV2", "endValueFloat", "endValueColor"   (the one the type uses;
//                    Scale uses endValueV3, or endValueFloat on all axes when "optionalBool0")
//   "duration", "delay", "easeType" (ease name, default "OutQuad"), "loops" (1; -1 endless),
//   "loopType" ("Restart" | "Yoyo" | "Incremental"), "isRelative", "isFrom",
//   "isIndependentUpdate", "autoPlay" (true), "autoKill" (true), "id".
// The tween is made at the first-frame hook; with autoPlay it plays at once, otherwise it waits
// for DOPlay. The component kills its tween when it is destroyed.
//
// "DOTweenPath" moves its object along "waypoints" (list of 3-vectors) from where it stands:
//   "duration", "delay", "easeType", "loops", "loopType", "pathType" ("Linear" | "CatmullRom"),
//   "isLocal" (local positions), "relative" (waypoints are offsets from the start),
//   "autoPlay" (true), "autoKill" (true).
//
// Colour and fade animations need a coloured component on the object; the render module
// installs a finder (AddColorTargetFinder) for its renderers.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/tween/Tween.h"

namespace engine {

// Shared controls of the authored tweens.
class AuthoredTween : public Behaviour {
 public:
  // The tween, made at the first-frame hook (or by the first control call before that).
  Tween tween();
  void DOPlay();
  void DOPause();
  void DOTogglePause();
  void DORestart();
  void DORewind();
  void DOComplete();
  void DOKill();
  bool isPlaying() const { return m_tween.IsPlaying(); }
  // Callbacks run at the end of every play (in the order added).
  void AddOnComplete(TweenCallback cb) { m_onComplete.push_back(std::move(cb)); }
  void AddOnStart(TweenCallback cb) { m_onStart.push_back(std::move(cb)); }

  float duration = 1.0f;
  float delay = 0.0f;
  std::string easeType = "OutQuad";
  int loops = 1;
  std::string loopType = "Restart";
  bool autoPlay = true;
  bool autoKill = true;
  std::string id;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;
  // Makes the value part of the tween (no settings, no callbacks); empty when it cannot.
  virtual Tween Build() = 0;
  void Ensure();

 private:
  Tween m_tween;
  bool m_built = false;
  std::vector<TweenCallback> m_onComplete;
  std::vector<TweenCallback> m_onStart;
};

class TweenAnimation : public AuthoredTween {
 public:
  std::string animationType = "Move";
  Vector3 endValueV3;
  Vector2 endValueV2;
  float endValueFloat = 0.0f;
  Color endValueColor = Color::white();
  bool optionalBool0 = false;
  bool isRelative = false;
  bool isFrom = false;
  bool isIndependentUpdate = false;

  void VisitFields(FieldVisitor& v) override;

  // Finds a colour on `object` for Color/Fade: fills getter and setter and returns true.
  using ColorTargetFinder =
      std::function<bool(GameObject* object, std::function<Color()>& getter, std::function<void(Color)>& setter)>;
  static void AddColorTargetFinder(ColorTargetFinder finder);
  static void ClearColorTargetFinders();

 protected:
  Tween Build() override;
};

class TweenPath : public AuthoredTween {
 public:
  std::vector<Vector3> waypoints;
  std::string pathType = "Linear";
  bool isLocal = false;
  bool relative = false;

  void VisitFields(FieldVisitor& v) override;

 protected:
  Tween Build() override;
};

// Registers "DOTweenAnimation" and "DOTweenPath".
void RegisterTweenTypes(Registry& registry);

}  // namespace engine
