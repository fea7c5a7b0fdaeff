#pragma once
// CPU rasteriser into an RGBA8 frame with a mask buffer. Used headless (screenshots,
// tests, benchmarks) and, beneath a window, by SdlDevice.
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

// A view of pixels to draw into: bottom-up rows, one mask byte per pixel.
struct RasterTarget {
  Color32* pixels = nullptr;
  uint8_t* mask = nullptr;
  int width = 0, height = 0;
};

// Rasterises triangles with the top-left fill rule (shared edges are drawn once, so a quad's
// diagonal never blends twice), clipped to clip. Exposed for the device and its tests.
void RasterizeTriangles(const RasterTarget& target, const RectInt& clip, const RenderVertex* vertices,
                        size_t vertexCount, const uint32_t* indices, size_t indexCount, const DrawState& state);
// The pixels of a target of the given size that the draw replaces whatever was there (an
// unmasked, axis-aligned rectangle whose colours are stored, not blended), clipped to clip;
// false when it is not such a draw.
bool OpaqueCover(int targetWidth, int targetHeight, const RectInt& clip, const RenderVertex* vertices,
                 size_t vertexCount, const uint32_t* indices, size_t indexCount, const DrawState& state,
                 RectInt& covered);
// Marks the start of a batch of drawing, between batches (no band drawing): large pictures
// drawn scaled the same way in consecutive batches keep their sampled colours in between.
void BeginRasterBatch();
// How many draws (or bands of one) so far stored or blended kept colours instead of sampling.
uint64_t KeptPictureDraws();
// Scales a whole picture (rows bottom-up) to dw x dh with the bilinear filter, optionally
// writing its rows in the opposite order (for windows, whose rows run top down).
void ScalePicture(const Color32* src, int sw, int sh, Color32* dst, int dw, int dh, bool flipRows);
// Sets n pixels to one colour, sixteen bytes a store (a plain loop stores one pixel at a time).
void FillPixels(Color32* pixels, size_t n, Color32 color);
void RasterizeMask(const RasterTarget& target, const RectInt& clip, const RenderVertex* vertices,
                   size_t vertexCount, const uint32_t* indices, size_t indexCount, const Texture* texture,
                   float alphaCutoff, uint8_t maskBit = 1);

// Draws are recorded and rasterised together when their result is needed (a target change,
// a read-back, the end of the frame); a large batch is split into horizontal bands drawn by
// workers kept for the life of the process. The textures a draw uses must stay alive until
// then, which they do within the render phase.
class SoftwareDevice : public RenderDevice {
 public:
  SoftwareDevice(int width = 1920, int height = 1080);
  ~SoftwareDevice() override;
  std::string_view kind() const override { return "software"; }
  int width() const override { return m_width; }
  int height() const override { return m_height; }
  RenderTexture* target() const override { return m_target; }
#include "engine/render/DeviceCalls.inc"
  // Rasterises everything recorded for the bound target.
  void Flush();
  // Threads a large batch may use; 0 (the default) is one per core, at most eight.
  void SetThreads(int threads);
  int threads() const;

 protected:
  RasterTarget CurrentTarget();
  int m_width, m_height;
  std::vector<Color32> m_screen;
  std::vector<uint8_t> m_screenMask;
  RenderTexture* m_target = nullptr;
  RectInt m_viewport;

 private:
  struct Command {
    enum class Kind { Clear, ClearMask, Triangles, Mask } kind = Kind::Clear;
    RectInt viewport;
    DrawState state;
    Color32 color;
    float alphaCutoff = 0;
    uint8_t maskBit = 0;
    size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
  };
  void Record(Command c);
  // Drops or cuts the recorded drawing that a later draw replaces wholly within cover.
  void Hide(const RectInt& cover);
  void RunCommands(const RasterTarget& target, int rowBegin, int rowEnd);
  // Readies the batch's textures and estimates its pixels.
  int64_t PrepareCommands(const RasterTarget& target);
  int m_threads = 0;
  bool m_screenMaskDirty = false;
  std::vector<Command> m_commands;
  std::vector<RenderVertex> m_vertices;
  std::vector<uint32_t> m_indices;
};

class NullDevice : public RenderDevice {
 public:
  NullDevice(int width = 1920, int height = 1080) : m_width(width), m_height(height) {}
  std::string_view kind() const override { return "null"; }
  int width() const override { return m_width; }
  int height() const override { return m_height; }
  void SetScreenSize(int width, int height) override;
  void BeginFrame() override {}
  void SetTarget(RenderTexture* target) override { m_target = target; }
  RenderTexture* target() const override { return m_target; }
  void SetViewport(const RectInt&) override {}
  void Clear(Color32) override {}
  void ClearMask() override {}
  void DrawTriangles(const RenderVertex*, size_t, const uint32_t*, size_t indexCount, const DrawState&) override;
  void DrawMask(const RenderVertex*, size_t, const uint32_t*, size_t, const Texture*, float, uint8_t) override;
  void EndFrame() override { ++m_stats.frames; }
  // Reads transparent black, clipped like the other backends.
  bool ReadPixels(const RectInt& rect, std::vector<Color32>& out, RectInt& clipped) override;
  const std::vector<Color32>& screenPixels() const override { return m_empty; }

 private:
  int m_width, m_height;
  RenderTexture* m_target = nullptr;
  std::vector<Color32> m_empty;
};

// Clips rect to a target of the given size; false when nothing of it remains or it has
// zero size.
bool ClipReadRect(const RectInt& rect, int targetWidth, int targetHeight, RectInt& clipped);

}  // namespace engine
