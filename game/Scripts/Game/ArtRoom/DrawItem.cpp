/*
 * Runs a region from blinking hint to filled. Each region hears every touch release and filters it
 * down to its own taps; an accepted one goes to Fill, which starts the colour tween, hides the
 * number label and asks the controller for the next hint. The blink is static, so one region
 * blinks at a time.
 */
#include "Scripts/Game/ArtRoom/DrawItem.h"

#include <memory>

#include "Scripts/Game/ArtRoom/ArtRoomMgr.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Tools/Expand/SvgUtlly.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Game {

void DrawItem::Start() {
  if (!svgRenderer) svgRenderer = gameObject()->GetComponent<engine::VectorRenderer>();
  if (!meshCollider) meshCollider = gameObject()->GetComponent<engine::MeshCollider>();
  Manager::TouchManager::Instance()->onTouchUpCheck->AddListener(
      NuboAction<Manager::VTouchInfo*>(this, &DrawItem::OnTouchUpCheck));
}

void DrawItem::Tip() {
  // The region that blinked before goes back to white, since its tween can be stopped at any shade
  // of red.
  if (tipsvg) tipsvg->SetColor(engine::Color(1, 1, 1, 1));
  tweener.Kill();
  if (svgRenderer)
    tweener = ToolsByTovik::SvgUtlly::DOColor(svgRenderer.get(), engine::Color(1, 0, 0, 1), duration)
                  .SetLoops(-1, engine::LoopType::Yoyo)
                  .SetEase(engine::Ease::Linear);
  tipsvg = svgRenderer;
}

void DrawItem::OnTouchUpCheck(Manager::VTouchInfo* info) {
  ArtRoomMgr* mgr = ArtRoomMgr::Ins();
  if (!info || !mgr || m_finish) return;
  // A press that began on the palette or the Back button belongs to the interface.
  if (info->isClickUI) return;
  if (info->checkTf.get() != transform()) return;
  if (colorIndex != mgr->colorIndex) return;
  Fill();
}

void DrawItem::Fill() {
  ArtRoomMgr* mgr = ArtRoomMgr::Ins();
  if (m_finish) return;
  if (svgRenderer) {
    engine::Ref<engine::VectorRenderer> r = svgRenderer;
    // The callback captures the renderer's Ref instead of this and tests it, as the renderer may
    // be gone when the 0.3 seconds are over. The material is swapped only after the colour has
    // arrived.
    m_fill = ToolsByTovik::SvgUtlly::DOColor(svgRenderer.get(), drawColor, 0.3f).OnComplete([r] {
      if (!r) return;
      auto material = std::make_shared<engine::Material>("Sprites/Default");
      r->SetOpaqueMaterial(material);
      r->SetTransparentMaterial(material);
      r->UpdateMaterials();
    });
  }
  // Set before Tips is called, so that IsFinish already reports this region as done when the next
  // hint is chosen.
  m_finish = true;
  if (mgr && mgr->point) {
    if (engine::Transform* label = mgr->point->Find(ArtRoomMgr::LabelName(gameObject()->name())))
      label->gameObject()->SetActive(false);
  }
  if (mgr) mgr->Tips();
  Manager::SoundManager::Instance()->Play("2填色音效");
}

}  // namespace Rindle::Game
