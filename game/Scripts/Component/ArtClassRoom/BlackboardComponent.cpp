/*
 * Runs a board that is drawn on in one of two ways, chosen by drawline: chalk lines through a
 * DrawLine made in LoadAssets, or spray paint in a texture that Init sets up through BuildPainter.
 * Colour and width arrive as global events bound in Awake. A spray board also takes dropped colour
 * balls: CanComeIn tests them, and ComeIn paints a splash and sends the ball back. m_painterReady
 * links these parts; it is true only from a successful BuildPainter until disposal.
 */
#include "Scripts/Component/ArtClassRoom/BlackboardComponent.h"

#include <cmath>

#include "Scripts/Component/DragDrop.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Other/FingerDraw.h"
#include "Scripts/TestingScripts/Paint.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Component {

namespace {

engine::Color32 To32(engine::Color c) {
  // Clamped first, because casting a float outside the range of uint8_t is undefined. So 1.7 gives
  // 255, and 0.5 gives 127.5, which the default rounding mode takes to the even 128.
  auto ch = [](float v) { return static_cast<uint8_t>(std::nearbyint(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// A component whose object is already being destroyed counts as gone, even though its pointer is
// not null.
bool Alive(BaseComponent* c) { return c && !c->gameObject()->isDestroying(); }

}  // namespace

BlackboardComponent::BlackboardComponent() : paint(std::make_unique<Other::Paint>()) {}

BlackboardComponent::~BlackboardComponent() = default;

void BlackboardComponent::Awake() {
  BaseComponent::Awake();
  // Keeps the handlers bound once if Awake runs again. UnbindGlobal clears the same flag, so it
  // can be called from several places and acts once.
  if (m_bound) return;
  Core::GlobalEventSystem::Bind(ChoiceColorEvent, Core::EventObjectHandler(this, &BlackboardComponent::ChoiceColor));
  Core::GlobalEventSystem::Bind(WidthEvent, Core::EventObjectHandler(this, &BlackboardComponent::SetWidth));
  m_bound = true;
}

void BlackboardComponent::UnbindGlobal() {
  if (!m_bound) return;
  // The handlers are built again from the same object and methods as in Awake, so a binding added
  // there needs its counterpart here.
  Core::GlobalEventSystem::UnBind(ChoiceColorEvent, Core::EventObjectHandler(this, &BlackboardComponent::ChoiceColor));
  Core::GlobalEventSystem::UnBind(WidthEvent, Core::EventObjectHandler(this, &BlackboardComponent::SetWidth));
  m_bound = false;
}

void BlackboardComponent::GetData() {
  BaseComponent::GetData();
  drawingpath = Model::RecordJson::ReadString(jObject, "drawingpath");
  // The default is false, so a record without this key describes a spray board.
  drawline = Model::RecordJson::ReadBool(jObject, "dl", false);
  NuboConsole::Log("drawingpath " + drawingpath);
}

void BlackboardComponent::SaveData() {
  BaseComponent::SaveData();
  jObject["drawingpath"] = drawingpath;
  jObject["dl"] = drawline;
}

void BlackboardComponent::Init() {
  engine::Transform* area = transform()->Find("DrawArea");
  // A template without this child gets one, so the steps below can rely on area.
  if (!area) area = engine::GameObject::Create("DrawArea", transform())->transform();
  // Boards with this text in their record name have their drawing area 2.15 units higher than the
  // others.
  bool white = data && data->name.find("白色面板") != std::string::npos;
  area->SetLocalPosition(white ? engine::Vector3{0, 2.15f, 0} : engine::Vector3{0, 0, 0});
  auto* sr = area->gameObject()->GetComponent<engine::SpriteRenderer>();
  if (!sr) sr = area->gameObject()->AddComponent<engine::SpriteRenderer>();
  drawArea = engine::Ref<engine::SpriteRenderer>(sr);
  sr->SetSortingOrder(-1);
  std::shared_ptr<engine::Sprite> surface;
  if (!ToolsByTovik::MyTools::IsNull(drawingpath)) surface = engine::Resources::Load<engine::Sprite>(drawingpath);
  if (!surface) {
    // A surface authored on the template's "DrawArea" stays when the record names none.
    surface = sr->sprite();
    if (!surface)
      engine::Log::Warning("Blackboard " + (data ? data->name : std::string()) + ": no surface sprite at \"" +
                           drawingpath + "\"");
  }
  // Mask and renderer get the same sprite, so the masked shape matches the visible surface. It may
  // be null at this point, which BuildPainter and DrawBounds both check for.
  if (auto* mask = GetComponent<engine::SpriteMask>()) mask->SetSprite(surface);
  sr->SetSprite(surface);

  BaseComponent::Init();
  AddEvent();

  // A chalk board gets its drawer in LoadAssets instead, and outside play no paint texture is
  // built.
  if (drawline || !engine::Application::isPlaying()) return;
  BuildPainter();
}

void BlackboardComponent::BuildPainter() {
  engine::SpriteRenderer* sr = drawArea.get();
  const engine::Sprite* surface = sr ? sr->sprite().get() : nullptr;
  if (!surface || !surface->texture()) {
    // The surface's texture sets the painter's size; without one there is nothing to paint on.
    engine::Log::Error("Blackboard " + (data ? data->name : std::string()) + ": spray board without a surface sprite");
    return;
  }
  // The buffer is the surface's size divided by SCALE, and the "paint" object is scaled by SCALE
  // to make up for it. At a SCALE of 2, a width of 1025 would give 512, with the fraction cut off.
  paint->texWidth = static_cast<int>(static_cast<float>(surface->texture()->width()) / SCALE);
  paint->texHeight = static_cast<int>(static_cast<float>(surface->texture()->height()) / SCALE);
  engine::Bounds b = sr->bounds();
  paint->paintArae = Halvo::MyRect(b.min().x, b.min().y, b.size().x, b.size().y);
  // Kept off while brush and buffer are set up, and switched on just before the sprite is created.
  paint->enabled = false;
  auto brush = std::make_shared<Other::BrushSettings>();
  brush->Type = Other::BrushTypeEnum::Spray;
  brush->ConstantDraw = true;
  brush->ConnectDrawnBrushes = false;
  brush->UseAdditiveColors = true;
  brush->Area = Halvo::MyRect(0, 0, 1, 1);
  brush->Diameter = 64;
  auto size = std::make_shared<Other::BrushSettings::BrushSizeSetting>();
  size->SizeMod = 2;
  size->Alpha = 0.35f;
  size->SprayThickness = 0;
  brush->Sizes = {size};
  paint->brushes = {brush};
  paint->Init();

  engine::GameObject* go = engine::GameObject::Create("paint", transform());
  go->transform()->SetLocalScale({SCALE, SCALE, SCALE});
  go->transform()->SetLocalPosition(sr->transform()->localPosition());
  auto* psr = go->AddComponent<engine::SpriteRenderer>();
  paintSr = engine::Ref<engine::SpriteRenderer>(psr);
  paint->enabled = true;
  psr->SetSprite(paint->CreateSprite());
  // Set last, so the early return above leaves Update idle and makes CanComeIn refuse balls.
  m_painterReady = true;
}

// Tries the drawing area first, then the board's own renderer, and ends with a box of no size at
// the board's position, so callers need no null check.
engine::Bounds BlackboardComponent::DrawBounds() {
  if (auto* sr = drawArea.get(); sr && sr->sprite()) return sr->bounds();
  // A surface that failed to load leaves the board's own picture as the place to draw on.
  if (auto* r = Renderer()) return r->bounds();
  return engine::Bounds(transform()->position(), {0, 0, 0});
}

void BlackboardComponent::LoadAssets() {
  BaseComponent::LoadAssets();
  if (!engine::Application::isPlaying()) return;
  NuboConsole::Log(std::string(drawline ? "chalk-line" : "spray-paint") + " bid" + std::to_string(BuildOrder()));
  // Init should have run by now, as DrawBounds uses the sprite it puts on the drawing area. An
  // existing drawer is kept when assets are loaded again.
  if (drawline && !draw) draw = std::make_unique<Other::DrawLine>(this, DrawBounds());
}

void BlackboardComponent::UnLoadAssets() { BaseComponent::UnLoadAssets(); }

void BlackboardComponent::AddEvent() { BaseComponent::AddEvent(); }

void BlackboardComponent::RemoveEvent() {
  BaseComponent::RemoveEvent();
  if (engine::Application::isPlaying()) UnbindGlobal();
}

void BlackboardComponent::Update() {
  // Stops by itself after Dispose or OnDestroy, since both clear m_painterReady.
  if (m_painterReady && paint && paint->enabled) paint->UpdateTexture();
}

void BlackboardComponent::Dispose(bool des) {
  // The pointers are kept after this, so OnDestroy may call Dispose on the same drawer and painter
  // again; both must allow for that.
  if (draw) draw->Dispose();
  if (paint) paint->Dispose();
  m_painterReady = false;
  // The bindings refer to this object, so they go before the base class disposes of it.
  UnbindGlobal();
  BaseComponent::Dispose(des);
}

void BlackboardComponent::OnDestroy() {
  // A room left without a dispose still lets go of the global events and the touch manager.
  if (draw) draw->Dispose();
  if (paint) paint->Dispose();
  m_painterReady = false;
  UnbindGlobal();
  BaseComponent::OnDestroy();
}

// ---- global events ----------------------------------------------------------------------------

void BlackboardComponent::ChoiceColor(Core::BaseEvent& evt) {
  // The pointer form of any_cast gives null for another type instead of throwing, so a sender that
  // is no colour is a normal case here.
  const auto* colour = std::any_cast<engine::Color>(&evt.sender);
  if (!drawline) {
    // A spray board ignores an event without a colour and keeps the last one; a chalk board below
    // takes it as a switch to random colours.
    if (colour && paint) paint->paintColor = To32(*colour);
    return;
  }
  NuboConsole::Log(std::string("ChoiceColor sender ") + (colour ? "#" + Other::DrawLine::ToRGBA(*colour) : "none"));
  if (!draw) return;
  if (colour) {
    draw->SetColor(*colour);
    draw->enableRandom = false;
  } else {
    draw->enableRandom = true;
  }
  BaseComponent* tool = nullptr;
  // The tool is optional. Without one, or without its record, the choice is set to an empty name.
  if (auto* p = evt.ParameterAs<BaseComponent*>()) tool = *p;
  draw->SetChoice(tool && tool->data ? tool->data->name : std::string());
}

void BlackboardComponent::SetWidth(Core::BaseEvent& evt) {
  if (!drawline || !draw) return;
  float width = 0;
  // std::any matches the exact type only, so a width sent as a double needs its own test. With
  // neither type the old width stays.
  if (auto* f = evt.ParameterAs<float>()) {
    width = *f;
  } else if (auto* d = evt.ParameterAs<double>()) {
    width = static_cast<float>(*d);
  } else {
    engine::Log::Warning(std::string(WidthEvent) + ": no width in the event");
    return;
  }
  draw->SetWidth(width);
  // Choosing a width also switches the drawer on.
  draw->SetActive(true);
}

// ---- drop target --------------------------------------------------------------------------------

Container::ItemTable& BlackboardComponent::Items() {
  // The drop search never asks; a caller that does gets an empty table and a log line rather
  // than a failure that would end the game.
  engine::Log::Error("BlackboardComponent.Items is not supported");
  static Container::ItemTable none;
  // Emptied on each call, so entries one caller put in do not reach the next.
  none = {};
  return none;
}

void BlackboardComponent::SetItems(Container::ItemTable) { engine::Log::Error("BlackboardComponent.Items is not supported"); }

bool BlackboardComponent::IsActive() { return gameObject()->activeInHierarchy(); }

// Measures the board's own picture, not the drawing area that DrawBounds and Contains use, so a
// ball can be accepted on the frame around the surface.
engine::Bounds BlackboardComponent::GetRange() {
  if (auto* r = Renderer()) return r->bounds();
  return engine::Bounds(transform()->position(), {0, 0, 0});
}

bool BlackboardComponent::CanComeIn(BaseComponent* componet) {
  if (!componet || !componet->data) return false;
  // ComeIn adds the board to this list, so a ball that has splashed here is refused until its list
  // is cleared.
  for (auto& c : componet->lastContainers)
    if (c.get() == this) return false;
  engine::Bounds range = GetRange();
  engine::Vector3 p = componet->GetPlacePoint();
  // Takes the depth of the range, so that only x and y decide whether the point lies inside.
  p.z = range.center.z;
  if (!range.Contains(p)) return false;
  // Only a spray board with its painter can take a splash; a chalk board has no buffer.
  if (drawline || !m_painterReady) return false;
  return componet->data->name.find("美术室颜色球") != std::string::npos;
}

void BlackboardComponent::ComeIn(BaseComponent* componet) {
  if (!Alive(componet)) return;
  componet->lastContainers.emplace_back(this);
  // Sprite 0 is not a splash shape, so at least two sprites are needed. Without them the ball is
  // only sorted back, with no sound or paint.
  if (sprites.size() < 2 || !m_painterReady) {
    componet->Sorting();
    return;
  }
  auto& services = ObjectServices::Get();
  services.PlaySound("3扔水球");
  NuboConsole::Log(componet->data->name);
  // The entries are stored without '#', and the list must not be empty because the drawn index is
  // used unchecked.
  engine::Color colour = ToolsByTovik::MyTools::TryParseHtmlString("#" + htmlColors[static_cast<size_t>(
                                                               engine::Random::Range(0, static_cast<int>(htmlColors.size())))]);
  // Read before the Sorting call below, which can move the ball away from where it was dropped.
  engine::Vector3 local = transform()->InverseTransformPoint(componet->transform()->position());
  // Splash shapes are sprites 1..4; a board with fewer picks among those it has.
  const int last = std::min<int>(4, static_cast<int>(sprites.size()) - 1);
  // The upper bound is exclusive: three sprites make last 2 and the draw 1 or 2, while ten sprites
  // make last 4 and the draw 1 to 4.
  const auto& shape = sprites[static_cast<size_t>(engine::Random::Range(1, last + 1))];
  if (shape && drawArea) paint->DrawShape(*shape, {local.x, local.y}, drawArea->bounds(), To32(colour));

  // The callback can run later, when the ball may be gone, so it holds a reference it can check
  // instead of the bare pointer.
  engine::Ref<BaseComponent> ball(componet);
  // Hidden before it is sorted, so the ball is not seen travelling back; show brings it out again
  // at its new place.
  componet->gameObject()->SetActive(false);
  componet->Sorting();
  auto show = [ball] {
    BaseComponent* b = ball.get();
    // A tween can report both its completion and its kill. The second call finds the ball active
    // and stops, so the effect appears once.
    if (!b || b->gameObject()->activeSelf()) return;
    b->gameObject()->SetActive(true);
    ObjectServices::Get().ShowEffect("东西销毁生成特效", b->transform()->position());
  };
  if (componet->_moveTween && componet->_moveTween.IsActive()) {
    // A placing tween that is killed instead of completing must not leave the ball hidden.
    componet->_moveTween.OnComplete(show).OnKill(show);
  } else {
    // Sorting left no running tween to wait for, so the ball is shown at once; otherwise it would
    // stay hidden.
    show();
  }
}

// Tilts the given component by 30 degrees while its position is over the drawing area and turns it
// upright again elsewhere. Nothing is added to the board or returned.
void BlackboardComponent::Contains(BaseComponent* component) {
  if (!component || !drawArea) return;
  engine::Bounds b = drawArea->bounds();
  engine::Vector3 p = component->transform()->position();
  p.z = b.center.z;
  float angle = b.Contains(p) ? 30.0f : 0.0f;
  component->SetRotateTween(engine::DORotate(component->transform(), {0, 0, angle}, 0.2f));
}

}  // namespace Rindle::Component
