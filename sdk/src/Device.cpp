/*
 * Supplies the device and app identity: the value pinned with SetDevice if there is one, otherwise
 * fresh values from the platform on each call.
 */
#include "sdk/Device.h"

#include <mutex>

#include "engine/platform/Platform.h"

namespace sdk {
namespace {
struct Pinned {
  std::mutex mutex;
  std::optional<DeviceInfo> info;
};
Pinned& P() {
  static auto* pinned = new Pinned();  // never destroyed: plugin threads may read it at exit
  return *pinned;
}
}  // namespace

DeviceInfo Device() {
  {
    std::lock_guard lock(P().mutex);
    if (P().info) return *P().info;
  }
  // Built after the lock is released and not stored, so the pin stays empty until SetDevice fills
  // it.
  DeviceInfo info;
  info.deviceId = engine::Platform::deviceUniqueIdentifier();
  info.appId = engine::Platform::identifier();
  info.productName = engine::Platform::productName();
  info.language = engine::ToString(engine::Platform::systemLanguage());
  return info;
}

void SetDevice(DeviceInfo info) {
  std::lock_guard lock(P().mutex);
  P().info = std::move(info);
}

void ClearDevice() {
  std::lock_guard lock(P().mutex);
  P().info.reset();
}

}  // namespace sdk
