#pragma once
// The recommendation detail page (template "cp/recdetail"), made once by CPManager and shown
// again by each ShowRecDetail: it slides its content up from below the screen, then offers
// its close button. A new-game tile, a featured tile and a list of app tiles.
#include <memory>

#include "CPNS/CPItem.h"
#include "CPNS/CPManager.h"
#include "CPNS/ICPPage.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace CPNS {

class CPDetail : public engine::Behaviour, public ICPPage {
 public:
  static constexpr float SLIDE_TO_Y = 19.0f;
  static constexpr float SLIDE_SECONDS = 0.5f;

  engine::Ref<engine::UI::Button> btnClose;
  engine::Ref<CPItem> itemTpl;
  engine::Ref<engine::Transform> listContainer;
  engine::Ref<engine::UI::Button> newGameItem;
  engine::Ref<engine::UI::Button> featuredGameItem;
  engine::Ref<engine::RectTransform> content;
  std::shared_ptr<CPManager::IconItem> newIconItem;
  std::shared_ptr<CPManager::IconItem> featureIconItem;

  void Show() override;
  void OnNewIconLoaded();
  void OnFeatureIconLoaded();
  // The content's anchors for a screen of this width ÷ height.
  static void AnchorsFor(float aspect, engine::Vector2& min, engine::Vector2& max);

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override {}
  void OnDestroy() override;
};

}  // namespace CPNS
