#pragma once
// A view that shrinks away when closed. Reopening does not restore its scale; a subclass that
// reopens a closed view does that itself.
#include "Scripts/View/BaseView.h"
#include "engine/tween/Tween.h"

namespace Rindle::View {

class IViewAnimation {
 public:
  virtual ~IViewAnimation() = default;
  virtual engine::Tween curTweener() const = 0;
  virtual void SetcurTweener(engine::Tween tween) = 0;
  virtual void CloseAni() = 0;
  virtual void OpenAni() = 0;
};

class AnimationView : public BaseView, public IViewAnimation {
 public:
  float aniTime = 0.5f;

  engine::Tween curTweener() const override { return _curTweener; }
  // The previous tween is killed without completing.
  void SetcurTweener(engine::Tween tween) override;
  void CloseAni() override;
  void OpenAni() override {}
  void OnShow() override;
  void OnClosed() override;

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  engine::Tween _curTweener;
};

}  // namespace Rindle::View
