/*
 * Closes a view by scaling it to zero over `aniTime` seconds and leaves the base class's
 * deactivation to the tween's completion.
 */
#include "Scripts/View/AnimationView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::View {

void AnimationView::VisitFields(engine::FieldVisitor& v) {
  BaseView::VisitFields(v);
  v.Field("aniTime", aniTime);
}

void AnimationView::SetcurTweener(engine::Tween tween) {
  _curTweener.Kill(false);
  _curTweener = std::move(tween);
}

void AnimationView::CloseAni() { SetcurTweener(engine::DOScale(transform(), engine::Vector3(0, 0, 0), aniTime)); }

void AnimationView::OnShow() { gameObject()->SetActive(true); }

void AnimationView::OnClosed() {
  CloseAni();
  engine::Ref<AnimationView> self(this);
  // A tween killed by a later SetcurTweener does not complete, so the view then stays active.
  _curTweener.OnComplete([self] {
    if (self) self->BaseView::OnClosed();
  });
}

}  // namespace Rindle::View
