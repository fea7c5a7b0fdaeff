#pragma once
// A pointer event trigger: lists of entries run on pointer-down and pointer-up over its object
// (the toolkit's event system delivers the pointer events). The map's hold-to-reset button uses
// one; the engine's toolkit has no trigger component of its own.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace Rindle::Map {

class PointerEventTrigger : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  using Entry = std::function<void(engine::PointerEventData&)>;

  std::vector<Entry> pointerDown;
  std::vector<Entry> pointerUp;

  void OnPointerDown(engine::PointerEventData& eventData) override { Run(pointerDown, eventData); }
  void OnPointerUp(engine::PointerEventData& eventData) override { Run(pointerUp, eventData); }

 private:
  static void Run(const std::vector<Entry>& entries, engine::PointerEventData& eventData) {
    auto copy = entries;  // an entry may add or remove entries
    for (auto& e : copy)
      if (e) e(eventData);
  }
};

}  // namespace Rindle::Map
