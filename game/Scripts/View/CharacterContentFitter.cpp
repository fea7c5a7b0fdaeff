/*
 * Keeps an added content-size fitter in step with a stored fit mode, testing the reference before
 * each use because the fitter may be gone.
 */
#include "Scripts/View/CharacterContentFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace Rindle::View {

CharacterContentFitter::CharacterContentFitter(engine::RectTransform* rect) : transform(rect) { Init(); }

void CharacterContentFitter::Init() {
  engine::RectTransform* t = transform.get();
  if (!t) return;
  contentFitter = t->gameObject()->AddComponent<engine::UI::ContentSizeFitter>();
  // Passes the stored mode to the new fitter, so a mode set while there was no fitter takes effect
  // here.
  SetFitMode(_fitMode);
}

void CharacterContentFitter::SetFitMode(FitModeKind value) {
  _fitMode = value;
  if (engine::UI::ContentSizeFitter* f = contentFitter.get()) {
    f->SetHorizontalFit(value);
    f->SetVerticalFit(value);
  }
}

bool CharacterContentFitter::enabled() const {
  engine::UI::ContentSizeFitter* f = contentFitter.get();
  return f ? f->enabled() : false;
}

void CharacterContentFitter::SetEnabled(bool value) {
  if (engine::UI::ContentSizeFitter* f = contentFitter.get()) f->SetEnabled(value);
}

void CharacterContentFitter::Dispose() {
  if (engine::UI::ContentSizeFitter* f = contentFitter.get()) engine::Object::Destroy(f);
  // Cleared at once, so later calls find no fitter and Init does nothing.
  contentFitter = nullptr;
  transform = nullptr;
}

}  // namespace Rindle::View
