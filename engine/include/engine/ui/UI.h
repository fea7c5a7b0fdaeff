#pragma once
// The user-interface toolkit: canvases, graphics (images with fill, raw images, texts),
// buttons, toggles, scroll rects, content-size fitters, canvas groups, and the event system
// with pointer notices, the UI ray-cast and the pointer-over-UI test.
//
// Canvases: ScreenSpaceOverlay canvases are laid out over the whole screen in screen pixels
// (divided by the CanvasScaler's factor) and drawn after every camera, by ascending
// sortingOrder. ScreenSpaceCamera canvases are placed in front of their worldCamera (plane
// distance) so their world points are that camera's, and drawn right after that camera's
// renderers; WorldSpace canvases keep their own transform and are drawn by each camera that
// sees their layer. Inside a canvas, graphics draw in hierarchy order (parents first,
// siblings in order), later on top.
//
// Events: the EventSystem reads this frame's touches (Input, mouse as finger 0) in the input
// phase, ray-casts the canvases top-most first, and sends down, up, click, begin-drag, drag
// and end-drag notices to the nearest handler on the hit object or its ancestors. A drag
// starts once the pointer has moved pixelDragThreshold pixels; a click needs the pointer to
// come up over the object that took the press, without a drag in between.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Registry.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UnityEvent.h"

namespace engine {

class Camera;
class RenderContext;
class RenderDevice;
// Widgets live in engine::UI, as the toolkit the game was written for keeps them; canvases,
// canvas groups, the event system and its handlers are in engine.
namespace UI {
class Graphic;
}

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
 public:
  Canvas();
  ~Canvas() override;
  RenderMode renderMode() const { return m_renderMode; }
  void SetRenderMode(RenderMode m) { m_renderMode = m; }
  Camera* worldCamera() const { return m_worldCamera.get(); }
  void SetWorldCamera(Camera* c) { m_worldCamera = c; }
  int sortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int o) { m_sortingOrder = o; }
  float planeDistance() const { return m_planeDistance; }
  void SetPlaneDistance(float d) { m_planeDistance = d; }
  // Canvas units per screen pixel (from a CanvasScaler on the same object, else 1).
  float scaleFactor() const;
  bool isRootCanvas() const;
  // The camera its points are converted with: null for overlay canvases.
  Camera* eventCamera() const;

  // Places the canvas's rectangle for this frame (screen-space modes).
  void UpdateLayout();
  // The graphics of this canvas in drawing order (active, enabled).
  std::vector<UI::Graphic*> GraphicsInOrder() const;
  void VisitFields(FieldVisitor& v) override;

  static const std::vector<Canvas*>& registered();

 private:
  RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> m_worldCamera;
  int m_sortingOrder = 0;
  float m_planeDistance = 100.0f;
};

namespace UI {
class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  ScaleMode uiScaleMode() const { return m_mode; }
  void SetUiScaleMode(ScaleMode m) { m_mode = m; }
  Vector2 referenceResolution() const { return m_reference; }
  void SetReferenceResolution(Vector2 r) { m_reference = r; }
  float matchWidthOrHeight() const { return m_match; }
  void SetMatchWidthOrHeight(float m) { m_match = m; }
  float scaleFactor() const { return m_scale; }
  void SetScaleFactor(float s) { m_scale = s; }
  // Factor for a screen of the given size.
  float ComputeScale(float screenWidth, float screenHeight) const;
  void VisitFields(FieldVisitor& v) override;

 private:
  ScaleMode m_mode = ScaleMode::ScaleWithScreenSize;
  Vector2 m_reference{1920, 1080};
  float m_match = 0.5f;
  float m_scale = 1.0f;
};
}  // namespace UI

// Multiplies the alpha of every graphic below it; blocksRaycasts false hides them from the
// ray-cast, interactable false disables selectables below.
class CanvasGroup : public Behaviour {
 public:
  float alpha() const { return m_alpha; }
  void SetAlpha(float a) { m_alpha = Mathf::Clamp01(a); }
  bool interactable() const { return m_interactable; }
  void SetInteractable(bool v) { m_interactable = v; }
  bool blocksRaycasts() const { return m_blocksRaycasts; }
  void SetBlocksRaycasts(bool v) { m_blocksRaycasts = v; }
  void VisitFields(FieldVisitor& v) override;

 private:
  float m_alpha = 1;
  bool m_interactable = true, m_blocksRaycasts = true;
};

namespace UI {
class Graphic : public Behaviour {
 public:
  Color color() const { return m_color; }
  void SetColor(Color c) { m_color = c; }
  bool raycastTarget() const { return m_raycastTarget; }
  void SetRaycastTarget(bool v) { m_raycastTarget = v; }
  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  // Whether the ray-cast may hit it at a screen point (inside its rectangle, active,
  // raycastTarget, not hidden by a canvas group).
  bool Raycast(Vector2 screenPoint, Camera* eventCamera) const;
  // Colour with the canvas groups' alpha applied.
  Color32 EffectiveColor() const;
  virtual void Draw(RenderContext* ctx, RenderDevice& device);
  void VisitFields(FieldVisitor& v) override;

 protected:
  // Emits a quad between local points lo and hi of its rect with texture coordinates.
  void EmitQuad(RenderContext* ctx, RenderDevice& device, Vector2 lo, Vector2 hi, Vector2 uvLo, Vector2 uvHi,
                const Texture* tex, Color32 color);
  void EmitTriangles(RenderContext* ctx, RenderDevice& device, const std::vector<Vector2>& localPoints,
                     const std::vector<Vector2>& uvs, const std::vector<uint32_t>& indices, const Texture* tex,
                     Color32 color);

 private:
  Color m_color = Color::white();
  bool m_raycastTarget = true;
};

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
  void SetSprite(std::shared_ptr<Sprite> s) {
    m_sprite = std::move(s);
    m_missingSprite.clear();
  }
  Type type() const { return m_type; }
  void SetType(Type t) { m_type = t; }
  FillMethod fillMethod() const { return m_fillMethod; }
  void SetFillMethod(FillMethod m) { m_fillMethod = m; }
  float fillAmount() const { return m_fillAmount; }
  void SetFillAmount(float a) { m_fillAmount = Mathf::Clamp01(a); }
  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; radial: the starting corner/edge.
  int fillOrigin() const { return m_fillOrigin; }
  void SetFillOrigin(int o) { m_fillOrigin = o; }
  bool fillClockwise() const { return m_fillClockwise; }
  void SetFillClockwise(bool c) { m_fillClockwise = c; }
  bool preserveAspect() const { return m_preserveAspect; }
  void SetPreserveAspect(bool p) { m_preserveAspect = p; }
  void SetNativeSize();
  void Draw(RenderContext* ctx, RenderDevice& device) override;
  void VisitFields(FieldVisitor& v) override;

 private:
  std::shared_ptr<Sprite> m_sprite;
  std::string m_missingSprite;
  Type m_type = Type::Simple;
  FillMethod m_fillMethod = FillMethod::Radial360;
  float m_fillAmount = 1;
  int m_fillOrigin = 0;
  bool m_fillClockwise = true;
  bool m_preserveAspect = false;
};

class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture>& texture() const { return m_texture; }
  void SetTexture(std::shared_ptr<Texture> t) { m_texture = std::move(t); }
  Rect uvRect() const { return m_uvRect; }
  void SetUvRect(Rect r) { m_uvRect = r; }
  void Draw(RenderContext* ctx, RenderDevice& device) override;

 private:
  std::shared_ptr<Texture> m_texture;
  Rect m_uvRect{0, 0, 1, 1};
};

enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
 public:
  const std::string& text() const { return m_text; }
  void SetText(std::string t) { m_text = std::move(t); }
  int fontSize() const { return m_fontSize; }
  void SetFontSize(int s) { m_fontSize = std::max(1, s); }
  TextAnchor alignment() const { return m_alignment; }
  void SetAlignment(TextAnchor a) { m_alignment = a; }
  // The face ("font": a font resource path); the engine's default face when none.
  const std::shared_ptr<FontAsset>& font() const { return m_font; }
  void SetFont(std::shared_ptr<FontAsset> font) { m_font = std::move(font); }
  // Markup in the text (RichText.h) is interpreted ("supportRichText", on by default).
  bool supportRichText() const { return m_richText; }
  void SetSupportRichText(bool on) { m_richText = on; }
  // Size of the laid-out text in canvas units (wrapped to the rect's width).
  Vector2 preferredSize() const;
  float preferredWidth() const { return preferredSize().x; }
  float preferredHeight() const { return preferredSize().y; }
  void Draw(RenderContext* ctx, RenderDevice& device) override;
  void VisitFields(FieldVisitor& v) override;

 private:
  std::shared_ptr<Texture2D> Rendered() const;
  std::string m_text;
  int m_fontSize = 14;
  TextAnchor m_alignment = TextAnchor::UpperLeft;
  std::shared_ptr<FontAsset> m_font;
  bool m_richText = true;
  mutable std::shared_ptr<Texture2D> m_cache;
  mutable std::string m_cacheKey;
};

}  // namespace UI

// ---- events -----------------------------------------------------------------------------------

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Ref<GameObject> pointerEnter;    // hit this frame
  Ref<GameObject> pointerPress;    // took the press
  Ref<GameObject> pointerDrag;     // receives the drag
  Ref<GameObject> rawPointerPress; // the object the press hit
  bool dragging = false;
  bool eligibleForClick = false;
  // Set on the pointer-up of a touch the device cancelled rather than the finger lifted.
  bool canceled = false;
  int clickCount = 0;
  // The camera of the canvas that was hit (null for overlay canvases).
  Camera* pressEventCamera = nullptr;
  Camera* enterEventCamera = nullptr;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

struct RaycastResult {
  Ref<GameObject> gameObject;
  UI::Graphic* graphic = nullptr;
  Camera* eventCamera = nullptr;
};

class EventSystem : public Behaviour {
 public:
  EventSystem();
  ~EventSystem() override;
  // The enabled event system, or null.
  static EventSystem* current();
  int pixelDragThreshold() const { return m_dragThreshold; }
  void SetPixelDragThreshold(int p) { m_dragThreshold = p; }

  // Whether the pointer is over a UI object: with no event system, true (the game relies on
  // it). pointerId -1 is the mouse (or the first finger); otherwise a finger id.
  static bool IsPointerOverGameObjectStatic(int pointerId = -1);
  bool IsPointerOverGameObject(int pointerId = -1) const;

  // Every UI hit at a screen point, top-most first.
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

  // One pointer sample (the input phase calls these from the frame's touches; tests may too).
  void PointerDown(int pointerId, Vector2 position);
  void PointerMove(int pointerId, Vector2 position);
  void PointerUp(int pointerId, Vector2 position, bool canceled = false);
  // Reads Input's touches of this frame.
  void Process();
  void VisitFields(FieldVisitor& v) override;

 private:
  std::vector<std::pair<int, PointerEventData>> m_pointers;
  PointerEventData* Find(int id);
  int m_dragThreshold = 10;
};

namespace UI {
struct ColorBlock {
  Color normalColor = Color::white();
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1;
  void VisitFields(FieldVisitor& v) {
    v.Field("normalColor", normalColor);
    v.Field("pressedColor", pressedColor);
    v.Field("disabledColor", disabledColor);
    v.Field("colorMultiplier", colorMultiplier);
  }
};

// Tints its target graphic (the graphic on its object) by state: normal, pressed while a
// pointer holds it, disabled while not interactable.
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1 };
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Color CurrentTint() const;
  bool interactable() const { return m_interactable; }
  void SetInteractable(bool v) { m_interactable = v; }
  // Interactable, enabled and not under a non-interactable canvas group.
  bool IsInteractable() const;
  Graphic* targetGraphic() const;
  void OnPointerDown(PointerEventData&) override { m_pressed = true; }
  void OnPointerUp(PointerEventData&) override { m_pressed = false; }
  bool isPressed() const { return m_pressed; }
  void VisitFields(FieldVisitor& v) override;

 private:
  bool m_interactable = true;
  bool m_pressed = false;
};

// A click runs the authored calls first, then the listeners added in code. An authored call
// names an object (a scene path, or a path inside the template) and a method registered for one
// of its components (Registry::RegisterMethod); scene files write them as
//   "onClick": [{"target": "PianoContrl", "method": "backscene"}]
class Button : public Selectable, public IPointerClickHandler {
 public:
  struct PersistentCall {
    Ref<GameObject> target;
    std::string method;
    void VisitFields(FieldVisitor& v);
  };
  UnityEvent<> onClick;
  std::vector<PersistentCall> persistentCalls;
  void OnPointerClick(PointerEventData& eventData) override;
  // The authored calls, then onClick.
  void Click();
  void VisitFields(FieldVisitor& v) override;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  ~Toggle() override;
  bool isOn() const { return m_isOn; }
  // Sets the state and notifies onValueChanged when it changes (the group may refuse
  // switching the last toggle off).
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  ToggleGroup* group() const { return m_group.get(); }
  void SetGroup(ToggleGroup* g);
  // The checkmark graphic shown while on.
  Graphic* graphic() const { return m_graphic.get(); }
  void SetGraphic(Graphic* g) { m_graphic = g; }
  UnityEvent<bool> onValueChanged;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnEnable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  void Set(bool on, bool notify);
  bool m_isOn = true;
  Ref<ToggleGroup> m_group;
  Ref<Graphic> m_graphic;
};

class ToggleGroup : public Behaviour {
 public:
  bool allowSwitchOff() const { return m_allowSwitchOff; }
  void SetAllowSwitchOff(bool v) { m_allowSwitchOff = v; }
  bool AnyTogglesOn() const;
  void SetAllTogglesOff(bool sendCallback = true);
  void VisitFields(FieldVisitor& v) override;

 private:
  friend class Toggle;
  void NotifyOn(Toggle* t);
  std::vector<Ref<Toggle>> m_toggles;
  bool m_allowSwitchOff = false;
};

// Drags its content inside its viewport (its own rectangle when none is set), clamped so the
// content does not leave it; inertia is not simulated.
class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  RectTransform* content() const { return m_content.get(); }
  void SetContent(RectTransform* c) { m_content = c; }
  RectTransform* viewport() const;
  void SetViewport(RectTransform* v) { m_viewport = v; }
  bool horizontal() const { return m_horizontal; }
  void SetHorizontal(bool h) { m_horizontal = h; }
  bool vertical() const { return m_vertical; }
  void SetVertical(bool v) { m_vertical = v; }
  // 0..1 per axis (0 = left/bottom edge of the content shown).
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
  Vector2 velocity() const { return {0, 0}; }
  void StopMovement() {}
  UnityEvent<Vector2> onValueChanged;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void VisitFields(FieldVisitor& v) override;

 protected:
  // Moves the content by a screen-pixel step along the enabled axes, clamped.
  void MoveContent(Vector2 screenDelta);

 private:
  // Content rectangle in the viewport's local space.
  Rect ContentRectInViewport() const;
  Ref<RectTransform> m_content;
  Ref<RectTransform> m_viewport;
  bool m_horizontal = true, m_vertical = true;
};

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  void VisitFields(FieldVisitor& v) {
    v.Field("left", left);
    v.Field("right", right);
    v.Field("top", top);
    v.Field("bottom", bottom);
  }
};

// Lines up its active children, in sibling order, left to right (horizontal) or top to bottom
// (vertical) from the padded start corner, with `spacing` between them, keeping their sizes;
// on the other axis they are placed by childAlignment. Children are given top-left anchors.
class HorizontalOrVerticalLayoutGroup : public Behaviour {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  // Lays the children out now.
  void SetLayout();
  // Size the children need with padding and spacing, in the group's units.
  Vector2 preferredSize() const;
  void LateUpdate() override { SetLayout(); }
  void VisitFields(FieldVisitor& v) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool horizontal) : m_horizontal(horizontal) {}

 private:
  bool m_horizontal;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

// Sizes its rect transform to the preferred size of what it holds: a layout group on the same
// object, else a Text on it, else the bounding rectangle of its active children.
class ContentSizeFitter : public Behaviour {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  FitMode horizontalFit() const { return m_h; }
  void SetHorizontalFit(FitMode m) { m_h = m; }
  FitMode verticalFit() const { return m_v; }
  void SetVerticalFit(FitMode m) { m_v = m; }
  void SetLayoutHorizontal();
  void SetLayoutVertical();
  void LateUpdate() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  FitMode m_h = FitMode::Unconstrained, m_v = FitMode::Unconstrained;
};

// Clips the graphics below it to its rectangle (as seen on screen, axis-aligned); the
// ray-cast misses what is clipped away. Mask does the same and can hide its own graphic.
class RectMask2D : public Behaviour {};
class Mask : public Behaviour {
 public:
  bool showMaskGraphic() const { return m_show; }
  void SetShowMaskGraphic(bool v) { m_show = v; }
  void VisitFields(FieldVisitor& v) override;

 private:
  bool m_show = true;
};

}  // namespace UI

class RectTransformUtility {
 public:
  // Screen point of a world point: through cam, or the point itself for overlay canvases.
  static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 worldPoint);
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                 Vector2& localPoint);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                 Vector3& worldPoint);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* cam = nullptr);
};

void RegisterUITypes(Registry& registry);
// Draw hooks and the event-system input hook (InstallRenderModule calls it).
void InstallUIModule();

namespace ui {
// Draws the screen-space camera and world-space canvases a camera shows (the render system
// calls it after the camera's renderers).
void DrawCameraCanvases(Camera& camera, RenderContext& ctx);
// Draws the overlay canvases (an overlay of the render system).
void DrawOverlayCanvases(RenderDevice& device);
}  // namespace ui

}  // namespace engine
