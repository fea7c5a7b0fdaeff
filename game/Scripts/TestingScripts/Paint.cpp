/*
 * Paints finger strokes into a byte buffer and copies the changed part to a texture. Touch updates
 * reach TouchPaint, which turns the screen point into a texture pixel and draws a round noisy dab,
 * or a dab joined to the last point by a filled quad. The painters write texPixels, flag pixels in
 * drawnPixelsThisFrame and widen the dirty box; UpdateTexture uploads that box, clears the flags
 * and picks new noise. Init must come first, as it allocates the buffers and hooks the touches;
 * Dispose undoes both.
 */
#include "Scripts/TestingScripts/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Model/Unit/NuboUnit.h"
#include "engine/log/Log.h"
#include "engine/math/Bounds.h"
#include "engine/noise/Noise.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace Rindle::Other {

namespace {

const char* PhaseName(engine::TouchPhase p) {
  switch (p) {
    case engine::TouchPhase::Began: return "Began";
    case engine::TouchPhase::Moved: return "Moved";
    case engine::TouchPhase::Stationary: return "Stationary";
    case engine::TouchPhase::Ended: return "Ended";
    case engine::TouchPhase::Canceled: return "Canceled";
  }
  return "?";
}

bool InArea(const Halvo::MyRect& r, engine::Vector3 p) { return r.Contains({p.x, p.y}); }

// One pixel's blends; the dab loop and the single-pixel writes share them so that both give the
// same bytes.
float AdditiveWeight(float alpha) { return std::clamp(alpha / 255.0f, 0.0f, 1.0f); }

// Each channel, alpha included, moves the fraction t of the way to the target: 100 towards 200 at
// 0.5 gives 150. Callers keep t within 0 to 1, so the result stays between two byte values and
// cannot wrap.
inline void BlendAdditive(uint8_t* px, const uint8_t target[4], float t) {
  for (int i = 0; i < 4; ++i) {
    const float old = px[i];
    px[i] = static_cast<uint8_t>(static_cast<int>(old + t * (static_cast<float>(target[i]) - old)));
  }
}

inline void Overwrite(uint8_t* px, engine::Color32 color, float alpha) {
  px[0] = color.r;
  px[1] = color.g;
  px[2] = color.b;
  px[3] = static_cast<uint8_t>(std::clamp(static_cast<int>(alpha), 0, 255));
}

}  // namespace

// ---- brush ----------------------------------------------------------------------------------

BrushSettings::BrushSizeSetting BrushSettings::GetCurrentSize() const {
  if (Sizes.empty()) {
    BrushSizeSetting fresh;
    fresh.SizeMod = 1;
    fresh.Alpha = 1;
    fresh.SprayThickness = 0.15f;
    return fresh;
  }
  int i = OwnerSurface ? OwnerSurface->CurrentSizeIndex : 0;
  // The index belongs to the surface while the list belongs to the brush, so their lengths may not
  // fit: index 4 with 3 sizes uses the last.
  i = std::clamp(i, 0, static_cast<int>(Sizes.size()) - 1);
  return Sizes[static_cast<size_t>(i)] ? *Sizes[static_cast<size_t>(i)] : BrushSizeSetting{};
}

int BrushSettings::GetWidth() const {
  float scaler = OwnerSurface ? OwnerSurface->ResolutionScaler : 50.0f;
  // An Area with a width wins over Diameter. An Area 2 wide at scaler 50 gives 100 pixels, and
  // SizeMod 0.5 makes that 50; fractions are cut off.
  int base = Area.Width() > 0 ? static_cast<int>(Area.Width() * scaler) : Diameter;
  return static_cast<int>(GetCurrentSize().SizeMod * static_cast<float>(base));
}

int BrushSettings::GetHeight() const {
  float scaler = OwnerSurface ? OwnerSurface->ResolutionScaler : 50.0f;
  int base = Area.Height() > 0 ? static_cast<int>(Area.Height() * scaler) : Diameter;
  return static_cast<int>(GetCurrentSize().SizeMod * static_cast<float>(base));
}

void BrushSettings::Dispose(bool disposing) {
  if (disposedValue) return;
  if (disposing)
    for (auto& s : Sizes)
      if (s) s->Dispose();
  disposedValue = true;
}

// ---- owner calls ------------------------------------------------------------------------------

Paint::Paint() = default;

Paint::~Paint() { Dispose(true); }

void Paint::Init() {
  if (texWidth <= 0 || texHeight <= 0) {
    engine::Log::Error("Paint: texture size " + std::to_string(texWidth) + "x" + std::to_string(texHeight) +
                       " is empty; nothing can be painted");
    // A 1 x 1 buffer stands in for an empty size, so the later row arithmetic keeps a valid width.
    texWidth = std::max(texWidth, 1);
    texHeight = std::max(texHeight, 1);
  }
  const size_t count = static_cast<size_t>(texWidth) * static_cast<size_t>(texHeight);
  drawnPixelsThisFrame.assign(count, 0);
  texPixels.assign(count * 4, 0);
  CurrentTexture = std::make_shared<engine::Texture2D>(texWidth, texHeight, engine::TextureFormat::RGBA32, false);
  // Brushes should be in the list by now: one without an owner falls back to size index 0 and a
  // scaler of 50.
  for (auto& b : brushes)
    if (b) b->OwnerSurface = this;
  touchedPixelPosOld.assign(10, {0, 0});
  touchedPixelPos.assign(10, {0, 0});
  // A set m_touches means that the listener is already hooked, so calling Init again does not add
  // it a second time.
  if (auto* tm = Manager::TouchManager::Instance(); tm && tm->onTouchUpdate && !m_touches) {
    tm->onTouchUpdate->AddListener(
        NuboAction<Manager::VTouchInfo*>(this, "Paint.TouchPaint", [this](Manager::VTouchInfo* info) { TouchPaint(info); }));
    m_touches = engine::Ref<Manager::TouchManager>(tm);
  }
  CurrentTexture->LoadRawTextureData(texPixels.data(), texPixels.size());
  CurrentTexture->Apply(false);
}

void Paint::UpdateTexture() {
  if (!textureNeedsUpdate || !CurrentTexture) return;
  pRandomSizer = static_cast<float>(engine::Random::Range(0, 1000));
  textureNeedsUpdate = false;
  // Without a dirty box, or when the texture has another size than the buffer, the row copies
  // below cannot be used and the whole buffer is loaded.
  if (m_dirtyX0 >= m_dirtyX1 || CurrentTexture->width() != texWidth || CurrentTexture->height() != texHeight) {
    CurrentTexture->LoadRawTextureData(texPixels.data(), texPixels.size());
    CurrentTexture->Apply(false);
    ClearDrawnPixelsArray();
    return;
  }
  // Only the rows and columns written since the last upload are copied (a dab touches 100 x 100
  // pixels of a buffer that may be a thousand wide); the result is the same as a whole upload.
  uint8_t* raw = CurrentTexture->GetRawTextureDataMutable();
  auto* sampled = reinterpret_cast<uint8_t*>(CurrentTexture->mutableSampledPixels());
  const size_t bytes = static_cast<size_t>(m_dirtyX1 - m_dirtyX0) * 4;
  for (int y = m_dirtyY0; y < m_dirtyY1; ++y) {
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(texWidth);
    const size_t at = (row + static_cast<size_t>(m_dirtyX0)) * 4;
    std::memcpy(raw + at, texPixels.data() + at, bytes);
    std::memcpy(sampled + at, texPixels.data() + at, bytes);
    // Flags are cleared only inside the box, so a painter that sets a flag must also widen the
    // box, or that pixel stays locked against further dabs.
    std::fill(drawnPixelsThisFrame.begin() + static_cast<std::ptrdiff_t>(row + m_dirtyX0),
              drawnPixelsThisFrame.begin() + static_cast<std::ptrdiff_t>(row + m_dirtyX1), 0);
  }
  CurrentTexture->MarkSampledChanged();
  m_dirtyX0 = m_dirtyY0 = m_dirtyX1 = m_dirtyY1 = 0;
}

void Paint::ClearDrawnPixelsArray() { std::fill(drawnPixelsThisFrame.begin(), drawnPixelsThisFrame.end(), 0); }

std::shared_ptr<engine::Sprite> Paint::CreateSprite() {
  if (showSpr) return showSpr;
  if (!CurrentTexture) return nullptr;
  showSpr = engine::Sprite::Create(CurrentTexture,
                                   engine::Rect(0, 0, static_cast<float>(texWidth), static_cast<float>(texHeight)),
                                   {0.5f, 0.5f});
  return showSpr;
}

void Paint::Dispose(bool disposing) {
  if (disposedValue || !disposing) return;
  for (auto& b : brushes)
    if (b) b->Dispose();
  // The removal passes an empty body, so it relies on listeners being matched by owner and name;
  // both must stay the same as in Init.
  if (auto* tm = m_touches.get(); tm && tm->onTouchUpdate)
    tm->onTouchUpdate->RemoveListener(NuboAction<Manager::VTouchInfo*>(this, "Paint.TouchPaint", [](Manager::VTouchInfo*) {}));
  m_touches = {};
  CurrentTexture.reset();
  texPixels.clear();
  texPixels.shrink_to_fit();
  drawnPixelsThisFrame.clear();
  drawnPixelsThisFrame.shrink_to_fit();
  disposedValue = true;
}

// ---- touches ------------------------------------------------------------------------------------

std::optional<engine::Vector3> Paint::ScreenToWorld(engine::Vector3 screen, bool roomCamera) {
  engine::Camera* cam = nullptr;
  if (roomCamera)
    if (auto* unit = Unit::NuboUnit::CurUnit()) cam = unit->MainCamera();
  if (!cam) cam = engine::Camera::main();
  if (!cam) return std::nullopt;
  return cam->ScreenToWorldPoint(screen);
}

// The first update of a finger only claims the surface: if it begins inside the paint area,
// candraw and touchid are set, and painting starts with that finger's next update. Other fingers
// do not paint until that one ends.
void Paint::TouchPaint(Manager::VTouchInfo* info) {
  if (!info || !info->touch || disposedValue) return;
  const engine::TouchPhase phase = info->touch->touchPhase;
  if (!candraw) {
    auto* grabbed = dynamic_cast<Component::BaseComponent*>(info->behaviour.get());
    if (grabbed && grabbed->gameObject()->isDestroying()) grabbed = nullptr;
    // A finger on a draggable object does not start a stroke. An object already being destroyed
    // counts as none.
    if (enabled && (!grabbed || !grabbed->data->canDrag) && phase == engine::TouchPhase::Began) {
      auto world = ScreenToWorld(info->touch->position, true);
      candraw = world && InArea(paintArae, *world);
      NuboConsole::Log(std::string("Paint candraw ") + (candraw ? "true" : "false"));
      if (!candraw) return;
      touchid = info->fingerId;
    }
  } else if (info->fingerId == touchid && !brushes.empty()) {
    int index = std::clamp(CurrentBrushIndex, 0, static_cast<int>(brushes.size()) - 1);
    if (auto& brush = brushes[static_cast<size_t>(index)]) TouchPaint(*brush, paintColor, info, std::nullopt);
  }
  // Comes after the painting above, so the update that ends the touch can still draw its last
  // piece.
  if (phase == engine::TouchPhase::Ended && info->fingerId == touchid) {
    candraw = false;
    info->cantMovingCam = false;
  }
}

void Paint::TouchPaint(BrushSettings& brush, engine::Color32 color, Manager::VTouchInfo* info,
                       std::optional<Halvo::MyRect> area, bool, bool) {
  if (!brush.ConstantDraw || !info || !info->touch) return;
  const int finger = info->fingerId;
  if (finger < 0 || finger >= static_cast<int>(touchedPixelPos.size())) return;
  // The last point is kept even for updates outside the area, so a stroke that comes back in is
  // joined to where the finger was just before.
  touchedPixelPosOld[static_cast<size_t>(finger)] = touchedPixelPos[static_cast<size_t>(finger)];
  auto world = ScreenToWorld(info->touch->position, false);
  if (!world) return;
  const float w = paintArae.Width(), h = paintArae.Height();
  // Maps world units to pixels: with the area starting at -4 and 8 wide, x = -2 on a texture of
  // 800 pixels gives 2 / 8 * 800 = 200. A side of zero gives 0 instead of a division by zero.
  engine::Vector2 pixel{w != 0 ? (world->x - paintArae._origin.x) / w * static_cast<float>(texWidth) : 0.0f,
                        h != 0 ? (world->y - paintArae._origin.y) / h * static_cast<float>(texHeight) : 0.0f};
  touchedPixelPos[static_cast<size_t>(finger)] = pixel;
  curInsidePaintArea = area ? InArea(*area, *world) : InArea(paintArae, *world);
  const Halvo::MyRect& shown = area ? *area : paintArae;
  NuboConsole::Log(NuboConsole::ToText(shown._origin) + "  " + NuboConsole::ToText(shown._size));
  if (!curInsidePaintArea) return;
  info->cantMovingCam = true;
  NuboConsole::Log(std::string(PhaseName(info->touch->touchPhase)) + "   " + (info->cantMovingCam ? "True" : "False"));
  const engine::TouchPhase phase = info->touch->touchPhase;
  if (brush.ConnectDrawnBrushes && (phase == engine::TouchPhase::Moved || phase == engine::TouchPhase::Ended)) {
    DrawLine(brush, color, touchedPixelPosOld[static_cast<size_t>(finger)], pixel);
  } else {
    DrawSpray(brush, color, pixel);
    textureNeedsUpdate = true;
  }
}

void Paint::TouchDown(Manager::VTouchInfo* info) {
  if (info && touchid == -1) touchid = info->fingerId;
}

void Paint::TouchUp(Manager::VTouchInfo* info) {
  if (!info || info->fingerId != touchid) return;
  touchid = -1;
  info->cantMovingCam = false;
}

// ---- painting -----------------------------------------------------------------------------------

void Paint::DrawSpray(const BrushSettings& brush, engine::Color32 color, engine::Vector2 center) {
  // Walks the brush's box, cut to the texture, and paints those pixels of the circle whose noise
  // does not exceed a threshold that falls towards the rim.
  if (texPixels.empty()) return;
  const int w = brush.GetWidth(), h = brush.GetHeight();
  const float half = static_cast<float>(w) * 0.5f;
  const float r = static_cast<float>(static_cast<int>(half));
  const int x0 = static_cast<int>(center.x - half), y0 = static_cast<int>(center.y - half);
  const BrushSettings::BrushSizeSetting size = brush.GetCurrentSize();
  const float alpha = size.Alpha * static_cast<float>(color.a);
  // Only the part of the box inside the texture is visited; cells outside are skipped anyway.
  const int yStart = std::max(y0, 0), yEnd = std::min(y0 + h, texHeight);
  const int xStart = std::max(x0, 0), xEnd = std::min(x0 + w, texWidth);
  MarkDirty(xStart, yStart, xEnd, yEnd);
  if (xStart >= xEnd) return;
  // The edge noise of the whole box in one go: its x terms once per column, its y terms once
  // per row (the same values as one call per pixel).
  m_columnInputs.resize(static_cast<size_t>(xEnd - xStart));
  for (int x = xStart; x < xEnd; ++x)
    m_columnInputs[static_cast<size_t>(x - xStart)] = (pRandomSizer + static_cast<float>(x)) * pMagnitude;
  m_noise.SetColumns(m_columnInputs.data(), m_columnInputs.size());
  m_rowNoise.resize(m_columnInputs.size());
  const float t = AdditiveWeight(alpha);
  const uint8_t target[4] = {color.r, color.g, color.b, color.a};
  for (int y = yStart; y < yEnd; ++y) {
    const float dy = static_cast<float>(y) - center.y;
    const float dy2 = dy * dy;
    auto inside = [&](int x) {
      const float dx = static_cast<float>(x) - center.x;
      return !(dx * dx + dy2 > r * r);
    };
    // The pixels of a row inside the circle are one run (the distance grows with |dx|), so the
    // noise is worked out for that run alone.
    int xa = xStart, xb = xEnd - 1;
    while (xa <= xb && !inside(xa)) ++xa;
    while (xb >= xa && !inside(xb)) --xb;
    if (xa > xb) continue;
    m_noise.SetRow((pRandomSizer + static_cast<float>(y)) * pMagnitude);
    m_noise.Row(static_cast<size_t>(xa - xStart), static_cast<size_t>(xb - xa + 1), m_rowNoise.data());
    const int rowIndex = y * texWidth;
    for (int x = xa; x <= xb; ++x) {
      const int index = rowIndex + x;
      // A pixel takes paint once between two uploads; without this, overlapping dabs of a
      // see-through colour would build up at once.
      if (drawnPixelsThisFrame[static_cast<size_t>(index)]) continue;
      const float dx = static_cast<float>(x) - center.x;
      const float d = std::sqrt(dx * dx + dy2);
      // With r 50 and thickness 0.15 the threshold is 1.15 at the centre, 0.65 at distance 25 and
      // 0.15 at the rim, so the paint thins outwards. A radius of 0 leaves the thickness alone.
      const float threshold = (r > 0 ? 1.0f - d / r : 0.0f) + size.SprayThickness;
      if (m_rowNoise[static_cast<size_t>(x - xa)] > threshold) continue;
      uint8_t* px = texPixels.data() + static_cast<size_t>(index) * 4;
      if (brush.UseAdditiveColors) {
        BlendAdditive(px, target, t);
      } else {
        Overwrite(px, color, alpha);
      }
      drawnPixelsThisFrame[static_cast<size_t>(index)] = 1;
    }
  }
}

// pixelIndex counts bytes while drawnPixelIndex counts pixels. At width 100, byte 1220 is pixel
// 305, which marks column 5 of row 3. Raising textureNeedsUpdate is left to the caller.
void Paint::DrawColorOnPixel(int pixelIndex, int drawnPixelIndex, engine::Color32 color, bool useAdditiveColors,
                             float alpha) {
  if (pixelIndex >= 0 && texWidth > 0) {
    const int p = pixelIndex / 4;
    MarkDirty(p % texWidth, p / texWidth, p % texWidth + 1, p / texWidth + 1);
  }
  BlendAt(pixelIndex, drawnPixelIndex, color, useAdditiveColors, alpha);
}

// Grows the half-open dirty box to cover the new one, which is first cut to the texture so that
// the upload's row copies stay inside the buffer. Columns 10 to 20 joined with 40 to 50 give 10 to
// 50.
void Paint::MarkDirty(int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, texWidth);
  y1 = std::min(y1, texHeight);
  if (x0 >= x1 || y0 >= y1) return;
  if (m_dirtyX0 >= m_dirtyX1) {
    m_dirtyX0 = x0, m_dirtyY0 = y0, m_dirtyX1 = x1, m_dirtyY1 = y1;
    return;
  }
  m_dirtyX0 = std::min(m_dirtyX0, x0);
  m_dirtyY0 = std::min(m_dirtyY0, y0);
  m_dirtyX1 = std::max(m_dirtyX1, x1);
  m_dirtyY1 = std::max(m_dirtyY1, y1);
}

// The write is dropped unless all four bytes fit. A drawnPixelIndex out of range only leaves the
// pixel unflagged, so it can be painted again before the upload.
void Paint::BlendAt(int pixelIndex, int drawnPixelIndex, engine::Color32 color, bool useAdditiveColors, float alpha) {
  if (pixelIndex < 0 || static_cast<size_t>(pixelIndex) + 4 > texPixels.size()) return;
  uint8_t* px = texPixels.data() + pixelIndex;
  if (useAdditiveColors) {
    const uint8_t target[4] = {color.r, color.g, color.b, color.a};
    BlendAdditive(px, target, AdditiveWeight(alpha));
  } else {
    Overwrite(px, color, alpha);
  }
  if (drawnPixelIndex >= 0 && static_cast<size_t>(drawnPixelIndex) < drawnPixelsThisFrame.size())
    drawnPixelsThisFrame[static_cast<size_t>(drawnPixelIndex)] = 1;
}

void Paint::TryDrawPixel(const BrushSettings& brush, int x, int y, engine::Color32 color) {
  // Both axes are tested before the index is made: at width 100, pixel (-1, 2) would become 199,
  // the last pixel of row 1.
  if (x < 0 || y < 0 || x >= texWidth || y >= texHeight) return;
  const int index = y * texWidth + x;
  if (drawnPixelsThisFrame[static_cast<size_t>(index)]) return;
  MarkDirty(x, y, x + 1, y + 1);
  BlendAt(index * 4, index, color, brush.UseAdditiveColors, brush.GetCurrentSize().Alpha * color.a);
}

// Turns by degrees, counter-clockwise with y up: (0, 2) around (0, 0) by 90 gives (-2, 0).
engine::Vector2 Paint::RotatePointAroundPivot(engine::Vector2 point, engine::Vector2 pivot, float angles) {
  const float rad = angles * engine::Mathf::Deg2Rad;
  const float c = std::cos(rad), s = std::sin(rad);
  const engine::Vector2 d = point - pivot;
  return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
}

// Joins two points of a stroke with a quad as wide as the brush's height and puts a dab on the
// end. From (0, 0) to (10, 0) with height 4 the corners are (0, 2), (10, 2), (10, -2) and (0, -2).
void Paint::DrawLine(const BrushSettings& brush, engine::Color32 color, engine::Vector2 startCenter,
                     engine::Vector2 endCenter) {
  const float h = static_cast<float>(brush.GetHeight());
  const float s = startCenter.y - endCenter.y >= 0 ? 1.0f : -1.0f;
  const float c = h * 0.5f * s;
  const float angle = std::atan2(endCenter.y - startCenter.y, endCenter.x - startCenter.x) * 57.29578f;
  engine::Vector2 c1, c2, c3, c4;
  if (brush.Type == BrushTypeEnum::Default || brush.Type == BrushTypeEnum::Spray) {
    c1 = RotatePointAroundPivot(startCenter + engine::Vector2{0, c}, startCenter, angle);
    c2 = RotatePointAroundPivot(endCenter + engine::Vector2{0, c}, endCenter, angle);
    c3 = RotatePointAroundPivot(endCenter - engine::Vector2{0, c}, endCenter, angle);
    c4 = RotatePointAroundPivot(startCenter - engine::Vector2{0, c}, startCenter, angle);
  } else {
    engine::Log::Error("暂时没有添加其他类型的功能！");
  }
  // The dab goes first, so the pixels it flags are passed over by the quad and do not take the
  // colour twice.
  DrawSpray(brush, color, endCenter);
  DrawRotatedRomb(color, endCenter, c1, c2, c3, c4);
  textureNeedsUpdate = true;
}

// Fills the quad solidly, without noise, by testing the pixels of its bounding box. Those already
// flagged since the last upload are skipped before the costlier inside test.
void Paint::DrawRotatedRomb(engine::Color32 color, engine::Vector2, engine::Vector2 corner1, engine::Vector2 corner2,
                            engine::Vector2 corner3, engine::Vector2 corner4) {
  if (brushes.empty() || texPixels.empty()) return;
  const int index = std::clamp(CurrentBrushIndex, 0, static_cast<int>(brushes.size()) - 1);
  const BrushSettings* brush = brushes[static_cast<size_t>(index)].get();
  if (!brush) return;
  const float xs[4] = {corner1.x, corner2.x, corner3.x, corner4.x};
  const float ys[4] = {corner1.y, corner2.y, corner3.y, corner4.y};
  const int xMin = static_cast<int>(*std::min_element(xs, xs + 4));
  const int yMin = static_cast<int>(*std::min_element(ys, ys + 4));
  const int columns = static_cast<int>(*std::max_element(xs, xs + 4)) - xMin;
  const int rows = static_cast<int>(*std::max_element(ys, ys + 4)) - yMin;
  const float alpha = brush->GetCurrentSize().Alpha * static_cast<float>(color.a);
  MarkDirty(xMin, yMin, xMin + columns, yMin + rows);
  for (int y = yMin; y < yMin + rows; ++y) {
    if (y < 0 || y >= texHeight) continue;
    for (int x = xMin; x < xMin + columns; ++x) {
      if (x < 0 || x >= texWidth) continue;
      const int i = y * texWidth + x;
      if (drawnPixelsThisFrame[static_cast<size_t>(i)]) continue;
      if (!IsPixelInsideRect(x, y, corner1, corner2, corner3, corner4)) continue;
      BlendAt(i * 4, i, color, brush->UseAdditiveColors, alpha);
    }
  }
}

// Gives the edge's y at column x, or false if the edge does not reach that column; the edge may
// run either way. From (0, 0) to (10, 5), x = 4 gives t 0.4 and y 2. Fractions are cut off, as
// rows are whole numbers.
bool Paint::TryGetEdgeYUsingMyX(float x, engine::Vector2 p1, engine::Vector2 p2, float& y) {
  if (!((p1.x <= x && x <= p2.x) || (p1.x >= x && x >= p2.x))) return false;
  // A vertical edge has no single y at its x; taking its start keeps the division finite (the
  // other edges through this column bound the span).
  const float dx = p2.x - p1.x;
  const float t = dx == 0 ? 0.0f : std::clamp((x - p1.x) / dx, 0.0f, 1.0f);
  y = static_cast<float>(static_cast<int>(p1.y + (p2.y - p1.y) * t));
  return true;
}

// Finds the first two edges that reach the pixel's column and accepts the rows between their y
// values, both included. With corners (0, 2), (10, 2), (10, -2) and (0, -2), column 5 meets the
// long edges at 2 and -2, so rows -2 to 2 are inside.
bool Paint::IsPixelInsideRect(int pixelX, int pixelY, engine::Vector2 corner1, engine::Vector2 corner2,
                              engine::Vector2 corner3, engine::Vector2 corner4) {
  const engine::Vector2 edges[4][2] = {{corner1, corner2}, {corner2, corner3}, {corner3, corner4}, {corner4, corner1}};
  float values[2];
  int found = 0;
  for (auto& e : edges) {
    float y;
    if (!TryGetEdgeYUsingMyX(static_cast<float>(pixelX), e[0], e[1], y)) continue;
    values[found++] = y;
    if (found == 2) break;
  }
  if (found < 2) return false;
  const float row = static_cast<float>(pixelY);
  return IsValueBetweenValues(row, values[0], values[1]);
}

// The bounds may come in either order, as edges are met in outline order and not from low to high.
bool Paint::IsValueBetweenValues(float val, float compValue1, float compValue2) {
  return (compValue1 <= val && val <= compValue2) || (compValue2 <= val && val <= compValue1);
}

float Paint::GetYAtXBetweenTwoPositions(float x, engine::Vector2 pos1, engine::Vector2 pos2) {
  const float dx = pos2.x - pos1.x;
  const float t = dx == 0 ? 0.0f : std::clamp((x - pos1.x) / dx, 0.0f, 1.0f);
  return pos1.y + (pos2.y - pos1.y) * t;
}

// ---- stamps -----------------------------------------------------------------------------------------

void Paint::DrawShape(const engine::Sprite& sprite, engine::Vector2 pos, const engine::Bounds& bounds,
                      engine::Color32 color32) {
  if (texPixels.empty()) return;
  const engine::Vector3 e = sprite.bounds().extents, E = bounds.extents;
  // The stamp's lower left corner measured from that of the bounds, with the bounds taken as
  // centred on 0. With E.x 4, e.x 1 and pos.x 0 the offset is 3, and 3 / 8 * 800 gives pixel 300.
  const float offsetx = pos.x - e.x + E.x, offsety = pos.y - e.y + E.y;
  const float scale1 = E.x != 0 ? offsetx / (2 * E.x) * static_cast<float>(texWidth) : 0.0f;
  const float scale2 = E.y != 0 ? offsety / (2 * E.y) * static_cast<float>(texHeight) : 0.0f;
  NuboConsole::Log("scale1" + NuboConsole::ToText(scale1) + "scale2" + NuboConsole::ToText(scale2) + "offsetx" +
                   NuboConsole::ToText(offsetx) + "offsety" + NuboConsole::ToText(offsety));
  const auto& texture = sprite.texture();
  if (!texture) return;
  const int W = texture->width(), H = texture->height();
  const engine::Color32* src = texture->sampledPixels();
  if (!src || W <= 0) return;
  const int baseX = static_cast<int>(scale1), baseY = static_cast<int>(scale2);
  MarkDirty(baseX, baseY, baseX + W, baseY + H);
  for (int i = 0; i < W * H; ++i) {
    const int x = baseX + i % W, y = baseY + i / W;
    // Parts that hang over the border are cut off pixel by pixel; without the x tests they would
    // land on a neighbouring row.
    if (x < 0 || src[i].a == 0 || y < 0 || x >= texWidth || y >= texHeight) continue;
    const int index = y * texWidth + x;
    // Only the shape of the sprite counts, since its own colours are not used. The drawn flags are
    // not consulted but are set, so a stamp covers earlier paint while later dabs skip it until
    // the next upload.
    BlendAt(index * 4, index, color32, false, 255);
  }
  textureNeedsUpdate = true;
}

}  // namespace Rindle::Other
