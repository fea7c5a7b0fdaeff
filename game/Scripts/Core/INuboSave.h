#pragma once

namespace Rindle {

// Objects that keep a persisted record.
class INuboSave {
 public:
  virtual ~INuboSave() = default;
  virtual void SaveData() = 0;
  virtual void DeleteData() = 0;
  virtual void DeleteData_Cur() = 0;
  virtual void GetData() = 0;
};

}  // namespace Rindle
