/*
 * Links palette buttons to the picture's controller: a click writes the button's colour index
 * there and asks it for the matching tip. The pulse and the button carrying it are static, so
 * starting a pulse on one button ends it on another.
 */
#include "Scripts/Game/ArtRoom/ColorBtn.h"

#include "Scripts/Game/ArtRoom/ArtRoomMgr.h"
#include "Scripts/Manager/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Game {

engine::UI::Button* ColorBtn::ColorButton() {
  if (!button) button = gameObject()->GetComponent<engine::UI::Button>();
  return button.get();
}

engine::Color ColorBtn::ShowColor() {
  auto* image = gameObject()->GetComponent<engine::UI::Image>();
  return image ? image->color() : engine::Color::white();
}

void ColorBtn::SetShowColor(engine::Color color) {
  if (auto* image = gameObject()->GetComponent<engine::UI::Image>()) image->SetColor(color);
}

void ColorBtn::ColorTip() {
  ArtRoomMgr* mgr = ArtRoomMgr::Ins();
  // The old pulse may stop halfway to white, so the previous button gets its palette colour back
  // from the controller before the new pulse starts.
  if (lastColorBtn && mgr) lastColorBtn->SetShowColor(mgr->ColorOf(lastColorBtn->colorIndex));
  tweener.Kill();
  if (auto* image = gameObject()->GetComponent<engine::UI::Image>())
    tweener = engine::DOColor(image, engine::Color(1, 1, 1, 1), 0.6f)
                  .SetEase(engine::Ease::Linear)
                  .SetLoops(-1, engine::LoopType::Yoyo);
  lastColorBtn = this;
}

void ColorBtn::OnClick() {
  ArtRoomMgr* mgr = ArtRoomMgr::Ins();
  if (!mgr) return;
  mgr->colorIndex = colorIndex;
  mgr->ColorBtnTip(colorIndex);
  tweener.Kill();
  Manager::SoundManager::Instance()->Play("1选中一个颜色");
}

void ColorBtn::Start() {
  if (auto* b = ColorButton()) {
    // The listener holds a Ref and tests it, so a click does nothing once the button is gone.
    engine::Ref<ColorBtn> self(this);
    b->onClick.AddListener([self] {
      if (self) self->OnClick();
    });
  }
}

}  // namespace Rindle::Game
