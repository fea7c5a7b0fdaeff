/*
 * Turns serialized tween settings on components into running tweens. AuthoredTween builds its
 * tween once, in Start or in an earlier control call that goes through Ensure; the subclass
 * creates it in Build, and Ensure then adds the shared ease, delay, loops, id and callbacks.
 * TweenAnimation chooses a shortcut from a type string and, for colour tweens, asks a static list
 * of finder functions for a getter and setter. TweenPath moves its transform along waypoints.
 */
#include "engine/tween/TweenComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Shortcuts.h"

namespace engine {
namespace {

// A function-local static is built on first use, so a finder can be added during static
// initialisation in another source file.
std::vector<TweenAnimation::ColorTargetFinder>& Finders() {
  static std::vector<TweenAnimation::ColorTargetFinder> f;
  return f;
}

// Matching is case-sensitive, and unknown text becomes Restart without the warning that an unknown
// ease gets.
LoopType ParseLoopType(const std::string& s) {
  if (s == "Yoyo") return LoopType::Yoyo;
  if (s == "Incremental") return LoopType::Incremental;
  return LoopType::Restart;
}

// Climbs to the root and puts each name in front, giving for example "Canvas/Panel/Button" for log
// messages.
std::string PathOf(const Component* c) {
  std::string path;
  for (Transform* t = c->transform(); t; t = t->parent()) {
    path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
  }
  return path;
}

}  // namespace

void AuthoredTween::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("duration", duration);
  v.Field("delay", delay);
  v.Field("easeType", easeType);
  v.Field("loops", loops);
  v.Field("loopType", loopType);
  v.Field("autoPlay", autoPlay);
  v.Field("autoKill", autoKill);
  v.Field("id", id);
}

void AuthoredTween::Start() { Ensure(); }

// The callbacks set in Ensure capture this, so the tween must not outlive the component.
void AuthoredTween::OnDestroy() { m_tween.Kill(); }

void AuthoredTween::Ensure() {
  if (m_built) return;
  // Set before Build, so a failed build logs its error once and is not tried again. Fields changed
  // after this point do not rebuild the tween.
  m_built = true;
  m_tween = Build();
  if (!m_tween) return;
  Ease ease = Ease::OutQuad;
  if (!ParseEase(easeType, ease)) Log::Warning(PathOf(this) + ": unknown ease \"" + easeType + "\", OutQuad used");
  m_tween.SetEase(ease).SetDelay(delay).SetLoops(loops, ParseLoopType(loopType)).SetAutoKill(autoKill);
  if (!id.empty()) m_tween.SetId(id);
  m_tween.OnStart([this] {
    // Walks a copy because a callback may add or remove entries in the list.
    auto copy = m_onStart;
    for (auto& cb : copy) {
      if (cb) cb();
    }
  });
  m_tween.OnComplete([this] {
    auto copy = m_onComplete;
    for (auto& cb : copy) {
      if (cb) cb();
    }
  });
  if (!autoPlay) m_tween.Pause();
}

Tween AuthoredTween::tween() {
  Ensure();
  return m_tween;
}
void AuthoredTween::DOPlay() {
  Ensure();
  m_tween.Play();
}
void AuthoredTween::DOPause() {
  Ensure();
  m_tween.Pause();
}
void AuthoredTween::DOTogglePause() {
  Ensure();
  m_tween.TogglePause();
}
void AuthoredTween::DORestart() {
  Ensure();
  m_tween.Restart();
}
void AuthoredTween::DORewind() {
  Ensure();
  m_tween.Rewind();
}
void AuthoredTween::DOComplete() {
  Ensure();
  m_tween.Complete();
}
// Skips Ensure, so no tween is built just to be killed. After a build, m_built stays true and
// later calls act on the killed handle.
void AuthoredTween::DOKill() { m_tween.Kill(); }

void TweenAnimation::VisitFields(FieldVisitor& v) {
  AuthoredTween::VisitFields(v);
  v.Field("animationType", animationType);
  v.Field("endValueV3", endValueV3);
  v.Field("endValueV2", endValueV2);
  v.Field("endValueFloat", endValueFloat);
  v.Field("endValueColor", endValueColor);
  v.Field("optionalBool0", optionalBool0);
  v.Field("isRelative", isRelative);
  v.Field("isFrom", isFrom);
  v.Field("isIndependentUpdate", isIndependentUpdate);
}

void TweenAnimation::AddColorTargetFinder(ColorTargetFinder finder) { Finders().push_back(std::move(finder)); }
void TweenAnimation::ClearColorTargetFinders() { Finders().clear(); }

Tween TweenAnimation::Build() {
  Transform* t = transform();
  Tween tw;
  const std::string& type = animationType;
  if (type == "Move") {
    tw = DOMove(t, endValueV3, duration);
  } else if (type == "LocalMove") {
    tw = DOLocalMove(t, endValueV3, duration);
  } else if (type == "Rotate") {
    tw = DORotate(t, endValueV3, duration);
  } else if (type == "LocalRotate") {
    tw = DOLocalRotate(t, endValueV3, duration);
  } else if (type == "Scale") {
    tw = optionalBool0 ? DOScale(t, endValueFloat, duration) : DOScale(t, endValueV3, duration);
  } else if (type == "AnchorPos") {
    RectTransform* rt = gameObject()->rectTransform();
    if (!rt) {
      Log::Error(PathOf(this) + ": an AnchorPos tween needs a RectTransform");
      return {};
    }
    tw = DOAnchorPos(rt, endValueV2, duration);
  } else if (type == "Fade" || type == "Color") {
    std::function<Color()> getter;
    std::function<void(Color)> setter;
    bool found = false;
    // Finders are asked in the order they were added, and the first that accepts the object
    // supplies getter and setter.
    for (auto& f : Finders()) {
      if (f && f(gameObject(), getter, setter)) {
        found = true;
        break;
      }
    }
    if (!found) {
      Log::Error(PathOf(this) + ": no coloured component for a " + type + " tween");
      return {};
    }
    // The Ref converts to false once the object is gone, which tells the tween whether the getter
    // and setter still have a target.
    Ref<GameObject> owner(gameObject());
    auto alive = [owner] { return static_cast<bool>(owner); };
    tw = type == "Fade" ? DOFade(getter, setter, endValueFloat, duration, gameObject(), alive)
                        : DOColor(getter, setter, endValueColor, duration, gameObject(), alive);
  } else {
    Log::Error(PathOf(this) + ": unknown animationType \"" + type + "\"");
    return {};
  }
  if (isRelative) tw.SetRelative();
  if (isIndependentUpdate) tw.SetUpdate(true);
  if (isFrom) tw.From();
  return tw;
}

void TweenPath::VisitFields(FieldVisitor& v) {
  AuthoredTween::VisitFields(v);
  v.Field("waypoints", waypoints);
  v.Field("pathType", pathType);
  v.Field("isLocal", isLocal);
  v.Field("relative", relative);
}

Tween TweenPath::Build() {
  // Text other than exactly "CatmullRom" gives a Linear path.
  PathType type = pathType == "CatmullRom" ? PathType::CatmullRom : PathType::Linear;
  Tween tw = isLocal ? DOLocalPath(transform(), waypoints, duration, type) : DOPath(transform(), waypoints, duration, type);
  if (relative) tw.SetRelative();
  return tw;
}

void RegisterTweenTypes(Registry& registry) {
  registry.Register<TweenAnimation>("DOTweenAnimation", {"TweenAnimation"});
  registry.Register<TweenPath>("DOTweenPath", {"TweenPath"});
}

}  // namespace engine
