/*
 * Drives drawing code with finger strokes played through whole engine frames. Touch fills the
 * touches vector, runs one frame, in which the touch manager reads it through the installed
 * source, and empties it again; Stroke chains such frames. A board made by Board is registered
 * with the room before its first frame, Choose sends it a tool through the global events, and
 * Lines reads back what was drawn. The touch source captures the fixture, so TearDown removes it
 * before the base fixture is taken down.
 */
#pragma once
// Boards in a shown room: the touch manager fed by the test, a main camera of 108 pixels a unit
// centred on the origin, the game playing, and sounds recorded.
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Component/ArtClassRoom/BlackboardComponent.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Other/FingerDraw.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/objects/ObjectsFixture.h"

namespace drawing_test {

using namespace objects_test;
using Rindle::Component::BlackboardComponent;
using Rindle::Core::BaseEvent;
using Rindle::Core::GlobalEventSystem;
using Rindle::Other::DrawLine;

class RecordingSounds : public RecordingServices {
 public:
  // The name is stored in call order and no sound handle is given back, so calling code has to
  // manage with a null item.
  std::shared_ptr<Rindle::Manager::SoundItem> PlaySoundItem(const std::string& name) override {
    items.push_back(name);
    return nullptr;
  }
  std::vector<std::string> items;
};

class BoardTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    sounds = std::make_shared<RecordingSounds>();
    // This object takes the place of the services made by the base SetUp, so it needs the room
    // again. The member and the installed services must be the same object, or a camera set
    // through one would be missing from the other.
    sounds->room = room.get();
    sounds->rooms = {room.get()};
    services = sounds;
    Rindle::Component::ObjectServices::Install(sounds);
    m_wasPlaying = engine::Application::isPlaying();
    engine::Application::SetPlaying(true);
    engine::InputSystem::Reset();
    engine::InputSystem::RegisterPhase();
    ToolsByTovik::MyTools::SetPointerOverUIQuery([](engine::Vector2) { return std::optional<bool>(false); });
    Rindle::Manager::TouchManager::SetTouchSource([this] { return touches; });
    services->main = MakeCamera("Main Camera", 0, 0, true);
    // The order is static and outlives a test; starting from 0 lets tests expect exact sorting
    // orders.
    DrawLine::order = 0;
  }
  void TearDown() override {
    Rindle::Manager::TouchManager::SetTouchSource(nullptr);
    ToolsByTovik::MyTools::SetPointerOverUIQuery(nullptr);
    engine::Application::SetPlaying(m_wasPlaying);
    ObjectsTest::TearDown();
    DrawLine::order = 0;
  }
  static std::shared_ptr<engine::Sprite> Picture(int w, int h, engine::Color32 c) {
    return engine::Sprite::Create(engine::Texture2D::Solid(w, h, c), {0, 0, float(w), float(h)}, {0.5f, 0.5f});
  }
  // A board 3.2 x 2.2 units whose surface (authored on "DrawArea") has the same size.
  BlackboardComponent* Board(const std::string& id, engine::Vector3 at, bool chalk,
                             Rindle::Model::JObject j = Rindle::Model::JObject::object()) {
    auto* go = engine::GameObject::Create(id);
    go->transform()->SetPosition(at);
    go->AddComponent<engine::BoxCollider>()->SetSize({3.2f, 2.2f, 0.1f});
    go->AddComponent<engine::SpriteRenderer>()->SetSprite(Picture(320, 220, {40, 90, 60, 255}));
    auto* area = engine::GameObject::Create("DrawArea", go->transform());
    area->AddComponent<engine::SpriteRenderer>()->SetSprite(Picture(320, 220, {40, 90, 60, 255}));
    auto* b = go->AddComponent<BlackboardComponent>();
    // Identity, stored settings and the chalk flag are in place before the frame below runs, so
    // whatever the board does in that frame already sees them.
    b->data->instanceId = id;
    b->data->name = id;
    b->jObject = std::move(j);
    b->drawline = chalk;
    room->allComponets.Set(id, engine::Ref<BaseComponent>(b));
    room->containers.emplace_back(b);
    Run(1);
    return b;
  }
  // World (1, 0.5) becomes screen (1068, 594).
  void Touch(engine::TouchPhase phase, engine::Vector2 world, int finger = 0) {
    engine::Touch t;
    t.fingerId = finger;
    t.phase = phase;
    t.position = {960 + world.x * 108, 540 + world.y * 108};
    touches = {t};
    engine::FrameLoop::RunFrame();
    touches.clear();
  }
  // Needs at least one point. The last point is sent twice, as a move and as the release, so three
  // points take four frames.
  void Stroke(std::vector<engine::Vector2> points) {
    Touch(engine::TouchPhase::Began, points.front());
    for (size_t i = 1; i < points.size(); ++i) Touch(engine::TouchPhase::Moved, points[i]);
    Touch(engine::TouchPhase::Ended, points.back());
  }
  static std::vector<engine::LineRenderer*> Lines(BaseComponent* board) {
    std::vector<engine::LineRenderer*> out;
    for (auto* lr : board->GetComponentsInChildren<engine::LineRenderer>(true))
      if (!lr->gameObject()->isDestroying()) out.push_back(lr);
    return out;
  }
  static void Choose(BaseComponent* tool, std::optional<engine::Color> colour, float width) {
    BaseEvent pick(BlackboardComponent::ChoiceColorEvent, tool);
    // Without a colour the sender stays empty, which is how a colourless tool announces itself.
    if (colour) pick.sender = *colour;
    GlobalEventSystem::Invoke(pick);
    GlobalEventSystem::Invoke(BaseEvent(BlackboardComponent::WidthEvent, width));
  }
  std::shared_ptr<RecordingSounds> sounds;
  std::vector<engine::Touch> touches;

 private:
  bool m_wasPlaying = false;
};

}  // namespace drawing_test
