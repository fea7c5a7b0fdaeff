#pragma once
// Device facts the plugins answer with. By default they are the engine platform's own (the
// application id, product name, system language and the per-install device id); SetDevice
// pins other values (tests, or a build that knows better). Safe from any thread.
#include <optional>
#include <string>

namespace sdk {

struct DeviceInfo {
  std::string deviceId;
  std::string appId;
  std::string productName;
  std::string language;  // the engine's language name, e.g. "ChineseSimplified"
};

// The pinned values, or the engine platform's. The device id comes from the data folder, so
// read it only after the platform services have started.
DeviceInfo Device();
void SetDevice(DeviceInfo info);
// Back to the engine platform's values.
void ClearDevice();

}  // namespace sdk
