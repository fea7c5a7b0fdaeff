#pragma once
// Sizes the drawer's slot row to its slots through the toolkit's content-size fitter, both axes
// with one fit mode.
#include "Scripts/Core/INuboUI.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace engine {
class RectTransform;
}

namespace Rindle::View {

class CharacterContentFitter : public INuboUI {
 public:
  using FitModeKind = engine::UI::ContentSizeFitter::FitMode;

  // Runs Init.
  explicit CharacterContentFitter(engine::RectTransform* rect);
  ~CharacterContentFitter() override = default;

  // Adds the fitter to the transform with both fits set to the fit mode.
  void Init() override;
  FitModeKind FitMode() const { return _fitMode; }
  void SetFitMode(FitModeKind value);
  // False when there is no fitter.
  bool enabled() const;
  void SetEnabled(bool value);
  // Destroys the fitter unless already gone and forgets the transform.
  void Dispose();

  engine::Ref<engine::UI::ContentSizeFitter> contentFitter;
  engine::Ref<engine::RectTransform> transform;

 private:
  FitModeKind _fitMode = FitModeKind::PreferredSize;
};

}  // namespace Rindle::View
