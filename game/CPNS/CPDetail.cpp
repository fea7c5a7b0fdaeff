/*
 * Lays out, fills and animates the recommendation page. OnEnable fits the content to the screen's
 * shape, Start connects the buttons, requests the two icons from the manager and builds the tile
 * list, and Show performs the slide. An icon is applied at once if ready, otherwise through its
 * load event. Those event listeners hold a raw pointer to the page, so OnDestroy has to remove
 * them.
 */
#include "CPNS/CPDetail.h"

#include <algorithm>

#include "CPNS/CPNSData.h"
#include "CPNS/CPServices.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/tween/DOTween.h"

namespace CPNS {

namespace {

// Does nothing when the button is null, has no children, or its first child carries no Image.
void SetFirstChildImage(engine::UI::Button* button, const std::shared_ptr<engine::Sprite>& sprite) {
  if (!button || button->transform()->childCount() == 0) return;
  if (auto* image = button->transform()->GetChild(0)->gameObject()->GetComponent<engine::UI::Image>())
    image->SetSprite(sprite);
}

}  // namespace

void CPDetail::VisitFields(engine::FieldVisitor& v) {
  v.Field("btnClose", btnClose);
  v.Field("itemTpl", itemTpl);
  v.Field("listContainer", listContainer);
  v.Field("newGameItem", newGameItem);
  v.Field("featuredGameItem", featuredGameItem);
  v.Field("content", content);
}

void CPDetail::Show() {
  gameObject()->SetActive(true);
  if (btnClose) btnClose->gameObject()->SetActive(false);
  if (!content) return;
  engine::Vector3 p = content->localPosition();
  // Starts half a screen down: on a screen 1920 high, y is -960 and the slide rises from there to
  // SLIDE_TO_Y.
  p.y = -static_cast<float>(engine::Screen::height()) * 0.5f;
  content->SetLocalPosition(p);
  // A slide still running from an earlier Show gives way to this one.
  engine::DOKill(content.get());
  // The page may be gone when the slide ends, so the callback checks a handle instead of using
  // this.
  engine::Ref<engine::UI::Button> close = btnClose;
  engine::DOLocalMoveY(content.get(), SLIDE_TO_Y, SLIDE_SECONDS).OnComplete([close] {
    if (close) close->gameObject()->SetActive(true);
  });
}

void CPDetail::AnchorsFor(float aspect, engine::Vector2& min, engine::Vector2& max) {
  if (aspect >= 1.77f) {
    min = {0.5f, 0.05f};
    max = {0.5f, 0.95f};
    return;
  }
  // Blends between the two layouts: aspect 1.55 gives t = 0.22 / 0.44 = 0.5 and anchors 0.075 to
  // 0.925. The clamp holds narrower screens at 0.1 to 0.9; a portrait 1080 by 1920 would otherwise
  // give a negative t and shrink the content further.
  const float t = std::clamp((aspect - 1.33f) / (1.77f - 1.33f), 0.0f, 1.0f);
  min = {0.5f, 0.1f - 0.05f * t};
  max = {0.5f, 0.9f + 0.05f * t};
}

void CPDetail::OnEnable() {
  if (!content) return;
  const float height = static_cast<float>(engine::Screen::height());
  // A zero height would divide by zero; the fallback of 1.0 selects the 0.1 to 0.9 anchors.
  const float aspect = height > 0 ? static_cast<float>(engine::Screen::width()) / height : 1.0f;
  engine::Vector2 min, max;
  AnchorsFor(aspect, min, max);
  content->SetAnchorMin(min);
  content->SetAnchorMax(max);
}

void CPDetail::Start() {
  if (btnClose) {
    engine::Ref<engine::GameObject> page = gameObject();
    btnClose->onClick.AddListener([page] {
      if (page) page->SetActive(false);
    });
  }
  if (newGameItem) {
    newGameItem->onClick.AddListener([] {
      CPNSData::LogEvent("更新位置的点击次数");
      // The link is read from the configuration at the time of the click, not when the page
      // starts.
      CPServices::OpenPromoLink(CPNSData::config.config.newGame.link);
    });
  }
  if (featuredGameItem) {
    featuredGameItem->onClick.AddListener([] {
      CPNSData::LogEvent("热门推荐的点击次数");
      CPServices::OpenPromoLink(CPNSData::config.config.feature.link);
    });
  }
  auto* manager = CPManager::Instance();
  // Without a manager the page gets neither its two icons nor its list of tiles.
  if (!manager) return;
  const Config::ConfigData& data = CPNSData::config.config;
  newIconItem = manager->AppendIcon(data.newGame.icon);
  featureIconItem = manager->AppendIcon(data.feature.icon);
  if (newIconItem->IsReady()) OnNewIconLoaded();
  else newIconItem->OnLoaded.Add(this, "OnNewIconLoaded", [this] { OnNewIconLoaded(); });
  if (featureIconItem->IsReady()) OnFeatureIconLoaded();
  else featureIconItem->OnLoaded.Add(this, "OnFeatureIconLoaded", [this] { OnFeatureIconLoaded(); });

  if (!itemTpl || !listContainer) return;
  for (const auto& item : data.detailList) {
    CPItem* tile = engine::Object::Instantiate(itemTpl.get(), listContainer.get());
    // Passing false marks a detail tile, which puts off its icon request until its position
    // reaches the load limit.
    if (tile) tile->SetInfo(item.link, item.icon, false);
  }
}

void CPDetail::OnNewIconLoaded() {
  if (!newIconItem) return;
  // Also reached directly from Start when the icon was ready, in which case nothing was
  // registered.
  newIconItem->OnLoaded.Remove(this, "OnNewIconLoaded");
  SetFirstChildImage(newGameItem.get(), newIconItem->sprite);
}

void CPDetail::OnFeatureIconLoaded() {
  if (!featureIconItem) return;
  featureIconItem->OnLoaded.Remove(this, "OnFeatureIconLoaded");
  SetFirstChildImage(featuredGameItem.get(), featureIconItem->sprite);
}

void CPDetail::OnDestroy() {
  // The icon items are shared and can outlive the page, so a listener left behind would call into
  // a destroyed object.
  if (newIconItem) newIconItem->OnLoaded.RemoveOwner(this);
  if (featureIconItem) featureIconItem->OnLoaded.RemoveOwner(this);
}

}  // namespace CPNS
