#include "sdk/Device.h"

#include <mutex>

namespace sdk {
namespace {
std::mutex g_mutex;
DeviceInfo g_info;
}  // namespace

DeviceInfo Device() {
  std::lock_guard lock(g_mutex);
  return g_info;
}

void SetDevice(DeviceInfo info) {
  std::lock_guard lock(g_mutex);
  g_info = std::move(info);
}

}  // namespace sdk
