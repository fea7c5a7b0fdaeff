#pragma once
// Common base of the listener-list events; MethoCount is the number of entries.

namespace Rindle::Core {

class NuboEventBase {
 public:
  virtual ~NuboEventBase() = default;
  virtual int MethoCount() const { return m_methoCount; }
  // Kept for the interface; the written value is never read back by the events.
  virtual void SetMethoCount(int value) { m_methoCount = value; }

 private:
  int m_methoCount = 0;
};

}  // namespace Rindle::Core
