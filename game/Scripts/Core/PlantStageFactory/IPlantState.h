#pragma once
// Marker of a plant's growth-stage item.
namespace Rindle::Core {

class IPlantState {
 public:
  virtual ~IPlantState() = default;
};

}  // namespace Rindle::Core
