#include "sdk/DesktopPresenter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Trace.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "sdk/Dialogs.h"
#include "sdk/FakeMobileAds.h"
#include "sdk/MobileAds.h"

namespace sdk {
namespace {

using engine::Color32;
using engine::Rect;
using engine::RenderDevice;
using engine::Vector2;

struct Modal {
  DialogRequest request;
  std::function<void(std::size_t)> answer;
};

struct State {
  bool installed = false;
  bool initHookAdded = false;
  int overlayId = 0;
  int inputHook = 0;
  // Dialogs arrive on whichever thread showed them; the frame reads them on the main thread.
  std::mutex mutex;
  std::deque<Modal> modals;
  // Main thread only.
  bool swallowing = false;     // a press began under an overlay and is not released yet
  std::optional<std::size_t> pressedButton;
  std::uint64_t pressedDialog = 0;
  std::uint64_t tracedDialog = 0;
  std::map<std::string, std::shared_ptr<engine::Texture2D>> texts;
};

// Never destroyed: its textures must not outlive the engine at exit.
State& S() {
  static auto* s = new State();
  return *s;
}

std::shared_ptr<IMobileAds> CurrentAds() { return MobileAds(); }

std::optional<FullScreenAdInfo> ShownAd() {
  auto fake = std::dynamic_pointer_cast<FakeMobileAds>(CurrentAds());
  return fake ? fake->CurrentFullScreenAd() : std::nullopt;
}

bool HasModal() {
  std::lock_guard lock(S().mutex);
  return !S().modals.empty();
}

std::optional<DialogRequest> FrontModal() {
  std::lock_guard lock(S().mutex);
  if (S().modals.empty()) return std::nullopt;
  return S().modals.front().request;
}

// --- text ---------------------------------------------------------------------------------

int FontSize(int screenHeight, float share) { return std::max(10, static_cast<int>(screenHeight * share)); }

std::shared_ptr<engine::Texture2D> Text(const std::string& text, int size, Color32 color, int wrap = 0) {
  if (text.empty()) return nullptr;
  std::string key = text + '\x1f' + std::to_string(size) + '\x1f' + std::to_string(wrap) + '\x1f' +
                    std::to_string(color.r) + ',' + std::to_string(color.g) + ',' + std::to_string(color.b);
  auto& cache = S().texts;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto font = engine::Font::Get(size);
  if (!font) return nullptr;
  if (cache.size() > 64) cache.clear();
  auto tex = font->Render(text, color, wrap, engine::TextAlignment::Center);
  cache[key] = tex;
  return tex;
}

Vector2 Measure(const std::string& text, int size, int wrap = 0) {
  auto font = engine::Font::Get(size);
  int w = 0, h = 0;
  if (!text.empty() && font && font->Measure(text, w, h, wrap)) return {static_cast<float>(w), static_cast<float>(h)};
  return {0.0f, text.empty() ? 0.0f : static_cast<float>(size)};
}

// --- drawing ------------------------------------------------------------------------------

void Quad(RenderDevice& d, const Rect& r, Color32 color, const engine::Texture* texture = nullptr) {
  engine::RenderVertex v[4];
  v[0] = {{r.xMin(), r.yMin()}, {0, 0}, color};
  v[1] = {{r.xMax(), r.yMin()}, {1, 0}, color};
  v[2] = {{r.xMax(), r.yMax()}, {1, 1}, color};
  v[3] = {{r.xMin(), r.yMax()}, {0, 1}, color};
  const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  engine::DrawState state;
  state.texture = texture;
  d.DrawTriangles(v, 4, idx, 6, state);
}

void Frame(RenderDevice& d, const Rect& r, float t, Color32 color) {
  Quad(d, {r.x, r.y, r.width, t}, color);
  Quad(d, {r.x, r.yMax() - t, r.width, t}, color);
  Quad(d, {r.x, r.y, t, r.height}, color);
  Quad(d, {r.xMax() - t, r.y, t, r.height}, color);
}

// Centres the text's texture on `centre` (nothing when the face cannot be read).
void TextAt(RenderDevice& d, const std::string& text, int size, Color32 color, Vector2 centre, int wrap = 0) {
  auto tex = Text(text, size, color, wrap);
  if (!tex) return;
  float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
  Rect r(std::floor(centre.x - w / 2), std::floor(centre.y - h / 2), w, h);
  Quad(d, r, {255, 255, 255, 255}, tex.get());
}

void DrawFullScreenAd(RenderDevice& d, const FullScreenAdInfo& ad) {
  const float w = static_cast<float>(d.width()), h = static_cast<float>(d.height());
  Quad(d, {0, 0, w, h}, {24, 26, 34, 255});
  Frame(d, {h * 0.04f, h * 0.04f, w - h * 0.08f, h * 0.92f}, std::max(2.0f, h * 0.006f), {90, 96, 120, 255});
  std::string label = !ad.label.empty() ? ad.label
                      : ad.kind == FullScreenKind::Rewarded ? "Rewarded ad"
                                                            : "Interstitial ad";
  TextAt(d, label, FontSize(d.height(), 0.09f), {255, 255, 255, 255}, {w / 2, h * 0.58f});
  TextAt(d, ad.adUnitId, FontSize(d.height(), 0.035f), {170, 176, 196, 255}, {w / 2, h * 0.44f});
  TextAt(d, "点击任意处关闭 · Tap anywhere to close", FontSize(d.height(), 0.035f), {130, 136, 156, 255},
         {w / 2, h * 0.16f});
}

void DrawBanners(RenderDevice& d) {
  auto fake = std::dynamic_pointer_cast<FakeMobileAds>(CurrentAds());
  if (!fake) return;
  const float sw = static_cast<float>(d.width()), sh = static_cast<float>(d.height());
  for (const BannerInfo& b : fake->Banners()) {
    if (!b.visible || b.heightPixels <= 0) continue;
    float bw = b.widthPixels > 0 ? std::min(b.widthPixels, sw) : sw;
    float bh = std::min(b.heightPixels, sh);
    float x = (sw - bw) / 2, y = sh - bh;  // top
    switch (b.position) {
      case AdPosition::Top: break;
      case AdPosition::TopLeft: x = 0; break;
      case AdPosition::TopRight: x = sw - bw; break;
      case AdPosition::Bottom: y = 0; break;
      case AdPosition::BottomLeft: x = 0, y = 0; break;
      case AdPosition::BottomRight: x = sw - bw, y = 0; break;
      case AdPosition::Center: y = (sh - bh) / 2; break;
    }
    Rect r(x, y, bw, bh);
    Quad(d, r, {40, 44, 56, 235});
    Frame(d, r, 2.0f, {120, 128, 150, 255});
    TextAt(d, "Banner ad", std::max(10, static_cast<int>(bh * 0.45f)), {235, 235, 240, 255}, r.center());
  }
}

// Where the pieces of a modal go; shared by drawing and hit-testing.
struct ModalLayout {
  Rect panel;
  Vector2 titleCentre, messageCentre;
  int titleSize = 0, messageSize = 0, buttonSize = 0, wrap = 0;
  std::vector<Rect> buttons;
};

ModalLayout Layout(const DialogRequest& req, int screenW, int screenH) {
  ModalLayout l;
  const float sw = static_cast<float>(screenW), sh = static_cast<float>(screenH);
  const float pad = sh * 0.03f;
  const float panelW = std::min(sw * 0.9f, std::max(sw * 0.5f, sh * 0.9f));
  l.titleSize = FontSize(screenH, 0.05f);
  l.messageSize = FontSize(screenH, 0.036f);
  l.buttonSize = FontSize(screenH, 0.04f);
  l.wrap = static_cast<int>(panelW - 2 * pad);
  Vector2 title = Measure(req.title, l.titleSize, l.wrap);
  Vector2 message = Measure(req.message, l.messageSize, l.wrap);
  const float buttonH = sh * 0.1f;
  const std::size_t n = std::max<std::size_t>(req.buttons.size(), 1);
  float panelH = pad + title.y + (title.y > 0 ? pad : 0) + message.y + (message.y > 0 ? pad : 0) + buttonH + pad;
  panelH = std::min(panelH, sh * 0.95f);
  l.panel = Rect((sw - panelW) / 2, (sh - panelH) / 2, panelW, panelH);
  float top = l.panel.yMax() - pad;
  l.titleCentre = {sw / 2, top - title.y / 2};
  top -= title.y + (title.y > 0 ? pad : 0);
  l.messageCentre = {sw / 2, top - message.y / 2};
  const float bw = (panelW - pad * static_cast<float>(n + 1)) / static_cast<float>(n);
  for (std::size_t i = 0; i < req.buttons.size(); ++i)
    l.buttons.emplace_back(l.panel.x + pad + static_cast<float>(i) * (bw + pad), l.panel.y + pad, bw, buttonH);
  return l;
}

void DrawModal(RenderDevice& d, const DialogRequest& req, std::optional<std::size_t> pressed) {
  const float w = static_cast<float>(d.width()), h = static_cast<float>(d.height());
  Quad(d, {0, 0, w, h}, {0, 0, 0, 150});
  ModalLayout l = Layout(req, d.width(), d.height());
  Quad(d, l.panel, {246, 246, 250, 255});
  Frame(d, l.panel, 2.0f, {150, 150, 165, 255});
  TextAt(d, req.title, l.titleSize, {20, 20, 30, 255}, l.titleCentre, l.wrap);
  TextAt(d, req.message, l.messageSize, {60, 60, 75, 255}, l.messageCentre, l.wrap);
  for (std::size_t i = 0; i < l.buttons.size(); ++i) {
    bool down = pressed && *pressed == i;
    Quad(d, l.buttons[i], down ? Color32{170, 190, 230, 255} : Color32{214, 222, 240, 255});
    Frame(d, l.buttons[i], 2.0f, {90, 110, 160, 255});
    TextAt(d, req.buttons[i], l.buttonSize, {20, 40, 90, 255}, l.buttons[i].center());
  }
}

void DrawOverlay(RenderDevice& d) {
  // A full-screen ad covers everything, the banner included; a dialog shows above both.
  if (auto ad = ShownAd()) {
    DrawFullScreenAd(d, *ad);
  } else {
    DrawBanners(d);
  }
  if (auto req = FrontModal()) {
    std::optional<std::size_t> pressed;
    if (S().pressedDialog == req->id) pressed = S().pressedButton;
    DrawModal(d, *req, pressed);
  }
}

// --- input --------------------------------------------------------------------------------

struct Pointer {
  Vector2 position;
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame
};

// Presses and releases of this frame's sample, fingers first, else the mouse's left button.
std::vector<Pointer> Pointers() {
  std::vector<Pointer> out;
  for (const engine::Touch& t : engine::Input::touches()) {
    Pointer p;
    p.position = t.position;
    p.pressed = t.phase == engine::TouchPhase::Began;
    p.released = t.phase == engine::TouchPhase::Ended;
    if (p.pressed || p.released) out.push_back(p);
  }
  if (out.empty()) {
    Vector2 m{engine::Input::mousePosition().x, engine::Input::mousePosition().y};
    if (engine::Input::GetMouseButtonDown(0)) out.push_back({m, true, false});
    if (engine::Input::GetMouseButtonUp(0)) out.push_back({m, false, true});
  }
  return out;
}

bool AnyHeld() { return !engine::Input::touches().empty() || engine::Input::GetMouseButton(0); }

void AnswerFront(std::uint64_t id, std::size_t button) {
  std::function<void(std::size_t)> answer;
  {
    std::lock_guard lock(S().mutex);
    if (S().modals.empty() || S().modals.front().request.id != id) return;
    answer = std::move(S().modals.front().answer);
    S().modals.pop_front();
  }
  if (answer) answer(button);
}

void HandlePointers(const std::vector<Pointer>& pointers) {
  State& s = S();
  if (ShownAd()) {
    for (const Pointer& p : pointers) {
      if (!p.pressed) continue;
      if (auto fake = std::dynamic_pointer_cast<FakeMobileAds>(CurrentAds())) fake->Dismiss();
      break;
    }
    return;
  }
  auto req = FrontModal();
  if (!req) return;
  const engine::RenderDevice& d = engine::Graphics::device();
  ModalLayout l = Layout(*req, d.width(), d.height());
  auto hit = [&](Vector2 pos) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < l.buttons.size(); ++i)
      if (l.buttons[i].Contains(pos)) return i;
    return std::nullopt;
  };
  for (const Pointer& p : pointers) {
    if (p.pressed) {
      s.pressedButton = hit(p.position);
      s.pressedDialog = req->id;
    }
    if (p.released) {
      auto button = hit(p.position);
      bool same = s.pressedDialog == req->id && button && s.pressedButton == button;
      s.pressedButton.reset();
      s.pressedDialog = 0;
      if (same) {
        AnswerFront(req->id, *button);
        return;
      }
    }
  }
}

// A dialog in the window is traced once, when it first shows, with its buttons where they are
// drawn (screen pixels, origin bottom left), so that a run driven from outside the window can
// find them.
void TraceShownDialog() {
  auto req = FrontModal();
  if (!req || req->id == S().tracedDialog) return;
  S().tracedDialog = req->id;
  if (!engine::Trace::IsOpen()) return;
  const engine::RenderDevice& d = engine::Graphics::device();
  ModalLayout l = Layout(*req, d.width(), d.height());
  nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < l.buttons.size(); ++i) {
    const Rect& r = l.buttons[i];
    buttons.push_back({{"text", req->buttons[i]}, {"rect", {r.x, r.y, r.width, r.height}}});
  }
  engine::Trace::Write("dialog", {{"title", req->title}, {"buttons", buttons}});
}

// Runs after the frame's sample: reads the presses meant for the overlay, then leaves the
// game a frame without any new input.
void GuardInput() {
  State& s = S();
  TraceShownDialog();
  const bool covered = ShownAd().has_value() || HasModal();
  if (!covered && !s.swallowing) return;
  if (!covered) {
    // The overlay went while a press was down: keep it from the game until released.
    s.swallowing = AnyHeld();
    if (!s.swallowing) return;
  } else {
    HandlePointers(Pointers());
  }
  // Samples without new events turn this frame's presses, releases and key edges into held
  // state. The first also delivers what the input module held back for the next frame (the
  // release of a press that went down and up within this frame), whose edges the second
  // clears again.
  for (int i = 0; i < 2; ++i) {
    engine::InputSystem::Sample();
    if (covered && (ShownAd() || HasModal())) HandlePointers(Pointers());
  }
  s.swallowing = AnyHeld();
  // The sampled touches are the input module's own list; empty it so that no behaviour sees
  // fingers that belong to the overlay.
  const_cast<std::vector<engine::Touch>&>(engine::Input::touches()).clear();
}

void Presenter(const DialogRequest& request, std::function<void(std::size_t)> answer) {
  std::lock_guard lock(S().mutex);
  S().modals.push_back({request, std::move(answer)});
}

}  // namespace

void SetDesktopModals(bool enabled) {
  if (enabled) {
    Dialogs::SetPresenter(Presenter);
  } else {
    Dialogs::SetPresenter(nullptr);
    std::lock_guard lock(S().mutex);
    S().modals.clear();
  }
}

void InstallDesktopPresenter() {
  State& s = S();
  if (s.installed) return;
  s.installed = true;
  s.overlayId = engine::RenderSystem::AddOverlay(DrawOverlay);
  // Right after the input module's sample (priority 0) and before anything that reads input.
  // The interface's event system reads in this phase too (priority 100) and is installed with
  // the render module, before this: at an equal priority it would run first, take the press
  // meant for the dialog or the ad as its own, and, never seeing that press's release, read the
  // game's next press as the end of a drag from there.
  s.inputHook = engine::FrameLoop::Register(engine::FramePhase::Input, 1, GuardInput, "sdk-desktop-input");
  if (!s.initHookAdded) {
    s.initHookAdded = true;
    engine::Application::AddInitHook([](const engine::AppOptions& options) {
      if (S().installed && !options.headless) SetDesktopModals(true);
      return true;
    });
  }
}

void RemoveDesktopPresenter() {
  State& s = S();
  if (!s.installed) return;
  s.installed = false;
  engine::RenderSystem::RemoveOverlay(std::exchange(s.overlayId, 0));
  engine::FrameLoop::Unregister(std::exchange(s.inputHook, 0));
  SetDesktopModals(false);
  s.swallowing = false;
  s.pressedButton.reset();
  s.pressedDialog = 0;
  s.tracedDialog = 0;
  s.texts.clear();
}

std::size_t DesktopModalCount() {
  std::lock_guard lock(S().mutex);
  return S().modals.size();
}

std::vector<engine::Rect> DesktopModalButtonRects() {
  auto req = FrontModal();
  if (!req) return {};
  const engine::RenderDevice& d = engine::Graphics::device();
  return Layout(*req, d.width(), d.height()).buttons;
}

bool DesktopPresenterBlocksInput() { return S().swallowing || ShownAd().has_value() || HasModal(); }

}  // namespace sdk
