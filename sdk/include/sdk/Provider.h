#pragma once
// The current implementation of each SDK interface. Get() answers the one set with Set(), or a
// default-built desktop fake when none was set (built on first use). Safe from any thread;
// callers hold the returned pointer for as long as they use it, so a later Set() never
// pulls an object from under a running call.
#include <memory>
#include <mutex>
#include <utility>

namespace sdk {

// Each interface's module defines the factory of its desktop fake.
template <class I>
std::shared_ptr<I> MakeDefault();

template <class I>
class Provider {
 public:
  static std::shared_ptr<I> Get() {
    std::lock_guard lock(s_mutex);
    if (!s_current) s_current = MakeDefault<I>();
    return s_current;
  }
  // Null restores the default (a fresh fake at the next Get).
  static void Set(std::shared_ptr<I> implementation) {
    std::shared_ptr<I> old;
    {
      std::lock_guard lock(s_mutex);
      old = std::exchange(s_current, std::move(implementation));
    }
    // 'old' is released here, outside the lock: a fake's destructor joins its thread.
  }
  static void Reset() { Set(nullptr); }

 private:
  inline static std::mutex s_mutex;
  inline static std::shared_ptr<I> s_current;
};

}  // namespace sdk
