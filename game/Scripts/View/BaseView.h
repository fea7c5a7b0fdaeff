#pragma once
// Base of every pop-up view: a behaviour on the root object of the view's template
// ("View/" + its id). The id is the view's class name. Created once per instance (OnCreated),
// shown and closed any number of times, destroyed by Dispose.
#include <string>

#include "Scripts/View/IView.h"
#include "engine/core/Behaviour.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace Rindle::View {

enum class ViewState { None = 0, Showed = 1, Hided = 2, Dispose = 3 };

class BaseView : public engine::Behaviour, public IView {
 public:
  ViewState state = ViewState::None;
  bool needInit = true;
  engine::Vector3 initScale{1, 1, 1};
  engine::Vector3 initPos{0, 0, 0};
  bool raycastTarget = false;
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::UI::Image> panel;

  virtual std::string UIViewID() const = 0;
  void OnCreated() override;
  virtual void Init();
  void OnShow() override;
  void OnClosed() override;
  void Dispose() override;
  virtual void LoadAssets() {}

  // The editor's reset hook: names the object after the view.
  void Reset();

  void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace Rindle::View
