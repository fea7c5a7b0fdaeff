#pragma once
// Gives a plain object a liveness token, so listener lists can tell that it has been freed and
// drop its listeners instead of calling into freed memory. Copies get a token of their own.
#include <atomic>
#include <cstdint>
#include <memory>

namespace Rindle {

class NuboTrackable {
 public:
  NuboTrackable() : m_nuboLife(std::make_shared<uint64_t>(NextSerial())) {}
  NuboTrackable(const NuboTrackable&) : NuboTrackable() {}
  NuboTrackable& operator=(const NuboTrackable&) { return *this; }
  virtual ~NuboTrackable() = default;

  std::weak_ptr<const uint64_t> LifeToken() const { return m_nuboLife; }
  uint64_t LifeSerial() const { return *m_nuboLife; }

 private:
  static uint64_t NextSerial() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
  }
  std::shared_ptr<const uint64_t> m_nuboLife;
};

}  // namespace Rindle
