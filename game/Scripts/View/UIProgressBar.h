#pragma once
// A filled-image bar with an optional head marker riding on its top edge (horizontal and
// vertical kinds). The bar and head are the children "bar" and "head" unless set.
#include "Scripts/Core/NuboUIBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace Rindle::View {

enum class FillType { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class UIProgressBar : public NuboUIBehaviour {
 public:
  engine::Ref<engine::UI::Image> bar;
  engine::Ref<engine::UI::Image> head;
  FillType progressBarType = FillType::Horizontal;
  float _value = 0;
  engine::Vector2 min;
  engine::Vector2 max;

  float Value() const { return _value; }
  void SetValue(float value);
  bool IfUseHead() const { return progressBarType == FillType::Horizontal || progressBarType == FillType::Vertical; }
  void Init() override;
  void ChangeType();
  void ChangeValue();
  // The editor's reset hook: names the object and makes the missing parts.
  void Reset();

  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::UI::Image* ChildImage(const char* name);
};

}  // namespace Rindle::View
