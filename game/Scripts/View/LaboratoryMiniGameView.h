#pragma once
// The laboratory's microscope game: a view over the room ("View/LaboratoryMiniGameView") whose
// child "BG" holds the germs (images named "…bacteria…k", k their kind's digit; the kind uses the
// frames 2k and 2k + 1 of bacteriasSprs). Each germ bobs, switching frames at every turn; a tap
// makes it vanish, and when every germ is gone fireworks play and the view closes. Showing the
// view again restores every germ and counts from zero.
//
// The view counts taps through the global event "LaboratoryMiniGameView"; its handler and its
// germs' routines and tweens end with the view, whether the view stack disposes it or it goes
// with the room while still shown. A germ counts once per showing.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Core/BaseEvent.h"
#include "Scripts/Core/BaseScript.h"
#include "Scripts/View/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Coroutine.h"
#include "engine/tween/Tween.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace Rindle::View {

class LaboratoryMiniGameView : public BaseView {
 public:
  class Bacteria : public BaseScript {
   public:
    engine::Tween moveTweener;
    engine::Tween scaleTweener;
    engine::Ref<engine::UI::Image> image;
    engine::Ref<engine::UI::Button> button;
    int bacteraType = 0;
    std::shared_ptr<engine::Sprite> spr1;
    std::shared_ptr<engine::Sprite> spr2;
    engine::Coroutine animation;
    engine::Coroutine reborn;
    engine::Vector2 startAnchoredPos;

    void Init(engine::UI::Image* img, int type, std::shared_ptr<engine::Sprite> first,
              std::shared_ptr<engine::Sprite> second);
    void OnClick();
    void Reset();
    void OnDestroy() override;
    engine::Coroutine Animation();
    engine::Coroutine Reborn();
    bool Tapped() const { return m_tapped; }

   private:
    bool m_tapped = false;
  };

  static constexpr const char* ViewID = "LaboratoryMiniGameView";
  static constexpr const char* CloseDrawerEvent = "人物列表关闭";

  std::vector<std::shared_ptr<engine::Sprite>> bacteriasSprs;
  std::vector<std::shared_ptr<Bacteria>> bacterias;
  int clickCount = 0;

  std::string UIViewID() const override { return ViewID; }
  void OnCreated() override;
  void OnShow() override;
  void Dispose() override;
  void MiniGameInit();
  void KillBacteria(Core::BaseEvent& evt);
  void ReOpen();
  // Where the win's fireworks go, in screen pixels of the current screen.
  engine::Vector3 FireworksScreenPoint() const;

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void OnDestroy() override;

 private:
  void Release();
  bool m_bound = false;
};

}  // namespace Rindle::View
