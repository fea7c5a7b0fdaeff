/*
 * Turns brush drags into painted pixels over two frames. A touch move only notes the screen
 * position; the per-frame coroutine picks it up, maps it through the camera and the board's
 * transform to a pixel, and stamps discs along the path from the last pixel painted. Edits go to a
 * CPU copy of the pixels, which is handed to the texture at once and uploaded at the start of the
 * next frame. The constructor subscribes to touches and colour events and starts the coroutine;
 * Dispose undoes all three, and the destructor runs it too.
 */
#include "Scripts/Other/DrawingBoard.h"

#include <cmath>

#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Other/FingerDraw.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace Rindle::Other {

using Manager::VTouchInfo;
using ToolsByTovik::IEnumeratorCenter;
using ToolsByTovik::MyTools;

DrawingBoard::DrawingBoard(engine::Transform* tf, engine::SpriteRenderer* sr, int pen, int white)
    : drawable_sr(sr), penWidth(pen), transform(tf), whiteSpace(white) {
  // Without a collider Step has no board area to test against, so nothing is painted.
  if (tf) collider = engine::Ref<engine::Collider>(tf->gameObject()->GetComponent<engine::Collider>());
  // A writable copy of the board's picture, shown in its place.
  const engine::Sprite* sprite = sr ? sr->sprite().get() : nullptr;
  const engine::Texture* source = sprite ? sprite->texture().get() : nullptr;
  if (source) {
    const int w = source->width(), h = source->height();
    // The width is widened before the multiplication so that a large picture can't overflow int.
    allColors.assign(source->sampledPixels(), source->sampledPixels() + static_cast<size_t>(w) * h);
    auto* tex2d = dynamic_cast<const engine::Texture2D*>(source);
    drawable_texture = std::make_shared<engine::Texture2D>(
        w, h, tex2d ? tex2d->format() : engine::TextureFormat::RGBA32, false);
    drawable_texture->SetPixels32(allColors);
    drawable_texture->Apply(false);
    // Rect and pixels per unit are taken over, so the board keeps its size. The pivot is the
    // centre, and ColourAt relies on that when it adds half the width and height to a local
    // offset.
    drawable_sprite = engine::Sprite::Create(drawable_texture, sprite->rect(), {0.5f, 0.5f}, sprite->pixelsPerUnit());
    sr->SetSprite(drawable_sprite);
  }
  if (auto* tm = Manager::TouchManager::Instance()) {
    m_touches = engine::Ref<Manager::TouchManager>(tm);
    // The callback captures a bare `this`, so the listener must be gone before the object is;
    // Dispose sees to that.
    tm->onTouchMove->AddListener(NuboAction<VTouchInfo*>(this, "DrawingBoard.TouchMove", [this](VTouchInfo* i) { TouchMove(i); }));
  }
  Core::GlobalEventSystem::Bind(ColorEvent, Core::EventObjectHandler(this, &DrawingBoard::ChangeColor));
  update = IEnumeratorCenter::StartCoroutineTask(Update());
  pen_Colour = engine::PlayerPrefs::HasKey(PrefsKey)
                   ? MyTools::TryParseHtmlString(engine::PlayerPrefs::GetString(PrefsKey))
                   : MyTools::TryParseHtmlString("#038DFF");
}

DrawingBoard::~DrawingBoard() { Dispose(); }

// Only the latest position is kept: several moves within one frame end in a single stroke to the
// last of them.
void DrawingBoard::TouchMove(VTouchInfo* info) {
  if (!info || !info->touch || !brush) return;
  if (info->checkTf.get() != brush.get()) return;
  touchPos = info->touch->position;
  isDraging = true;
}

void DrawingBoard::ChangeColor(Core::BaseEvent& evt) {
  const auto* c = evt.ParameterAs<engine::Color>();
  // A bucket without colour has nothing to give this pen; it keeps its own.
  if (!c) return;
  pen_Colour = *c;
  // Stored with the leading # that the constructor's parser is given, so the next board starts
  // with this colour.
  engine::PlayerPrefs::SetString(PrefsKey, "#" + DrawLine::ToRGBA(pen_Colour));
}

engine::Coroutine DrawingBoard::Update() {
  auto life = LifeToken();
  while (true) {
    co_await engine::NextFrame{};
    // The token is tested first because `m_Distroy` is a member and can't be read once the object
    // is gone.
    if (life.expired() || m_Distroy) co_return;
    // Runs before Step, so the pixels of one frame are uploaded in the next, with one upload
    // however many dabs were made.
    if (m_applyPending && drawable_texture) {
      drawable_texture->Apply(false);
      m_applyPending = false;
    }
    Step();
  }
}

void DrawingBoard::Step() {
  if (!isDraging) return;
  isDraging = false;
  engine::Camera* cam = Component::ObjectServices::Get().MainCamera();
  if (!cam) cam = engine::Camera::main();
  engine::Collider* box = collider.get();
  if (!cam || !box) return;
  engine::Vector3 p = cam->ScreenToWorldPoint(touchPos);
  engine::Bounds b = box->bounds();
  // The point takes the box's own centre depth, so only x and y decide whether it lies on the
  // board.
  if (!b.Contains({p.x, p.y, b.center.z})) return;
  ColourAt(p);
  previous_drag_position = pixel_pos;
}

// Converts world to pixel with the sprite's pixels per world unit. A sprite 200 pixels and 2 units
// wide at scale 1 gives 100, so a local x of 0.5 lands on 100 + 50 = 150. The horizontal scale
// serves both axes.
void DrawingBoard::ColourAt(engine::Vector3 world) {
  engine::Transform* tf = transform.get();
  if (!tf || !drawable_texture || !drawable_sprite) return;
  const engine::Vector3 local = tf->InverseTransformPoint(world);
  const float spriteW = drawable_sprite->rect().width, spriteH = drawable_sprite->rect().height;
  const float worldW = drawable_sprite->bounds().size().x;
  const float scale = worldW != 0 ? spriteW / worldW * tf->localScale().x : 0.0f;
  pixel_pos = {std::nearbyint(spriteW / 2 + local.x * scale), std::nearbyint(spriteH / 2 + local.y * scale)};
  cur_colors = drawable_texture->GetPixels32();
  // The value (0, 0) stands for no earlier point, so the first contact makes one dab instead of a
  // line from the corner.
  if (previous_drag_position.x == 0 && previous_drag_position.y == 0) {
    Dab(pixel_pos);
  } else {
    const engine::Vector2 from = previous_drag_position, to = pixel_pos;
    const float dist = std::hypot(to.x - from.x, to.y - from.y);
    // Equal points are handled apart, since the step 1 / dist below would divide by zero.
    if (dist <= 0) {
      Dab(to);
    } else {
      // Steps about one pixel at a time so that a fast drag leaves no gaps: a distance of 4 gives
      // t = 0, 0.25, 0.5, 0.75 and 1, which is five dabs.
      for (float t = 0; t <= 1; t += 1 / dist) {
        const float k = std::fmin(std::fmax(t, 0.0f), 1.0f);
        Dab({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
      }
    }
  }
  drawable_texture->SetPixels32(cur_colors);
  m_applyPending = true;
}

// Stamps a disc whose rim is excluded: with `penWidth` 3, the offset (2, 2) at distance 2.83 is
// painted and (3, 0) is not. A width of 0 paints nothing.
void DrawingBoard::Dab(engine::Vector2 centre) {
  const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
  const int width = drawable_sprite ? static_cast<int>(drawable_sprite->rect().width) : 0;
  for (int x = cx - penWidth; x <= cx + penWidth; ++x) {
    // With a width of 100 and a `whiteSpace` of 10, columns 10 to 89 can be painted.
    if (x < whiteSpace || x >= width - whiteSpace) continue;
    for (int y = cy - penWidth; y <= cy + penWidth; ++y) {
      const float dx = static_cast<float>(x - cx), dy = static_cast<float>(y - cy);
      if (std::sqrt(dx * dx + dy * dy) < static_cast<float>(penWidth)) Mark(x, y);
    }
  }
}

// Pixels are stored row by row, so the index is x + y * width. Dab bounds x only; rows below or
// above the picture are caught here by the index check.
void DrawingBoard::Mark(int x, int y) {
  const int width = static_cast<int>(drawable_sprite->rect().width);
  const long index = static_cast<long>(x) + static_cast<long>(y) * width;
  if (index < 0 || index >= static_cast<long>(cur_colors.size())) return;
  // Alpha is read from the texture, not from `cur_colors`, so the test sees the picture as it was
  // before the current stroke.
  if (drawable_texture->GetPixel(x, y).a < 0.1f) return;
  cur_colors[static_cast<size_t>(index)] = engine::Color32(pen_Colour);
}

void DrawingBoard::Dispose() {
  // Makes a second call harmless, as when the destructor follows an explicit Dispose.
  if (m_Distroy) return;
  m_Distroy = true;
  IEnumeratorCenter::StopCoroutineTask(update);
  // The removal passes an empty body, so owner and name are what identify the listener; both must
  // stay as they are in the constructor.
  if (auto* tm = m_touches.get())
    tm->onTouchMove->RemoveListener(NuboAction<VTouchInfo*>(this, "DrawingBoard.TouchMove", [](VTouchInfo*) {}));
  m_touches = {};
  transform = {};
  collider = {};
  drawable_texture.reset();
  drawable_sprite.reset();
  allColors.clear();
  cur_colors.clear();
  Core::GlobalEventSystem::UnBind(ColorEvent, Core::EventObjectHandler(this, &DrawingBoard::ChangeColor));
}

}  // namespace Rindle::Other
