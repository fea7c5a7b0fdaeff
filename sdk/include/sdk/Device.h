#pragma once
// Device facts the plugins answer with. The engine's platform layer knows the real values
// (language from the locale, the per-install id, the application id); the game injects them
// here at start-up so the fakes answer the same. Safe from any thread.
#include <string>

namespace sdk {

struct DeviceInfo {
  std::string deviceId = "desktop-device";
  std::string appId = "com.schooltown.desktop";
  std::string productName = "School Town";
  std::string language = "English";  // the engine's language name, e.g. "ChineseSimplified"
};

DeviceInfo Device();
void SetDevice(DeviceInfo info);

}  // namespace sdk
