#pragma once
// One app tile of the cross-promotion pages. A start-page tile asks for its icon at once; a
// detail-page tile only once it has started and lies at x 1500 or less in its list, so that
// icons far right in the list are fetched when scrolled near.
#include <memory>
#include <string>

#include "CPNS/CPManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/routine/Coroutine.h"
#include "engine/ui/UI.h"

namespace CPNS {

class CPItem : public engine::Behaviour {
 public:
  // A detail-page tile waits while its x plus its container's x is beyond this.
  static constexpr float LOAD_X = 1500.0f;
  // Detail-page tiles beyond this position raise no analytics name.
  static constexpr int MAX_LOGGED_DETAIL_POSITION = 7;

  std::string link;
  std::string iconUrl;
  std::shared_ptr<CPManager::IconItem> iconItem;
  bool handled = false;
  engine::Ref<engine::UI::Image> icon;
  bool isStartPageItem = false;
  bool started = false;

  void SetInfo(std::string link, std::string iconUrl, bool isStart);
  void Handle();
  // Hosted on CPManager::Instance(), not on the tile; ends on its own when the tile is gone.
  engine::Coroutine CheckAndLoad();
  void OnIconLoaded();
  // The tap: raises the position's name and opens the store page.
  void OnClick();

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace CPNS
