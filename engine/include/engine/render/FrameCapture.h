#pragma once
// A recording of every call one frame made to the drawing device, with the pixels of the
// textures those calls sampled, so that the same frame can be drawn again through any device:
// to compare the window's renderer with the CPU rasteriser, to check that a change to the
// rasteriser keeps its pictures, and to time drawing alone.
//
// The executable records its frames when the environment variable SCHOOLTOWN_FRAME_CAPTURE
// names a file; the last frame is written there at exit (next to --screenshot's picture).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

class FrameCapture {
 public:
  struct TextureData {
    int width = 0, height = 0;
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Clamp;
    std::vector<Color32> pixels;  // bottom-up
  };
  enum class Op : uint8_t { SetTarget, SetViewport, Clear, ClearMask, Triangles, Mask };
  // A texture reference: -1 none, >= 0 a recorded texture, <= -2 render target (-2 - index).
  struct Call {
    Op op = Op::Clear;
    int target = -1;  // SetTarget: render target index, -1 the screen
    RectInt viewport;
    Color32 color;
    int texture = -1;
    MaskTest mask = MaskTest::None;
    uint8_t maskBits = 0xFF;
    BlendMode blend = BlendMode::Alpha;
    float alphaCutoff = 0;
    uint8_t maskBit = 1;
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
  };

  int width = 0, height = 0;
  std::vector<TextureData> textures;
  // Render targets the frame drew into, with their pixels as the frame found them.
  std::vector<TextureData> targets;
  std::vector<Call> calls;
  std::vector<RenderVertex> vertices;
  std::vector<uint32_t> indices;

  size_t drawCount() const;
  // Binary file; the textures are stored as PNG. False (with a log line) on failure.
  bool Save(const std::string& path) const;
  static std::optional<FrameCapture> Load(const std::string& path);

  // Draws the frame (BeginFrame .. EndFrame) into device after setting its screen size to the
  // capture's. The textures are made once per capture and kept for later replays.
  void Replay(RenderDevice& device) const;

 private:
  struct Live;
  mutable std::shared_ptr<Live> m_live;
};

// Wraps a device, forwarding every call, and records each frame.
class CaptureDevice : public RenderDevice {
 public:
  explicit CaptureDevice(std::unique_ptr<RenderDevice> inner);
  ~CaptureDevice() override;
  RenderDevice& inner() { return *m_inner; }
  // The last ended frame (empty before the first EndFrame).
  const FrameCapture& lastFrame() const { return m_last; }

  std::string_view kind() const override { return m_inner->kind(); }
  int width() const override { return m_inner->width(); }
  int height() const override { return m_inner->height(); }
  RenderTexture* target() const override { return m_inner->target(); }
#include "engine/render/DeviceCalls.inc"

 private:
  int TextureRef(const Texture* texture);
  FrameCapture::Call& Push(FrameCapture::Op op);
  void Geometry(FrameCapture::Call& c, const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices,
                size_t indexCount);
  std::unique_ptr<RenderDevice> m_inner;
  FrameCapture m_frame, m_last;
  std::vector<const RenderTexture*> m_targets;
  // Index in m_frame.textures by texture id: a texture drawn many times is copied once.
  std::unordered_map<uint64_t, std::pair<uint64_t, int>> m_seen;  // id -> (version, index)
};

// What a frame needs no record of goes straight to the wrapped device.
inline void CaptureDevice::SetScreenSize(int width, int height) { m_inner->SetScreenSize(width, height); }
inline bool CaptureDevice::ReadPixels(const RectInt& rect, std::vector<Color32>& out, RectInt& clipped) {
  return m_inner->ReadPixels(rect, out, clipped);
}
inline const std::vector<Color32>& CaptureDevice::screenPixels() const { return m_inner->screenPixels(); }

}  // namespace engine
