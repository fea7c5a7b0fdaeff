/*
 * Runs a game of tapping germs away. MiniGameInit turns the suitable images under BG into Bacteria
 * objects and binds KillBacteria to the global event named by ViewID. A tap shrinks its germ and
 * raises that event; the handler counts it and, when the count equals the number of germs, shows
 * the fireworks, whose end closes the view. OnShow starts a fresh round through ReOpen, while
 * Dispose and OnDestroy share Release, which takes down the binding and the germs.
 */
#include "Scripts/View/LaboratoryMiniGameView.h"

#include <cctype>

#include "Scripts/Core/EventObjectHandler.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Manager/UIContrl.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::View {

namespace {
// Bind and UnBind both build their handler here, so that they name the same object and method.
Core::EventObjectHandler KillHandler(LaboratoryMiniGameView* view) {
  return Core::EventObjectHandler(view, &LaboratoryMiniGameView::KillBacteria);
}
}  // namespace

void LaboratoryMiniGameView::VisitFields(engine::FieldVisitor& v) {
  BaseView::VisitFields(v);
  v.Field("bacteriasSprs", bacteriasSprs);
}

void LaboratoryMiniGameView::OnCreated() {
  BaseView::OnCreated();
  MiniGameInit();
}

void LaboratoryMiniGameView::MiniGameInit() {
  engine::Transform* bg = transform()->Find("BG");
  if (!bg) engine::Log::Error("LaboratoryMiniGameView: the template has no BG");
  for (int i = 0; bg && i < bg->childCount(); ++i) {
    engine::GameObject* child = bg->GetChild(i)->gameObject();
    const std::string& name = child->name();
    if (name.find("bacteria") == std::string::npos) continue;
    // The name contains "bacteria" at this point, so it has a last character to read.
    const char last = name.back();
    auto* img = child->GetComponent<engine::UI::Image>();
    if (!std::isdigit(static_cast<unsigned char>(last)) || !img) {
      // A germ that is left out never enters bacterias, so it does not count towards the number of
      // taps needed to win.
      engine::Log::Error("LaboratoryMiniGameView: germ " + name + " has no kind digit or no image; left out");
      continue;
    }
    const int kind = last - '0';
    // Kind 3 uses frames 6 and 7, so the list must hold at least 8 sprites.
    const std::size_t first = static_cast<std::size_t>(2 * kind);
    if (first + 1 >= bacteriasSprs.size()) {
      engine::Log::Error("LaboratoryMiniGameView: germ " + name + " is of kind " + std::to_string(kind) +
                         ", which has no two frames; left out");
      continue;
    }
    auto germ = std::make_shared<Bacteria>();
    germ->Init(img, kind, bacteriasSprs[first], bacteriasSprs[first + 1]);
    bacterias.push_back(std::move(germ));
  }
  Core::GlobalEventSystem::Bind(ViewID, KillHandler(this));
  m_bound = true;
}

void LaboratoryMiniGameView::OnShow() {
  BaseView::OnShow();
  Core::GlobalEventSystem::Invoke(Core::BaseEvent(CloseDrawerEvent));
  ReOpen();
}

void LaboratoryMiniGameView::ReOpen() {
  for (auto& germ : bacterias) germ->Reset();
  clickCount = 0;
}

void LaboratoryMiniGameView::KillBacteria(Core::BaseEvent& evt) {
  (void)evt;
  auto* sounds = Manager::SoundManager::Instance();
  sounds->Play("15显微镜消灭细菌");
  ++clickCount;
  // Testing for equality makes the win run on the last germ's tap alone.
  if (clickCount != static_cast<int>(bacterias.size())) return;
  engine::Vector3 at = FireworksScreenPoint();
  // Without a main camera the point stays in screen pixels.
  if (engine::Camera* cam = engine::Camera::main()) at = cam->ScreenToWorldPoint(at);
  at.z = 0;
  engine::Ref<LaboratoryMiniGameView> self(this);
  // The effect may end after the view has gone, so the callback holds a Ref and tests it first.
  auto close = [self] {
    if (!self) return;
    if (auto stack = std::dynamic_pointer_cast<Manager::UIContrl>(Manager::GameManager::Instance()->UIContrl()))
      stack->CloseView(std::string(ViewID));
  };
  if (auto info = Manager::EffectManager::Instance()->ShowEffect("小游戏的烟花胜利效果", at)) {
    info->SetOrder(101);
    info->OnStop(close);
  } else {
    // With no effect there is no end to wait for, so the view closes at once.
    close();
  }
  sounds->Play("16小游戏成功");
}

engine::Vector3 LaboratoryMiniGameView::FireworksScreenPoint() const {
  // (960, 112) is the bottom middle of the 1920 x 1080 layout the view is drawn for; on other
  // screens it is placed the way the canvas places that layout: scaled, from the bottom centre.
  constexpr float kX = 960, kY = 112;
  float scale = 1, referenceWidth = 1920;
  engine::Canvas* canvas = GetComponentInParent<engine::Canvas>(true);
  // The nearest canvas may be a nested one, so the search goes on from each canvas's parent until
  // it meets the root or finds no canvas further up.
  while (canvas && !canvas->isRootCanvas() && canvas->transform()->parent())
    if (auto* up = canvas->transform()->parent()->gameObject()->GetComponentInParent<engine::Canvas>(true)) canvas = up;
    else break;
  if (canvas) {
    scale = canvas->scaleFactor();
    if (auto* scaler = canvas->GetComponent<engine::UI::CanvasScaler>()) referenceWidth = scaler->referenceResolution().x;
  } else {
    // Without a canvas there is no scale to apply, and the layout point is used as it stands.
    return {kX, kY, 0};
  }
  const float width = static_cast<float>(engine::Screen::width());
  // On a 2560 x 1440 screen with scale 4/3 and a reference width of 1920 this gives x = 1280 and y
  // of about 149. A reference width of 2000 would shift x left by 40 units times the scale.
  return {width * 0.5f + (kX - referenceWidth * 0.5f) * scale, kY * scale, 0};
}

// The flag and the emptied list make a second call do nothing, which matters because a view may
// pass through both Dispose and OnDestroy.
void LaboratoryMiniGameView::Release() {
  if (m_bound) Core::GlobalEventSystem::UnBind(ViewID, KillHandler(this));
  m_bound = false;
  for (auto& germ : bacterias) germ->Dispose();
  bacterias.clear();
}

void LaboratoryMiniGameView::Dispose() {
  Release();
  BaseView::Dispose();
}

void LaboratoryMiniGameView::OnDestroy() {
  // A view still shown when the room goes is destroyed with the canvas, not disposed.
  Release();
  BaseView::OnDestroy();
}

// ---- a germ ---------------------------------------------------------------------------------

void LaboratoryMiniGameView::Bacteria::Init(engine::UI::Image* img, int type, std::shared_ptr<engine::Sprite> first,
                                            std::shared_ptr<engine::Sprite> second) {
  image = img;
  button = img->gameObject()->AddComponent<engine::UI::Button>();
  std::weak_ptr<const uint64_t> life = LifeToken();
  // The listener captures a bare this, so the life token has to be tested before disposedValue,
  // which is itself a member of the germ.
  button->onClick.AddListener([this, life] {
    if (!life.expired() && !disposedValue) OnClick();
  });
  bacteraType = type;
  spr1 = std::move(first);
  spr2 = std::move(second);
  animation = Animation();
  reborn = Reborn();
  // The resting position must be stored before the routine starts, since Animation bobs from it
  // and Reset returns to it.
  if (auto* rt = img->rectTransform()) startAnchoredPos = rt->anchoredPosition();
  animation = ToolsByTovik::IEnumeratorCenter::StartCoroutineTask(std::move(animation));
}

engine::Coroutine LaboratoryMiniGameView::Bacteria::Animation() {
  // The random delay keeps the germs from bobbing in step.
  co_await engine::WaitForSeconds{engine::Random::Range(0.3f, 1.1f)};
  // The image is read after the wait because OnDestroy may have cleared it in the meantime.
  engine::UI::Image* img = image.get();
  engine::RectTransform* rt = img ? img->rectTransform() : nullptr;
  if (!rt) co_return;
  std::weak_ptr<const uint64_t> life = LifeToken();
  // The germ rises 10 units and sinks back without end. Each leg takes 0.4 s and counts as a step,
  // so the frame changes at both the top and the bottom.
  moveTweener = engine::DOAnchorPosY(rt, startAnchoredPos.y + 10, 0.4f)
                    .SetEase(engine::Ease::OutQuad)
                    .SetLoops(-1, engine::LoopType::Yoyo)
                    .OnStepComplete([this, life] {
                      if (life.expired() || disposedValue || !image) return;
                      image->SetSprite(image->sprite() == spr1 ? spr2 : spr1);
                      // The image takes each sprite's own size, so frames of different sizes are
                      // not stretched.
                      image->SetNativeSize();
                    });
}

engine::Coroutine LaboratoryMiniGameView::Bacteria::Reborn() {
  co_await engine::WaitForSeconds{2.0f};
  if (image) scaleTweener = engine::DOScale(image->transform(), 1.0f, 0.1f);
}

void LaboratoryMiniGameView::Bacteria::OnClick() {
  if (m_tapped || !image) return;
  // The flag stays up until Reset, so another tap during the 0.1 s shrink raises no second event
  // and the view's count stays exact.
  m_tapped = true;
  scaleTweener = engine::DOScale(image->transform(), 0.0f, 0.1f);
  Core::GlobalEventSystem::Invoke(Core::BaseEvent(ViewID));
  engine::Vector2 p = ToolsByTovik::MyTools::TouchPosWithWorld();
  Manager::EffectManager::Instance()->ShowEffect("小游戏的小胜利效果", {p.x, p.y, 0});
}

void LaboratoryMiniGameView::Bacteria::Reset() {
  m_tapped = false;
  // The shrink must be stopped before the scale is restored, or it would go on pulling the germ
  // towards zero.
  scaleTweener.Kill();
  if (!image) return;
  image->transform()->SetLocalScale({1, 1, 1});
  if (auto* rt = image->rectTransform()) rt->SetAnchoredPosition(startAnchoredPos);
}

void LaboratoryMiniGameView::Bacteria::OnDestroy() {
  // The bobbing loops endlessly and would not end by itself, so it is killed before the image it
  // moves is let go.
  moveTweener.Kill();
  scaleTweener.Kill();
  image = nullptr;
  button = nullptr;
  spr1 = nullptr;
  spr2 = nullptr;
  // The task is stopped through the handle in animation, so the handle is cleared only afterwards.
  ToolsByTovik::IEnumeratorCenter::StopCoroutineTask(animation);
  animation = {};
  reborn = {};
}

}  // namespace Rindle::View
