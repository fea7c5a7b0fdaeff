#pragma once
// The spray painter: a raw RGBA32 byte buffer in main memory, shown through one texture.
//
// Its owner sets texWidth/texHeight, paintArae and brushes, calls Init, shows CreateSprite()'s
// sprite, calls UpdateTexture() once a frame and disposes it at the end. A finger that begins
// inside the world rectangle `paintArae` paints noisy circular dabs on each of its later touch
// steps; DrawShape stamps a whole sprite in one colour. Every change marks the buffer dirty and
// the next UpdateTexture uploads it; between two uploads each pixel is blended at most once
// (drawnPixelsThisFrame), so a finger held still builds colour up frame by frame.
//
// Buffer layout: pixel (x, y) starts at byte (y * texWidth + x) * 4, bytes R, G, B, A; row 0 is
// the bottom row, as the texture's. All float-to-int conversions truncate toward zero.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Scripts/Core/Halvo/MyRect.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/noise/Noise.h"

namespace engine {
class Sprite;
class Texture2D;
struct Bounds;
}  // namespace engine

namespace Rindle::Manager {
class VTouchInfo;
class TouchManager;
}  // namespace Rindle::Manager

namespace Rindle::Other {

class Paint;

enum class BrushTypeEnum { Default = 0, Square = 1, Spray = 2 };

class BrushSettings {
 public:
  class BrushSizeSetting {
   public:
    float SizeMod = 1;
    float Alpha = 1;
    bool CanDrip = false;
    float SprayThickness = 1;
    void Dispose() {}
  };

  Paint* OwnerSurface = nullptr;
  BrushTypeEnum Type = BrushTypeEnum::Default;
  bool ConstantDraw = false;
  bool ConnectDrawnBrushes = true;
  int32_t Diameter = 64;
  Halvo::MyRect Area;
  bool UseAdditiveColors = false;
  // Empty stands for "no size steps": GetCurrentSize then answers a fresh default step.
  std::vector<std::shared_ptr<BrushSizeSetting>> Sizes;
  bool disposedValue = false;

  BrushSizeSetting GetCurrentSize() const;
  int GetWidth() const;
  int GetHeight() const;
  int GetSize() const { return GetWidth() * GetHeight(); }
  float GetAlpha() const { return GetCurrentSize().Alpha; }

  void Dispose(bool disposing);
  void Dispose() { Dispose(true); }
};

class Paint {
 public:
  Paint();
  ~Paint();
  Paint(const Paint&) = delete;
  Paint& operator=(const Paint&) = delete;

  int32_t texWidth = 0;
  int32_t texHeight = 0;
  float pMagnitude = 0.7f;
  float pRandomSizer = 500;
  std::vector<uint8_t> texPixels;
  std::vector<uint8_t> drawnPixelsThisFrame;  // 1: blended since the last upload
  int32_t CurrentSizeIndex = 0;
  int32_t CurrentBrushIndex = 0;
  float ResolutionScaler = 50;
  bool textureNeedsUpdate = false;
  bool curInsidePaintArea = false;
  bool enabled = true;
  std::shared_ptr<engine::Texture2D> CurrentTexture;
  std::vector<std::shared_ptr<BrushSettings>> brushes;
  Halvo::MyRect paintArae;
  engine::Color32 paintColor{0, 0, 0, 0};
  std::vector<engine::Vector2> touchedPixelPosOld;
  std::vector<engine::Vector2> touchedPixelPos;
  std::shared_ptr<engine::Sprite> showSpr;
  bool candraw = false;
  int32_t touchid = -1;
  bool disposedValue = false;

  // Owner calls.
  void Init();
  void UpdateTexture();
  std::shared_ptr<engine::Sprite> CreateSprite();
  // pos: the stamp's centre in the owner's local space; bounds: world bounds of the surface.
  void DrawShape(const engine::Sprite& sprite, engine::Vector2 pos, const engine::Bounds& bounds, engine::Color32 color32);
  void Dispose() { Dispose(true); }
  void Dispose(bool disposing);

  // The touch manager's per-step listener.
  void TouchPaint(Manager::VTouchInfo* info);

  // Inner steps (public for the owner's tests and the benchmark).
  void TouchPaint(BrushSettings& brush, engine::Color32 color, Manager::VTouchInfo* info,
                  std::optional<Halvo::MyRect> area, bool forceNoLine = false, bool erase = false);
  void DrawSpray(const BrushSettings& brush, engine::Color32 color, engine::Vector2 center);
  void DrawLine(const BrushSettings& brush, engine::Color32 color, engine::Vector2 startCenter, engine::Vector2 endCenter);
  void DrawRotatedRomb(engine::Color32 color, engine::Vector2 center, engine::Vector2 corner1, engine::Vector2 corner2,
                       engine::Vector2 corner3, engine::Vector2 corner4);
  static bool IsPixelInsideRect(int pixelX, int pixelY, engine::Vector2 corner1, engine::Vector2 corner2,
                                engine::Vector2 corner3, engine::Vector2 corner4);
  static bool TryGetEdgeYUsingMyX(float x, engine::Vector2 p1, engine::Vector2 p2, float& y);
  static engine::Vector2 RotatePointAroundPivot(engine::Vector2 point, engine::Vector2 pivot, float angles);
  void DrawColorOnPixel(int pixelIndex, int drawnPixelIndex, engine::Color32 color, bool useAdditiveColors, float alpha);

  // Not used by the game.
  void TouchDown(Manager::VTouchInfo* info);
  void TouchUp(Manager::VTouchInfo* info);
  void TryDrawPixel(const BrushSettings& brush, int x, int y, engine::Color32 color);
  static bool IsValueBetweenValues(float val, float compValue1, float compValue2);
  static float GetYAtXBetweenTwoPositions(float x, engine::Vector2 pos1, engine::Vector2 pos2);

  void ClearDrawnPixelsArray();

  // Where a screen point lies in the world: the current room's main camera, else the engine's.
  static std::optional<engine::Vector3> ScreenToWorld(engine::Vector3 screen, bool roomCamera);

 private:
  // Pixel write without dirty marking, for loops that mark their whole box first.
  void BlendAt(int pixelIndex, int drawnPixelIndex, engine::Color32 color, bool useAdditiveColors, float alpha);
  // The region written since the last upload (exclusive max); empty when x0 >= x1.
  void MarkDirty(int x0, int y0, int x1, int y1);
  int m_dirtyX0 = 0, m_dirtyY0 = 0, m_dirtyX1 = 0, m_dirtyY1 = 0;
  // Scratch of DrawSpray, kept so that dabs allocate nothing.
  std::vector<float> m_columnInputs, m_rowNoise;
  engine::Mathf::PerlinGrid m_noise;
  // The manager listened to, so that disposal never makes one during teardown.
  engine::Ref<Manager::TouchManager> m_touches;
};

}  // namespace Rindle::Other
