/*
 * Builds ready-made tweens for transforms, rect transforms and colours, registers the per-frame
 * tween update, and computes the text shown part-way through a text tween. A transform shortcut
 * pairs a getter with a setter and hands them to BoundTween or a DOTween factory; those built on
 * Ref also attach a target key and a liveness test, so DOTween::Update can drop the tween once the
 * transform is gone. The frame loop moves tweens only after RegisterTweenPhase has run.
 */
#include "engine/tween/Shortcuts.h"

#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using detail::BoundTween;
using detail::TweenKey;

// Animates one coordinate (0 is x, 1 is y, anything else z). The setter reads the whole vector
// again on each write and changes one part, so separate tweens on x and y of one transform can run
// together; a vector kept from the start would undo the other's work.
Tween Axis(Transform* t, int axis, bool local, float end, float duration) {
  return BoundTween<float>(
      t,
      [axis, local](Transform& x) {
        Vector3 p = local ? x.localPosition() : x.position();
        return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
      },
      [axis, local](Transform& x, float v) {
        Vector3 p = local ? x.localPosition() : x.position();
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
        if (local) {
          x.SetLocalPosition(p);
        } else {
          x.SetPosition(p);
        }
      },
      end, duration);
}

Tween ScaleAxis(Transform* t, int axis, float end, float duration) {
  return BoundTween<float>(
      t,
      [axis](Transform& x) {
        Vector3 s = x.localScale();
        return axis == 0 ? s.x : axis == 1 ? s.y : s.z;
      },
      [axis](Transform& x, float v) {
        Vector3 s = x.localScale();
        (axis == 0 ? s.x : axis == 1 ? s.y : s.z) = v;
        x.SetLocalScale(s);
      },
      end, duration);
}

// Builds the core by hand because it has to set shortestAngles on it. Both lambdas hold a Ref and
// not the raw pointer, so after the transform is gone the getter yields zero and the setter does
// nothing.
Tween Rotation(Transform* t, Vector3 end, float duration, RotateMode mode, bool local) {
  Ref<Transform> ref(t);
  auto core = std::make_shared<detail::ValueTween<Vector3>>(
      [ref, local]() -> Vector3 {
        Transform* p = ref.get();
        if (!p) return {};
        return local ? p->localEulerAngles() : p->eulerAngles();
      },
      [ref, local](Vector3 v) {
        Transform* p = ref.get();
        if (!p) return;
        if (local) {
          p->SetLocalEulerAngles(v);
        } else {
          p->SetEulerAngles(v);
        }
      },
      end);
  core->shortestAngles = mode == RotateMode::Fast;
  Tween tw = DOTween::Register(core, duration);
  // The key is what DOTween::Kill, Pause and the like compare with, and the test lets
  // DOTween::Update kill the tween quietly once the Ref is empty.
  tw.SetTarget(TweenKey(t), [ref] { return static_cast<bool>(ref); });
  return tw;
}

// Names the transform property that Getter and Setter work on, so shakes, punches and paths share
// one pair of helpers. A new entry needs a case in both switches; without it Getter returns zero
// and Setter writes nothing.
enum class Channel { LocalPosition, LocalEuler, LocalScale, Position };

// The closure keeps its own copy of the Ref, so it may outlive this call. The zero returned for a
// dead transform is not written back, because Setter checks its Ref too.
std::function<Vector3()> Getter(const Ref<Transform>& ref, Channel c) {
  return [ref, c]() -> Vector3 {
    Transform* p = ref.get();
    if (!p) return {};
    switch (c) {
      case Channel::LocalPosition: return p->localPosition();
      case Channel::LocalEuler: return p->localEulerAngles();
      case Channel::LocalScale: return p->localScale();
      case Channel::Position: return p->position();
    }
    return {};
  };
}

std::function<void(Vector3)> Setter(const Ref<Transform>& ref, Channel c) {
  return [ref, c](Vector3 v) {
    Transform* p = ref.get();
    if (!p) return;
    switch (c) {
      case Channel::LocalPosition: p->SetLocalPosition(v); break;
      case Channel::LocalEuler: p->SetLocalEulerAngles(v); break;
      case Channel::LocalScale: p->SetLocalScale(v); break;
      case Channel::Position: p->SetPosition(v); break;
    }
  };
}

Tween Bind(Tween tw, Transform* t) {
  Ref<Transform> ref(t);
  tw.SetTarget(TweenKey(t), [ref] { return static_cast<bool>(ref); });
  return tw;
}

Tween Shake(Transform* t, Channel c, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  Ref<Transform> ref(t);
  return Bind(DOTween::Shake(Getter(ref, c), Setter(ref, c), duration, strength, vibrato, randomness, fadeOut), t);
}

Tween Punch(Transform* t, Channel c, Vector3 punch, float duration, int vibrato, float elasticity) {
  Ref<Transform> ref(t);
  return Bind(DOTween::Punch(Getter(ref, c), Setter(ref, c), punch, duration, vibrato, elasticity), t);
}

}  // namespace

Tween DOMove(Transform* t, Vector3 end, float duration) {
  return BoundTween<Vector3>(
      t, [](Transform& x) { return x.position(); }, [](Transform& x, Vector3 v) { x.SetPosition(v); }, end, duration);
}
Tween DOMoveX(Transform* t, float end, float duration) { return Axis(t, 0, false, end, duration); }
Tween DOMoveY(Transform* t, float end, float duration) { return Axis(t, 1, false, end, duration); }
Tween DOMoveZ(Transform* t, float end, float duration) { return Axis(t, 2, false, end, duration); }
Tween DOLocalMove(Transform* t, Vector3 end, float duration) {
  return BoundTween<Vector3>(
      t, [](Transform& x) { return x.localPosition(); }, [](Transform& x, Vector3 v) { x.SetLocalPosition(v); }, end,
      duration);
}
Tween DOLocalMoveX(Transform* t, float end, float duration) { return Axis(t, 0, true, end, duration); }
Tween DOLocalMoveY(Transform* t, float end, float duration) { return Axis(t, 1, true, end, duration); }
Tween DOLocalMoveZ(Transform* t, float end, float duration) { return Axis(t, 2, true, end, duration); }

Tween DORotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
  return Rotation(t, endEuler, duration, mode, false);
}
Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
  return Rotation(t, endEuler, duration, mode, true);
}

Tween DOScale(Transform* t, Vector3 end, float duration) {
  return BoundTween<Vector3>(
      t, [](Transform& x) { return x.localScale(); }, [](Transform& x, Vector3 v) { x.SetLocalScale(v); }, end,
      duration);
}
Tween DOScale(Transform* t, float end, float duration) { return DOScale(t, Vector3(end, end, end), duration); }
Tween DOScaleX(Transform* t, float end, float duration) { return ScaleAxis(t, 0, end, duration); }
Tween DOScaleY(Transform* t, float end, float duration) { return ScaleAxis(t, 1, end, duration); }
Tween DOScaleZ(Transform* t, float end, float duration) { return ScaleAxis(t, 2, end, duration); }

// Works on the local position, so a moving parent still carries the transform while it shakes.
Tween DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  return Shake(t, Channel::LocalPosition, duration, strength, vibrato, randomness, fadeOut);
}
Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return Shake(t, Channel::LocalPosition, duration, Vector3(strength, strength, strength), vibrato, randomness,
               fadeOut);
}
Tween DOShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  return Shake(t, Channel::LocalEuler, duration, strength, vibrato, randomness, fadeOut);
}
Tween DOShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  // A 2D game turns about the view axis only.
  return Shake(t, Channel::LocalEuler, duration, Vector3(0, 0, strength), vibrato, randomness, fadeOut);
}
Tween DOShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return Shake(t, Channel::LocalScale, duration, Vector3(strength, strength, strength), vibrato, randomness,
               fadeOut);
}
Tween DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Punch(t, Channel::LocalPosition, punch, duration, vibrato, elasticity);
}
Tween DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Punch(t, Channel::LocalScale, punch, duration, vibrato, elasticity);
}
Tween DOPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Punch(t, Channel::LocalEuler, punch, duration, vibrato, elasticity);
}

// Waypoints are world positions, since reading and writing both use Channel::Position; DOLocalPath
// uses the local position for both.
Tween DOPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type) {
  Ref<Transform> ref(t);
  return Bind(DOTween::Path(Getter(ref, Channel::Position), Setter(ref, Channel::Position), std::move(waypoints),
                            duration, type),
              t);
}
Tween DOLocalPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type) {
  Ref<Transform> ref(t);
  return Bind(DOTween::Path(Getter(ref, Channel::LocalPosition), Setter(ref, Channel::LocalPosition),
                            std::move(waypoints), duration, type),
              t);
}

Tween DOAnchorPos(RectTransform* t, Vector2 end, float duration) {
  return BoundTween<Vector2>(
      t, [](RectTransform& x) { return x.anchoredPosition(); },
      [](RectTransform& x, Vector2 v) { x.SetAnchoredPosition(v); }, end, duration);
}
// Reads the current anchor on each write and replaces x alone, so a DOAnchorPosY tween can run
// beside it.
Tween DOAnchorPosX(RectTransform* t, float end, float duration) {
  return BoundTween<float>(
      t, [](RectTransform& x) { return x.anchoredPosition().x; },
      [](RectTransform& x, float v) {
        Vector2 a = x.anchoredPosition();
        a.x = v;
        x.SetAnchoredPosition(a);
      },
      end, duration);
}
Tween DOAnchorPosY(RectTransform* t, float end, float duration) {
  return BoundTween<float>(
      t, [](RectTransform& x) { return x.anchoredPosition().y; },
      [](RectTransform& x, float v) {
        Vector2 a = x.anchoredPosition();
        a.y = v;
        x.SetAnchoredPosition(a);
      },
      end, duration);
}
Tween DOSizeDelta(RectTransform* t, Vector2 end, float duration) {
  return BoundTween<Vector2>(
      t, [](RectTransform& x) { return x.sizeDelta(); }, [](RectTransform& x, Vector2 v) { x.SetSizeDelta(v); }, end,
      duration);
}

// Attaches a target only when the caller gives a key or a test. Without a key, the calls that look
// tweens up by target cannot find this one.
Tween DOColor(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration,
              const void* target, std::function<bool()> alive) {
  Tween t = DOTween::To(std::move(getter), std::move(setter), end, duration);
  if (target || alive) t.SetTarget(target, std::move(alive));
  return t;
}

// Tweens alpha alone: each step reads the colour afresh and changes only a, so a colour change
// made elsewhere during the fade survives. The getter is copied into both lambdas because the
// setter needs it too; if either function is empty, the step writes nothing.
Tween DOFade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration,
             const void* target, std::function<bool()> alive) {
  Tween t = DOTween::To([getter] { return getter ? getter().a : 0.0f; },
                        [getter, setter](float a) {
                          if (!getter || !setter) return;
                          Color c = getter();
                          c.a = a;
                          setter(c);
                        },
                        endAlpha, duration);
  if (target || alive) t.SetTarget(target, std::move(alive));
  return t;
}

void RegisterTweenPhase() {
  // Re-registering replaces the earlier hook, so calling this again (after the loop's hooks
  // were cleared, say) never makes tweens run twice a frame.
  static int id = 0;
  if (id != 0) FrameLoop::Unregister(id);
  id = FrameLoop::Register(FramePhase::Tweens, 0, [] { DOTween::UpdateFromTime(); }, "tweens");
}

// --- text ------------------------------------------------------------------------------------------

namespace {

// One shown character or one markup tag of a text.
struct TextUnit {
  // A view into the text given to SplitText, so that text must outlive the unit.
  std::string_view bytes;
  bool tag = false;
};

// Tells the UTF-8 length from the high bits of the lead byte: 0x41 gives 1, 0xC3 gives 2 (0xC3 >>
// 5 is 6), 0xE2 gives 3 and 0xF0 gives 4.
std::size_t CodePointLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // a stray byte counts as one character
}

// Cuts the text into tags and characters without losing a byte. With rich text on, a tag runs from
// '<' to the next '>'; a '<' with no '>' after it counts as an ordinary character.
std::vector<TextUnit> SplitText(std::string_view text, bool richText) {
  std::vector<TextUnit> out;
  for (std::size_t i = 0; i < text.size();) {
    if (richText && text[i] == '<') {
      std::size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        out.push_back({text.substr(i, close - i + 1), true});
        i = close + 1;
        continue;
      }
    }
    // A multi-byte character cut off at the end of the text is shortened to the bytes that are
    // there, so i cannot run past the end.
    std::size_t n = std::min(CodePointLength(static_cast<unsigned char>(text[i])), text.size() - i);
    out.push_back({text.substr(i, n), false});
    i += n;
  }
  return out;
}

}  // namespace

// Replaces the start text by the end text from the left, counting characters and not tags. With
// start "abcdefg", end "HELLO" and progress 0.4, lround(0.4 * 5) shows 2 characters, so
// ScrambleMode::None gives "HEcdefg"; the other modes fill the remaining 3 places with random
// characters. An end text without characters is returned whole at any progress.
std::string TextTweenValue(std::string_view start, std::string_view end, float progress, bool richText,
                           ScrambleMode mode, std::string_view customChars) {
  const std::vector<TextUnit> to = SplitText(end, richText);
  std::size_t length = 0;
  for (const TextUnit& u : to) length += u.tag ? 0 : 1;
  const float p = std::clamp(progress, 0.0f, 1.0f);
  // Rounding to nearest lets the full text appear before progress reaches 1: 0.95 * 5 is 4.75,
  // which already shows all 5.
  const std::size_t shown = std::min(length, static_cast<std::size_t>(std::lround(p * static_cast<float>(length))));

  std::string out;
  std::size_t count = 0;
  for (const TextUnit& u : to) {
    // Stops at the first character not yet due, so tags in front of it are already in the output.
    if (!u.tag && count == shown) break;
    out += u.bytes;
    if (!u.tag) ++count;
  }
  if (shown == length) {
    // Tags after the last character (closing tags) belong to the finished text as well.
    return std::string(end);
  }
  if (mode == ScrambleMode::None) {
    std::size_t index = 0;
    for (const TextUnit& u : SplitText(start, richText)) {
      if (u.tag) continue;
      if (index++ >= shown) out += u.bytes;
    }
    return out;
  }
  std::string_view set;
  switch (mode) {
    case ScrambleMode::All: set = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"; break;
    case ScrambleMode::Uppercase: set = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"; break;
    case ScrambleMode::Lowercase: set = "abcdefghijklmnopqrstuvwxyz"; break;
    case ScrambleMode::Numerals: set = "0123456789"; break;
    default: set = customChars; break;
  }
  // Split into characters because a custom set may hold multi-byte ones; picking single bytes
  // would break them. An empty set leaves just the revealed part.
  const std::vector<TextUnit> chars = SplitText(set, false);
  if (chars.empty()) return out;
  // Each call draws afresh, so the hidden part changes from call to call. The draws come from the
  // generator that shakes use, so they also shift later shake results.
  for (std::size_t i = shown; i < length; ++i)
    out += chars[static_cast<std::size_t>(DOTween::RandomRange(0, static_cast<int>(chars.size())))].bytes;
  return out;
}

}  // namespace engine
