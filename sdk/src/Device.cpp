#include "sdk/Device.h"

#include <mutex>

#include "engine/platform/Platform.h"

namespace sdk {
namespace {
std::mutex g_mutex;
std::optional<DeviceInfo> g_pinned;
}  // namespace

DeviceInfo Device() {
  {
    std::lock_guard lock(g_mutex);
    if (g_pinned) return *g_pinned;
  }
  DeviceInfo info;
  info.deviceId = engine::Platform::deviceUniqueIdentifier();
  info.appId = engine::Platform::identifier();
  info.productName = engine::Platform::productName();
  info.language = engine::ToString(engine::Platform::systemLanguage());
  return info;
}

void SetDevice(DeviceInfo info) {
  std::lock_guard lock(g_mutex);
  g_pinned = std::move(info);
}

void ClearDevice() {
  std::lock_guard lock(g_mutex);
  g_pinned.reset();
}

}  // namespace sdk
