/*
 * Holds the program's one current render device and builds devices by kind. CreateDevice only
 * hands back a device; SetDevice installs it. With none installed, device() creates a NullDevice
 * and keeps it, after which hasDevice is true.
 */
#include <fstream>

#include "engine/log/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SdlDevice.h"
#include "engine/render/SoftwareDevice.h"

namespace engine {

namespace {
std::unique_ptr<RenderDevice>& DeviceSlot() {
  static std::unique_ptr<RenderDevice> device;
  return device;
}
}  // namespace

RenderDevice& Graphics::device() {
  auto& slot = DeviceSlot();
  if (!slot) slot = std::make_unique<NullDevice>(1920, 1080);
  return *slot;
}

bool Graphics::hasDevice() { return DeviceSlot() != nullptr; }

void Graphics::SetDevice(std::unique_ptr<RenderDevice> device) {
  // Done first, because the assignment below destroys the old device.
  RenderTexture::SetActive(nullptr);
  DeviceSlot() = std::move(device);
}

std::unique_ptr<RenderDevice> Graphics::CreateDevice(std::string_view kind, int width, int height) {
  // One bad dimension replaces both: 800 by 0 becomes 1920 by 1080.
  if (width <= 0 || height <= 0) {
    width = 1920;
    height = 1080;
  }
  if (kind == "sdl") {
    auto dev = std::make_unique<SdlDevice>(width, height);
    if (dev->isOpen()) return dev;
    Log::Warning("Graphics: no window could be opened; drawing headless");
    return std::make_unique<SoftwareDevice>(width, height);
  }
  if (kind == "software") return std::make_unique<SoftwareDevice>(width, height);
  // Any unrecognised kind also ends up here.
  return std::make_unique<NullDevice>(width, height);
}

bool WriteScreenshot(const std::string& path) {
  RenderDevice& dev = Graphics::device();
  const auto& pixels = dev.screenPixels();
  // Fails when the device's pixel buffer is empty or does not match its size.
  if (pixels.size() != static_cast<size_t>(dev.width()) * dev.height() || pixels.empty()) {
    Log::Error("Screenshot: the " + std::string(dev.kind()) + " device keeps no frame");
    return false;
  }
  return WritePng(path, dev.width(), dev.height(), pixels.data());
}

}  // namespace engine
