#pragma once
// Shortcut tweens bound to engine objects. Each one targets the object it moves (for DOKill
// and friends) and ends silently once that object has been destroyed.
//
// Colour and alpha shortcuts work for any component with `Color color() const` and
// `void SetColor(Color)` (sprite, vector-picture and UI renderers), or with `float alpha()`
// and `void SetAlpha(float)` (canvas groups); alphas are not clamped, so a fade below 0 works.
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
// The key tweens are filed under: the Object itself, whatever base the pointer was taken as.
template <class T>
const void* TweenKey(const T* p) {
  if constexpr (std::is_base_of_v<Object, T> || std::is_polymorphic_v<T>) {
    const Object* o = AsObject(p);
    return o ? static_cast<const void*>(o) : static_cast<const void*>(p);
  } else {
    return static_cast<const void*>(p);
  }
}

// Binds a value tween to `target`: getter/setter go through a handle, so a destroyed target
// is never touched.
template <class V, class T, class Get, class Set>
Tween BoundTween(T* target, Get get, Set set, V end, float duration) {
  Ref<T> ref(target);
  Tween t = DOTween::To(
      [ref, get]() -> V {
        T* p = ref.get();
        return p ? get(*p) : V{};
      },
      [ref, set](V v) {
        if (T* p = ref.get()) set(*p, v);
      },
      end, duration);
  t.SetTarget(TweenKey(target), [ref] { return static_cast<bool>(ref); });
  return t;
}
}  // namespace detail

template <class T>
concept HasColor = requires(T& t, Color c) {
  { t.color() } -> std::convertible_to<Color>;
  t.SetColor(c);
};
template <class T>
concept HasAlpha = requires(T& t, float a) {
  { t.alpha() } -> std::convertible_to<float>;
  t.SetAlpha(a);
};

// --- Transform -------------------------------------------------------------------------------

Tween DOMove(Transform* t, Vector3 end, float duration);
Tween DOMoveX(Transform* t, float end, float duration);
Tween DOMoveY(Transform* t, float end, float duration);
Tween DOMoveZ(Transform* t, float end, float duration);
Tween DOLocalMove(Transform* t, Vector3 end, float duration);
Tween DOLocalMoveX(Transform* t, float end, float duration);
Tween DOLocalMoveY(Transform* t, float end, float duration);
Tween DOLocalMoveZ(Transform* t, float end, float duration);
// World rotation (Euler degrees).
Tween DORotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
// Local scale.
Tween DOScale(Transform* t, Vector3 end, float duration);
Tween DOScale(Transform* t, float end, float duration);
Tween DOScaleX(Transform* t, float end, float duration);
Tween DOScaleY(Transform* t, float end, float duration);
Tween DOScaleZ(Transform* t, float end, float duration);
// Shakes and punches work on the local position, rotation and scale.
Tween DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);
Tween DOShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, float strength = 90.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                   bool fadeOut = true);
Tween DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween DOPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
// Along waypoints from the current position (world or local).
Tween DOPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type = PathType::Linear);
Tween DOLocalPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type = PathType::Linear);

// --- RectTransform -----------------------------------------------------------------------------

Tween DOAnchorPos(RectTransform* t, Vector2 end, float duration);
Tween DOAnchorPosX(RectTransform* t, float end, float duration);
Tween DOAnchorPosY(RectTransform* t, float end, float duration);
Tween DOSizeDelta(RectTransform* t, Vector2 end, float duration);

// --- colour and alpha --------------------------------------------------------------------------

template <HasColor T>
Tween DOColor(T* target, Color end, float duration) {
  return detail::BoundTween<Color>(
      target, [](T& r) { return Color(r.color()); }, [](T& r, Color c) { r.SetColor(c); }, end, duration);
}

template <class T>
  requires HasColor<T> || HasAlpha<T>
Tween DOFade(T* target, float endAlpha, float duration) {
  if constexpr (HasAlpha<T>) {
    return detail::BoundTween<float>(
        target, [](T& r) { return static_cast<float>(r.alpha()); }, [](T& r, float a) { r.SetAlpha(a); }, endAlpha,
        duration);
  } else {
    return detail::BoundTween<float>(
        target, [](T& r) { return Color(r.color()).a; },
        [](T& r, float a) {
          Color c = r.color();
          c.a = a;
          r.SetColor(c);
        },
        endAlpha, duration);
  }
}

// Colour of anything through accessors, filed under `target` (may be null) and alive while
// `alive` says so (empty: always).
Tween DOColor(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration,
              const void* target = nullptr, std::function<bool()> alive = {});
Tween DOFade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration,
             const void* target = nullptr, std::function<bool()> alive = {});

// --- text ------------------------------------------------------------------------------------------

// Characters shown in place of those a text tween has not reached yet.
enum class ScrambleMode { None, All, Uppercase, Lowercase, Numerals, Custom };

// The text of a text tween at `progress` (0..1): the first round(progress × n) characters of
// `end` (n: its length in characters, UTF-8 aware), then, for ScrambleMode::None, the start
// text's characters from that place on, or else n minus that many random characters of the
// scramble set (`customChars` for Custom; an empty set shows nothing). With `richText` the
// markup tags of `end` are written whole as they are reached and count as no characters, and the
// start text counts without its tags.
std::string TextTweenValue(std::string_view start, std::string_view end, float progress, bool richText,
                           ScrambleMode mode, std::string_view customChars = {});

template <class T>
concept HasText = requires(T& t, std::string s) {
  { t.text() } -> std::convertible_to<std::string>;
  t.SetText(s);
};

// Tweens the text of `target` from what it shows when the tween starts to `end`.
template <HasText T>
Tween DOText(T* target, std::string end, float duration, bool richTextEnabled = true,
             ScrambleMode scrambleMode = ScrambleMode::None, std::string scrambleChars = {}) {
  Ref<T> ref(target);
  struct State {
    bool started = false;
    std::string start;
    float progress = 0;
  };
  auto state = std::make_shared<State>();
  Tween t = DOTween::To([state] { return state->progress; },
                        [ref, state, end = std::move(end), richTextEnabled, scrambleMode,
                         chars = std::move(scrambleChars)](float p) {
                          T* x = ref.get();
                          if (!x) return;
                          if (!state->started) {
                            state->started = true;
                            state->start = x->text();
                          }
                          state->progress = p;
                          x->SetText(TextTweenValue(state->start, end, p, richTextEnabled, scrambleMode, chars));
                        },
                        1.0f, duration);
  t.SetTarget(detail::TweenKey(target), [ref] { return static_cast<bool>(ref); });
  return t;
}

// --- by target ----------------------------------------------------------------------------------

// Kills the tweens filed under `target` (a shortcut's object); with `complete` they first jump
// to their end and run OnComplete. Returns how many.
template <class T>
int DOKill(const T* target, bool complete = false) {
  return DOTween::Kill(detail::TweenKey(target), complete);
}
template <class T>
int DOComplete(const T* target) {
  return DOTween::Complete(detail::TweenKey(target));
}
template <class T>
int DOPause(const T* target) {
  return DOTween::Pause(detail::TweenKey(target));
}
template <class T>
int DOPlay(const T* target) {
  return DOTween::Play(detail::TweenKey(target));
}
template <class T>
int DORestart(const T* target) {
  return DOTween::Restart(detail::TweenKey(target));
}

// Registers the tween update into the frame loop's tween phase (once).
void RegisterTweenPhase();

}  // namespace engine
