/*
 * Draws strokes from touch events. A finger's move is turned into a world point, checked against
 * the board's bounds and against what the finger has grabbed, then appended to the current line in
 * the board's local space. The flag `needCreator` decides where one line ends and the next begins:
 * lifting, leaving the bounds or switching the active state sets it, and the next accepted move
 * creates a line. DrawLine passes colour, width, choice and active state to its fingers, saves all
 * but the choice in the board's JSON, and disposes the fingers with itself.
 */
#include "Scripts/Other/FingerDraw.h"

#include <cmath>
#include <cstdio>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/SoundItem.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Model/RoomServices.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Rindle::Other {

using Manager::VTouchInfo;

namespace {

// A NaN becomes 0 in fmax, so the cast below gets a value from 0 to 255. For example, 0.5 gives
// 127.5 and rounds to 128, while 126.5 would go down to 126.
uint8_t Channel(float v) {
  // Clamp, scale, nearest whole number with an exact half going to the even one.
  float c = std::nearbyint(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f);
  return static_cast<uint8_t>(c);
}

engine::Camera* WorldCamera() {
  if (auto* cam = Component::ObjectServices::Get().MainCamera()) return cam;
  return engine::Camera::main();
}

}  // namespace

engine::LineRenderer* DrawLine::StartStroke(engine::GameObject* go, float width,
                                            const std::shared_ptr<engine::Material>& material, engine::Color color,
                                            int order, engine::Vector3 local) {
  go->transform()->SetLocalPosition({0, 0, 0});
  auto* lr = go->GetComponent<engine::LineRenderer>();
  if (!lr) lr = go->AddComponent<engine::LineRenderer>();
  // Points are read relative to the parent, so finished strokes move with the board.
  lr->SetUseWorldSpace(false);
  lr->SetStartWidth(width);
  lr->SetEndWidth(width);
  if (material) lr->SetSharedMaterial(material);
  lr->SetStartColor(color);
  lr->SetEndColor(color);
  lr->SetSortingOrder(order);
  // The count comes first, as it makes room for the two points set below.
  lr->SetPositionCount(2);
  lr->SetPosition(0, local);
  lr->SetPosition(1, local);
  lr->SetNumCapVertices(4);
  return lr;
}

std::string DrawLine::ToRGBA(engine::Color c) {
  // Eight hex digits and the terminating zero. Red 1, green 0.5, blue 0 and alpha 1 give FF8000FF.
  char text[9];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
  return text;
}

// ---- one finger -----------------------------------------------------------------------------

DrawLine::FingerDraw::FingerDraw(Component::BaseComponent* board, engine::Bounds b, int id)
    : bounds(b), fingerId(id), cpt(board) {
  auto* tm = Manager::TouchManager::Instance();
  if (!tm) return;
  m_touches = engine::Ref<Manager::TouchManager>(tm);
  tm->onTouchDown->AddListener(NuboAction<VTouchInfo*>(this, "FingerDraw.TouchDown", [this](VTouchInfo* i) { TouchDown(i); }));
  tm->onTouchMove->AddListener(NuboAction<VTouchInfo*>(this, "FingerDraw.OnTouchMove", [this](VTouchInfo* i) { OnTouchMove(i); }));
  tm->onTouchUp->AddListener(NuboAction<VTouchInfo*>(this, "FingerDraw.OnTouchUp", [this](VTouchInfo* i) { OnTouchUp(i); }));
}

DrawLine::FingerDraw::~FingerDraw() { Dispose(); }

void DrawLine::FingerDraw::SetActive(bool val) {
  // Only a real change ends the line; setting the same state again in mid-stroke leaves it whole.
  if (m_isActive != val) needCreator = true;
  m_isActive = val;
}

// The offset is added in screen units, before the camera converts the point. The depth is then set
// to that of the bounds' centre, so the Contains test in OnTouchMove depends on x and y alone.
engine::Vector3 DrawLine::FingerDraw::ScreemToWorld(engine::Vector3 touchPos) const {
  engine::Vector3 p = touchPos + m_offset;
  if (auto* cam = WorldCamera()) p = cam->ScreenToWorldPoint(p);
  p.z = bounds.center.z;
  return p;
}

void DrawLine::FingerDraw::TouchDown(VTouchInfo* info) {
  if (!info || info->fingerId != fingerId) return;
  if (choice.find("黑板擦") == std::string::npos) return;
  auto& services = Component::ObjectServices::Get();
  // The old sound is stopped before its handle is overwritten; a looping one could not be reached
  // afterwards.
  services.StopSound(sound);
  sound = services.PlaySoundItem("黑板擦");
  if (sound) sound->SetLoop(true);
}

void DrawLine::FingerDraw::OnTouchMove(VTouchInfo* info) {
  if (!info || info->fingerId != fingerId || !m_isActive || !info->touch) return;
  Component::BaseComponent* board = cpt.get();
  if (!board) return;
  engine::Vector3 p = ScreemToWorld(info->touch->position);
  if (!bounds.Contains(p)) {
    needCreator = true;
    return;
  }
  // Set as soon as the finger is over the board, even if the grab test below then refuses the
  // stroke; OnTouchUp clears it.
  info->cantMovingCam = true;
  NuboWorldBehaviour* grabbed = info->behaviour.get();
  // The room camera's drag may carry on into a stroke; the rooms tag that camera "MainCamera".
  const engine::GameObject* holder = grabbed ? grabbed->gameObject() : nullptr;
  // Drawing is allowed when the finger holds nothing, the camera or this board, so dragging
  // another object across the board leaves no chalk.
  bool mayDraw = !holder || holder->CompareTag("MainCamera") || holder->CompareTag("Main Camera") || grabbed == board;
  if (!mayDraw) return;
  if (needCreator) {
    Created(p);
    needCreator = false;
  }
  engine::LineRenderer* lr = curLine.get();
  if (!lr) return;
  // Created leaves `pointindex` at 0 with two points in place. The first move overwrites point 1,
  // so the count stays 2; the second sets index 2 and grows the count to 3.
  pointindex += 1;
  if (pointindex > 1) lr->SetPositionCount(pointindex + 1);
  engine::Vector3 local = board->transform()->InverseTransformPoint(p);
  // Must be the same depth as in Created, or the line would slant away from its first point.
  local.z = 12;
  lr->SetPosition(pointindex, local);
}

void DrawLine::FingerDraw::Created(engine::Vector3 touchPos) {
  Component::BaseComponent* board = cpt.get();
  if (!board) return;
  engine::GameObject* go = nullptr;
  if (auto tmpl = DrawLine::line.lock()) {
    go = engine::Instantiate(tmpl.get(), board->transform(), false);
  } else {
    // The template has not arrived (or is missing): a bare line keeps the stroke visible.
    go = engine::GameObject::Create("line");
    go->AddComponent<engine::LineRenderer>();
    go->transform()->SetParent(board->transform(), false);
  }
  if (!go) return;
  engine::Vector3 local = board->transform()->InverseTransformPoint(touchPos);
  local.z = 12;
  // The material may be null here, in which case StartStroke leaves the renderer's own in place.
  curLine = engine::Ref<engine::LineRenderer>(
      DrawLine::StartStroke(go, lineWidth, DrawLine::material.lock(), color, DrawLine::order, local));
  DrawLine::order += 1;
  // Restarts the numbering for the new line; otherwise OnTouchMove would go on from the previous
  // line's index.
  pointindex = 0;
  lines.emplace_back(go);
}

void DrawLine::FingerDraw::OnTouchUp(VTouchInfo* info) {
  if (!info || info->fingerId != fingerId) return;
  // Done even for an inactive finger, so the next stroke can't join on to this one.
  needCreator = true;
  info->cantMovingCam = false;
  if (sound) {
    Component::ObjectServices::Get().StopSound(sound);
    sound.reset();
  }
}

void DrawLine::FingerDraw::OnDestroy() {
  if (auto* tm = m_touches.get()) {
    tm->onTouchDown->RemoveListener(NuboAction<VTouchInfo*>(this, "FingerDraw.TouchDown", [](VTouchInfo*) {}));
    tm->onTouchMove->RemoveListener(NuboAction<VTouchInfo*>(this, "FingerDraw.OnTouchMove", [](VTouchInfo*) {}));
    tm->onTouchUp->RemoveListener(NuboAction<VTouchInfo*>(this, "FingerDraw.OnTouchUp", [](VTouchInfo*) {}));
  }
  m_touches = {};
  // Covers a board that goes away while the finger is still down, when no touch-up will reach this
  // object to stop the loop.
  if (sound) {
    Component::ObjectServices::Get().StopSound(sound);
    sound.reset();
  }
}

// ---- the board's drawer ---------------------------------------------------------------------------

DrawLine::DrawLine(Component::BaseComponent* board, engine::Bounds bounds) : cpt(board) {
  auto& rooms = Seam::RoomServices::Get();
  auto life = LifeToken();
  // The prefab may arrive after the drawer has gone. The token is checked before `disposedValue`,
  // which is a member and readable only while the object lives.
  rooms.LoadPrefab(LinePath, [this, life](std::shared_ptr<engine::GameObject> go) {
    if (life.expired() || disposedValue) return;
    if (go) {
      m_line = go;
      DrawLine::line = go;
    }
    NuboConsole::Log(std::string("line ") + (go ? go->name() : "null"));
  });
  // Reuses the material while another drawer still holds it, and loads it only when the shared
  // weak pointer has expired.
  m_material = material.lock();
  if (!m_material) {
    m_material = engine::Resources::Load<engine::Material>(MaterialPath);
    material = m_material;
  }
  NuboConsole::Log(std::string("caizhi ") + (m_material ? m_material->name() : "null"));

  // The fingers must exist before the saved settings are read, because the setters below work by
  // looping over them.
  for (int id = 0; id < 10; ++id) fingers.push_back(std::make_unique<FingerDraw>(board, bounds, id));

  if (board) {
    const auto& j = board->jObject;
    std::string dc = Model::RecordJson::ReadString(j, "dc");
    // The saved text has no #, as ToRGBA writes none, so it is put back for the parser.
    if (!ToolsByTovik::MyTools::IsNull(dc)) SetColor(ToolsByTovik::MyTools::TryParseHtmlString("#" + dc));
    if (j.contains("width") && !j["width"].is_null()) SetWidth(Model::RecordJson::ReadFloat(j, "width", 0.1f));
    // Fingers start out active, so a board with no saved state is switched off here explicitly.
    bool on = Model::RecordJson::ReadBool(j, "active", false);
    active = on;
    SetActive(on);
  }

  if (auto* tm = Manager::TouchManager::Instance()) {
    m_touches = engine::Ref<Manager::TouchManager>(tm);
    tm->onTouchDown->AddListener(NuboAction<VTouchInfo*>(this, "DrawLine.RandomColor", [this](VTouchInfo* i) { RandomColor(i); }));
  }
}

DrawLine::~DrawLine() { Dispose(); }

void DrawLine::SetChoice(const std::string& value) {
  _choice = value;
  for (auto& f : fingers) f->choice = value;
}

// Affects lines started from now on; those already drawn keep the colour StartStroke gave them.
void DrawLine::SetColor(engine::Color c) {
  for (auto& f : fingers) f->color = c;
  if (auto* board = cpt.get()) board->jObject["dc"] = ToRGBA(c);
}

void DrawLine::SetWidth(float width) {
  for (auto& f : fingers) f->lineWidth = width;
  if (auto* board = cpt.get()) board->jObject["width"] = Model::RecordJson::Float(width);
}

void DrawLine::SetActive(bool val) {
  for (auto& f : fingers) f->SetActive(val);
  active = val;
  if (auto* board = cpt.get()) board->jObject["active"] = val;
}

void DrawLine::RandomColor(VTouchInfo*) {
  if (!enableRandom) return;
  // The 7 is the length of `HTML_COLORS` and must change with it. Going through SetColor also
  // saves the random colour in the board's JSON.
  SetColor(ToolsByTovik::MyTools::TryParseHtmlString(HTML_COLORS[engine::Random::Range(0, 7)]));
}

void DrawLine::OnDestroy() {
  for (auto& f : fingers) f->Dispose();
  Seam::RoomServices::Get().Release(LinePath);
  Seam::RoomServices::Get().Release(MaterialPath);
  if (auto* tm = m_touches.get())
    tm->onTouchDown->RemoveListener(NuboAction<VTouchInfo*>(this, "DrawLine.RandomColor", [](VTouchInfo*) {}));
  m_touches = {};
  order = 0;
  SetChoice({});
  // The statics are weak, so the template and the material expire once the last drawer has let go
  // of them.
  m_line.reset();
  m_material.reset();
}

}  // namespace Rindle::Other
