#pragma once
// The drawing device: one interface, three backends.
//
//  - SoftwareDevice: a CPU rasteriser into an RGBA8 frame (headless screenshots, tests).
//  - SdlDevice: a resizable SDL2 window; frames are rasterised like the software device and
//    presented through SDL's hardware renderer, letterboxed to the logical 16:9 screen, so
//    the window shows exactly what a headless screenshot shows.
//  - NullDevice: draws nothing, counts what it was asked to draw (unit tests).
//
// Coordinates handed to a device are target pixels with the origin at the lower-left corner
// of the target (the screen or the bound render texture), y up, matching screen points.
// The device owns its frame buffers; textures stay owned by their callers.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct RenderVertex {
  Vector2 position;  // target pixels, lower-left origin
  Vector2 uv;        // texture coordinates, v = 0 at the bottom
  Color32 color{255, 255, 255, 255};
};

// Which pixels a draw may touch, against the mask buffer that sprite masks wrote.
enum class MaskTest { None, Inside, Outside };
enum class BlendMode { Alpha, Additive, Opaque };

struct DrawState {
  const Texture* texture = nullptr;  // null draws the vertex colour alone
  MaskTest mask = MaskTest::None;
  // Mask bits this draw is tested against: Inside passes where any of them is set, Outside
  // where none is.
  uint8_t maskBits = 0xFF;
  BlendMode blend = BlendMode::Alpha;
};

struct DeviceStats {
  int frames = 0;
  int drawCalls = 0;
  int triangles = 0;
  int maskDraws = 0;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual std::string_view kind() const = 0;

  // Logical screen size in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual void SetScreenSize(int width, int height) = 0;

  virtual void BeginFrame() = 0;
  // Binds a render texture as the target; null binds the screen. Resets the viewport to the
  // whole target.
  virtual void SetTarget(RenderTexture* target) = 0;
  virtual RenderTexture* target() const = 0;
  // Pixel rectangle of the bound target that draws and clears are clipped to.
  virtual void SetViewport(const RectInt& viewport) = 0;
  virtual void Clear(Color32 color) = 0;  // within the viewport
  virtual void ClearMask() = 0;           // whole target's mask buffer
  // Triangles as index triples into vertices (every three indices one triangle).
  virtual void DrawTriangles(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices,
                             size_t indexCount, const DrawState& state) = 0;
  // Sets maskBit in the mask buffer where the textured triangles are at least alphaCutoff
  // opaque (a null texture marks the whole triangles).
  virtual void DrawMask(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices,
                        size_t indexCount, const Texture* texture, float alphaCutoff, uint8_t maskBit = 1) = 0;
  virtual void EndFrame() = 0;

  // Copies a rectangle of the bound target (lower-left origin), clipped to it, into out
  // (bottom-up rows of the clipped rectangle) and reports the clipped rectangle. False for
  // a zero-size or wholly outside rectangle. On the screen this is the frame drawn so far.
  virtual bool ReadPixels(const RectInt& rect, std::vector<Color32>& out, RectInt& clipped) = 0;

  // Whole last presented screen frame, bottom-up; empty when the backend keeps none.
  virtual const std::vector<Color32>& screenPixels() const = 0;

  const DeviceStats& stats() const { return m_stats; }
  void ResetStats() { m_stats = {}; }

 protected:
  DeviceStats m_stats;
};

// The device the engine draws with. Until one is set, a NullDevice of 1920x1080 stands in so
// camera conversions and screen queries work in unit tests.
class Graphics {
 public:
  static RenderDevice& device();
  static bool hasDevice();
  static void SetDevice(std::unique_ptr<RenderDevice> device);
  // Creates the device for the run: "sdl" (window), "software" (headless), "null".
  static std::unique_ptr<RenderDevice> CreateDevice(std::string_view kind, int width, int height);
};

// Screen queries, as game code asks them.
class Screen {
 public:
  static int width() { return Graphics::device().width(); }
  static int height() { return Graphics::device().height(); }
  static void SetResolution(int width, int height) { Graphics::device().SetScreenSize(width, height); }
};

// Writes bottom-up RGBA pixels as a PNG file (top row first). False with a log line on
// failure.
bool WritePng(const std::string& path, int width, int height, const Color32* bottomUpPixels);
std::vector<uint8_t> EncodePixelsPng(int width, int height, const Color32* bottomUpPixels);
std::vector<uint8_t> EncodePixelsJpg(int width, int height, const Color32* bottomUpPixels, int quality);
// Decodes PNG/JPEG bytes to bottom-up RGBA; false on bad data.
bool DecodePixels(const uint8_t* data, size_t size, int& width, int& height, std::vector<Color32>& bottomUp);

// Writes the last presented screen frame as PNG; false when the device keeps no frame.
bool WriteScreenshot(const std::string& path);

}  // namespace engine
