#pragma once
// A tap button on a world object, driven by the touch manager: a press and a release of the same
// finger at the same screen point on the watched object raise onClick. Its owner keeps it and
// must dispose it to stop it listening to touches.
#include <memory>

#include "Scripts/Core/NuboEvent.h"
#include "Scripts/Manager/VTouch.h"
#include "Scripts/View/NuboUIBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Rindle::View {

class UIButton : public NuboUIBase {
 public:
  engine::Ref<engine::Transform> m_transform;
  bool maskByUI = true;
  int m_FingerID = 0;
  engine::Vector2 m_PressPos;
  std::unique_ptr<NuboEvent<>> onClick;

  explicit UIButton(engine::Transform* transform);
  ~UIButton() override;
  static std::shared_ptr<UIButton> Creator(engine::Transform* transform);

  void Init() override;
  void Dispose(bool disposing) override;
  using NuboUIBase::Dispose;

  void TouchDown(Manager::VTouchInfo* info);
  void TouchUp(Manager::VTouchInfo* info);
};

}  // namespace Rindle::View
