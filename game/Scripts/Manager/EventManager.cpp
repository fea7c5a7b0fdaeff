/*
 * Sets up the interactive objects of seven rooms. Init binds each room's event to one method; when
 * that event arrives, the method hooks up the canvas and Back button, then walks the room's
 * components and picks them out by data name or kind, giving each match its props and touch
 * listeners. State for one visit sits in shared pointers captured by those listeners, so it
 * outlives the room method and goes with the objects. What must survive to a later visit is
 * written to the object's jObject or data instead. DeleteEvent takes a room's binding away again.
 */
#include "Scripts/Manager/EventManager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/ButtonComponent.h"
#include "Scripts/Component/Container/CommonContainer.h"
#include "Scripts/Component/Container/ContainerComponent.h"
#include "Scripts/Component/Container/DrinksMachineComponent.h"
#include "Scripts/Component/Container/PointContainer.h"
#include "Scripts/Component/Container/SoilContainer.h"
#include "Scripts/Component/LightComponent.h"
#include "Scripts/Component/MusicINSTComponent.h"
#include "Scripts/Core/EventObjectHandler.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/AdsManager.h"
#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Manager/UIContrl.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/Model/Unit/RoomUnits.h"
#include "Scripts/Other/Alarm.h"
#include "Scripts/Other/ArtClassStain.h"
#include "Scripts/Other/ArtStarEffct.h"
#include "Scripts/Other/Beaker.h"
#include "Scripts/Other/Broom.h"
#include "Scripts/Other/BrushPot.h"
#include "Scripts/Other/Cabinet.h"
#include "Scripts/Other/ClassCurtain.h"
#include "Scripts/Other/CupFactory.h"
#include "Scripts/Other/CleanUpStain.h"
#include "Scripts/Other/DBAnimation.h"
#include "Scripts/Other/EffectFollow.h"
#include "Scripts/Other/FireExtinguisher.h"
#include "Scripts/Other/Lantern.h"
#include "Scripts/Other/Microwaver.h"
#include "Scripts/Other/PictureFrame.h"
#include "Scripts/Other/Printer.h"
#include "Scripts/Other/Prop.h"
#include "Scripts/Other/ScreenAnim.h"
#include "Scripts/Other/ScreenAnimPrint.h"
#include "Scripts/Other/SprinklerHead.h"
#include "Scripts/Other/Tellurian.h"
#include "Scripts/Other/TestTube.h"
#include "Scripts/Other/Toggle.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/TraceWriter.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/UI.h"

namespace Rindle::Manager {

namespace {

using Component::BaseComponent;
using Component::ButtonComponent;
using Component::Container::CommonContainer;
using Component::Container::ContainerComponent;
using Model::ComponentType;
using ToolsByTovik::MyTools;
using Touch = VTouchInfo*;

using RoomMethod = void (EventManager::*)(Core::BaseEvent&);

// Init and DeleteEvent both build their handler from the same row, so the handler passed to UnBind
// matches the one passed to Bind. Binding a room by hand elsewhere would leave DeleteEvent unaware
// of it.
struct Binding {
  const char* room;
  RoomMethod method;
};

// Each name does two jobs: it is the event name that gets bound, and, through evt.eventName, the
// key with which Walk looks up the scene model. The two must stay equal or the walk finds no room
// and returns. The size is spelled out, so a new row needs the count raised with it; a count
// larger than the rows would leave null names at the end.
constexpr std::array<Binding, 7> kRooms{{
    {"PlayGround", &EventManager::PlayGround},
    {"Restaurant", &EventManager::Restaurant},
    {"ArtClassRoom", &EventManager::ArtClassRoom},
    {"MusicRoom", &EventManager::MusicRoom},
    {"ClassRoom", &EventManager::ClassRoom},
    {"Laboratory", &EventManager::Laboratory},
    {"OfficeRoom", &EventManager::OfficeRoom},
}};

// One listener serves every visit: each new Back button gets the same behaviour.
const std::function<void()>& BackListener() {
  // The scene change is handed to ShowAd as a continuation, so going back to the map waits until
  // the ad function calls it. The loading manager is looked up at that moment and not captured,
  // because it need not be the one that existed when the button was bound.
  static const std::function<void()> listener = [] {
    EventManager::ShowAd()([] {
      if (LoadingManager* loading = LoadingManager::Instance()) loading->LoadingScene("Map", false);
    });
  };
  return listener;
}

// Every global event the set-ups raise goes on the black-box trace too.
void Raise(Core::BaseEvent& evt) {
  // Written before the dispatch, so the trace holds the event even when a listener throws.
  engine::TraceWriter::Write("event", {{"name", evt.eventName}});
  Core::GlobalEventSystem::Invoke(evt);
}
// Lets callers pass a temporary. Inside, evt has a name and is therefore an lvalue, so this calls
// the overload above and does not recurse.
void Raise(Core::BaseEvent&& evt) { Raise(evt); }

// ---- the walk -------------------------------------------------------------------------------

// Every room method visits the room's objects once, in the order they were created, and tries
// each of its tests on each object. One object's failure is logged and never stops the others.
template <class Tests> void Walk(const Core::BaseEvent& evt, Tests&& tests) {
  SceneModelManager* models = SceneModelManager::Active();
  Model::SceneModel* room = models ? models->GetSceneModel(evt.eventName) : nullptr;
  if (!room) return;
  // The references are copied out first because the tests create props and attach behaviour while
  // the loop runs; a change to allComponets would otherwise disturb the iteration. An object that
  // has gone by the time its turn comes yields null and is skipped.
  std::vector<engine::Ref<BaseComponent>> objects;
  for (auto& [id, ref] : room->allComponets) objects.push_back(ref);
  for (auto& ref : objects) {
    BaseComponent* c = ref.get();
    // Is, Contains and KindIs read c->data without a check, so this line is what makes them usable
    // in the tests.
    if (!c || !c->data) continue;
    try {
      tests(c);
    } catch (const std::exception& e) {
      // The tests that ran before the exception keep their effect on this object, while those
      // after it are skipped for this object alone. Put a test that may throw after the ones that
      // must not be lost.
      engine::Log::Error(evt.eventName + ": the set-up of " + c->data->instanceId + " stopped: " + e.what());
    }
  }
}

bool Is(const BaseComponent* c, std::string_view name) { return c->data->name == name; }
// Matches anywhere in the name, so a short text catches longer names too. The piano bench "音乐室钢琴椅"
// contains "音乐室钢琴", which is why the piano itself is found with Is. Check for such overlaps before
// changing one into the other.
bool Contains(const BaseComponent* c, std::string_view text) { return c->data->name.find(text) != std::string::npos; }
bool KindIs(const BaseComponent* c, ComponentType kind) { return c->data->componetType == kind; }

// A listener acting for the object: it goes with the object.
template <class Ev, class F> void On(Ev& event, BaseComponent* c, std::string method, F fn) {
  // The object is given to the listener as its owner. The callbacks still capture a Ref and test
  // it, since a plain pointer would say nothing about whether the object is alive at the time of
  // the call.
  event.AddListener(typename Ev::Listener(c, std::move(method), std::move(fn)));
}

engine::Transform* ChildAt(BaseComponent* c, int index) {
  engine::Transform* t = c->transform();
  return index >= 0 && index < t->childCount() ? t->GetChild(index) : nullptr;
}

engine::Transform* Child(BaseComponent* c, const char* name) { return c->transform()->Find(name); }

template <class T> T* ChildComponent(engine::Transform* t) { return t ? t->gameObject()->GetComponent<T>() : nullptr; }

void SetActive(engine::Transform* t, bool active) {
  if (t) t->gameObject()->SetActive(active);
}

SoundManager::Item Play(const std::string& sound) { return SoundManager::Instance()->Play(sound); }

// A looping sound; none when it could not play (then there is nothing to loop or to stop).
SoundManager::Item PlayLooped(const std::string& sound) {
  SoundManager::Item item = Play(sound);
  if (item) item->SetLoop(true);
  return item;
}

EffectManager::Info Effect(const std::string& effect, engine::Vector3 at) {
  return EffectManager::Instance()->ShowEffect(effect, at);
}

void SoundOnTouchUp(BaseComponent* c, std::string sound) {
  On(c->onTouchUp, c, "EventManager.SoundOnTouchUp", [sound](Touch) { Play(sound); });
}
void SoundOnTouchDown(BaseComponent* c, std::string sound) {
  On(c->onTouchDown, c, "EventManager.SoundOnTouchDown", [sound](Touch) { Play(sound); });
}

// The sprite of that number on the object's own renderer.
void ShowSprite(BaseComponent* c, int index) {
  // An index outside the sprites leaves the current picture alone. This matters for indexes that
  // come from saved data, such as the projector's, and for objects with a single sprite.
  if (index < 0 || index >= static_cast<int>(c->sprites.size())) return;
  if (auto* r = c->Renderer()) r->SetSprite(c->sprites[static_cast<size_t>(index)]);
}

// Once, when the loading panel hides (every object of the room has its pictures by then).
void WhenShown(BaseComponent* c, std::function<void()> fn) {
  // Without a loading manager the function is dropped, not run at once, so nothing that the object
  // depends on should be placed only here.
  LoadingManager* lm = LoadingManager::Instance();
  if (!lm) return;
  lm->hideViewEvent += LoadEvent<>::Listener(c, "EventManager.WhenShown", std::move(fn));
}

// Delayed announcement: 0.1 s after the set-up, the object is named on the global bus, so that
// an object elsewhere in the room learns which object plays a role.
void Announce(const char* eventName, BaseComponent* c) {
  // The name is kept as a bare pointer until the timer fires, so it must outlive the delay. Both
  // callers pass string literals, which do.
  engine::Ref<BaseComponent> ref(c);
  ToolsByTovik::Timer::Timer::Creator(0.1f, nullptr).SetCallBack([eventName, ref] {
    // A room left within the 0.1 s has nothing to announce.
    BaseComponent* object = ref.get();
    if (!object) return;
    Raise(Core::BaseEvent(eventName, object));
  });
}

// ---- the mini-game button -------------------------------------------------------------------

// The button asks the loading manager for the scene; the guarded form does so once per visit
// and loads the game's sound group first.
void MiniGame(BaseComponent* c, std::string scene, std::optional<std::string> soundGroup, bool guarded) {
  auto* button = dynamic_cast<ButtonComponent*>(c);
  if (!button) return;
  // The flag is shared so that copies of the listener agree on it. It is created with each set-up,
  // so a new visit starts with the button usable again, while in the guarded form a second click
  // during the same visit is ignored.
  auto click = std::make_shared<bool>(false);
  On(button->onClick, c, "EventManager.MiniGame", [click, scene, soundGroup, guarded] {
    if (guarded && *click) return;
    if (soundGroup) SoundManager::Instance()->Load(*soundGroup);
    if (LoadingManager* loading = LoadingManager::Instance()) loading->LoadingScene(scene, true);
    if (guarded) *click = true;
  });
}

// ---- blackboard tools -----------------------------------------------------------------------

constexpr const char* kChooseColour = "美术室黑板选择颜色";
// These strings are event names on the global bus, so the receiving side has to subscribe to
// exactly the same text.
constexpr const char* kLineWidth = "黑板涂色设置笔触宽度";
constexpr float kChalkWidth = 0.1f;
constexpr float kEraserWidth = 0.5f;

using Tools = std::vector<std::shared_ptr<Other::Toggle>>;

// The palette entry of the number that remains of the data name once `prefix` is taken out;
// none when what remains is not a decimal number or lies outside the palette.
std::optional<engine::Color> PaletteColour(const std::string& name, std::string_view prefix,
                                           const std::vector<std::string>& palette) {
  std::string rest = name;
  // Removes the prefix wherever it occurs. The test for an empty prefix is needed because find
  // would then succeed at position 0 each time, nothing would be erased and the loop would never
  // end. For example, "喷漆罐3" leaves "3", which picks the fourth entry of the art room's palette,
  // "3DA049".
  for (size_t at = rest.find(prefix); !prefix.empty() && at != std::string::npos; at = rest.find(prefix))
    rest.erase(at, prefix.size());
  const char* first = rest.data();
  const char* last = rest.data() + rest.size();
  // std::from_chars does not accept a leading plus sign, so it is stepped over by hand. A lone "+"
  // then leaves an empty range and is rejected as not a number.
  if (first != last && *first == '+') ++first;
  int number = 0;
  auto [end, error] = std::from_chars(first, last, number);
  // Comparing end with last refuses trailing text such as "3a", and the error code covers both
  // non-numbers and values too large for int. A tool whose name fails here is still set up; it
  // just has no colour to send.
  if (rest.empty() || error != std::errc() || end != last || number < 0 || number >= static_cast<int>(palette.size()))
    return std::nullopt;
  return MyTools::TryParseHtmlString(palette[static_cast<size_t>(number)]);
}

// Only the chosen tool bobs.
void Choose(const Tools& tools, const std::shared_ptr<Other::Toggle>& chosen) {
  // The comparison is by pointer, and each tool in the group is set again, so touching the tool
  // that is already chosen keeps it active.
  for (const auto& t : tools)
    if (t) t->SetIsActive(t == chosen);
}

void RaiseColour(BaseComponent* tool, std::optional<engine::Color> colour) {
  // With a colour, sender is overwritten by it. Without one, the event goes out as built from the
  // tool, so a listener must be ready for a sender that is not a colour.
  Core::BaseEvent evt(kChooseColour, tool);
  if (colour) evt.sender = *colour;
  Raise(evt);
}

void RaiseWidth(float width) { Raise(Core::BaseEvent(kLineWidth, width)); }

// A chalk (by its number in the room's palette) or an eraser (by its own colour): choosing it
// makes it the one tool that bobs and tells the blackboards its colour and line width.
void BlackboardTool(BaseComponent* c, const std::shared_ptr<Tools>& tools, std::optional<engine::Color> colour,
                    float width, bool onTouchDown) {
  auto toggle = Other::Prop::Make<Other::Toggle>(c);
  tools->push_back(toggle);
  std::weak_ptr<Tools> group = tools;
  std::weak_ptr<Other::Toggle> mine = toggle;
  // The group and the toggle are held weakly here; the strong hold on the group is the onDestory
  // listener below, whose body is empty on purpose. If either has gone, no toggle is switched, but
  // the colour and then the width are still raised.
  auto choose = [group, mine, colour, width, ref = engine::Ref<BaseComponent>(c)](Touch) {
    auto list = group.lock();
    auto self = mine.lock();
    if (list && self) Choose(*list, self);
    RaiseColour(ref.get(), colour);
    RaiseWidth(width);
  };
  // The classroom's chalks are the one case that passes true and act as soon as they are touched.
  // The erasers and the chalks of the other rooms act on release.
  if (onTouchDown) {
    On(c->onTouchDown, c, "EventManager.BlackboardTool", choose);
  } else {
    On(c->onTouchUp, c, "EventManager.BlackboardTool", choose);
  }
  // The group lives as long as any of its tools.
  On(c->onDestory, c, "EventManager.BlackboardToolGroup", [tools] {});
}

// ---- shared props of several rooms ------------------------------------------------------------

// A loudspeaker that announces while switched on: the sound waves and a looping sound.
void Loudspeaker(BaseComponent* c) {
  // The sound handle doubles as the on/off flag: while it is set the speaker counts as on. There
  // is no separate bool to keep in step, so whoever stops the sound must also reset the handle.
  struct State {
    SoundManager::Item sound;
    EffectManager::Info effect;
  };
  auto st = std::make_shared<State>();
  // Shared by the touch that switches the speaker off and by the destruction of the object.
  // Resetting both handles is what lets the next touch take the switching-on branch.
  auto off = [st] {
    EffectManager::Instance()->Close(st->effect);
    SoundManager::Instance()->Stop(st->sound);
    st->effect.reset();
    st->sound.reset();
  };
  On(c->onTouchUp, c, "EventManager.Loudspeaker", [st, off, ref = engine::Ref<BaseComponent>(c)](Touch) {
    BaseComponent* self = ref.get();
    if (!self) return;
    if (!st->sound) {
      // Waves shown after a sound that could not play are let go: the speaker counts as off.
      EffectManager::Instance()->Close(st->effect);
      st->effect = Effect("音箱声音的音波", self->Positon());
      st->sound = PlayLooped("播音喇叭");
    } else {
      off();
    }
  });
  On(c->onDestory, c, "EventManager.LoudspeakerOff", off);
}

// A potted plant drawn by an armature: a tap plays "dj" once, then "hd".
std::shared_ptr<Other::DBAnimation> PottedPlant(BaseComponent* c, const char* sound) {
  auto plant = Other::Prop::Make<Other::DBAnimation>(c);
  std::weak_ptr<Other::DBAnimation> weak = plant;
  // The sound may be null, as it is for the laboratory's plant, and must be tested before the call
  // because building a std::string from a null pointer is undefined. It is captured as a pointer,
  // so callers should pass a literal.
  On(c->onTouchUp, c, "EventManager.PottedPlant", [weak, sound](Touch) {
    if (auto p = weak.lock()) p->Play("dj", 1);
    if (sound) Play(sound);
  });
  // Reacts to the end of "dj" alone. Without that test, a completion reported for "hd" would start
  // "hd" over again.
  plant->onCompleted.AddListener(NuboAction<const engine::EventObject&>(
      c, "EventManager.PottedPlantDone", [weak](const engine::EventObject& e) {
        if (e.animationState.name != "dj") return;
        if (auto p = weak.lock()) p->Play("hd", -1);
      }));
  return plant;
}

// A drawer of the classroom or laboratory: what it holds is drawn only inside its mask.
void MaskedDrawerItems(CommonContainer* drawer) {
  On(drawer->onComeIn, drawer, "EventManager.DrawerIn", [](BaseComponent* item) {
    if (!item) return;
    engine::Vector3 p = item->LocalPosition();
    p.z = -1;
    item->SetLocalPosition(p);
    if (auto* r = item->Renderer()) r->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
  });
  // The mask setting belongs to the item's renderer and travels with the item, so it has to be
  // taken off on the way out. Otherwise the item would stay invisible wherever the drawer's mask
  // does not cover it.
  On(drawer->onComeOut, drawer, "EventManager.DrawerOut", [](BaseComponent* item) {
    if (!item) return;
    if (auto* r = item->Renderer()) r->SetMaskInteraction(engine::SpriteMaskInteraction::None);
  });
}

}  // namespace

std::function<void(std::function<void()>)>& EventManager::ShowAd() {
  // Returned by reference so that a caller can put another function in its place. The default is
  // filled in whenever the function is empty, so assigning an empty one brings the real ads back
  // at the next call. A replacement has to call its argument at some point, since the return to
  // the map happens in there.
  static std::function<void(std::function<void()>)> show;
  if (!show) show = [](std::function<void()> then) { AdsManager::Instance()->Show(std::move(then)); };
  return show;
}

void EventManager::Init() {
  Singleton<EventManager>::Init();
  for (const Binding& b : kRooms) Bind(b.room, Core::EventObjectHandler(this, b.method));
}

void EventManager::BindUIEvent() {
  // The canvas and the Back button are looked up independently. Without a Canvas the UI controller
  // is left as it was, without a button there is nothing to attach to, and in both cases the
  // room's set-up goes on. With no active scene model the controller gets an empty room name.
  if (engine::GameObject* canvasObject = engine::GameObject::Find("Canvas")) {
    if (auto* canvas = canvasObject->GetComponent<engine::Canvas>()) {
      Model::SceneModel* room = SceneModelManager::Active() ? SceneModelManager::Active()->ActiveSceneModel() : nullptr;
      GameManager::Instance()->SetUIContrl(std::make_shared<UIContrl>(canvas, room ? room->name : std::string()));
    }
  }
  engine::GameObject* back = engine::GameObject::Find("Canvas/Back");
  auto* button = back ? back->GetComponent<engine::UI::Button>() : nullptr;
  if (button) button->onClick.AddListener(BackListener());
}

// ---- PlayGround

void EventManager::PlayGround(Core::BaseEvent& evt) {
  BindUIEvent();
  Walk(evt, [](BaseComponent* c) {
    if (KindIs(c, ComponentType::Button) && Contains(c, "数字按键")) {
      Other::Prop::Make<Other::PictureFrame>(c, -1, std::nullopt);
      if (auto* b = dynamic_cast<ButtonComponent*>(c)) On(b->onClick, c, "EventManager.ScoreCard", [] { Play("8翻分数牌"); });
    }
    if (KindIs(c, ComponentType::Button) && Is(c, "小游戏按键")) MiniGame(c, "Basketball", "Game/Basketball", true);
    if (Is(c, "扫帚_a")) Other::Prop::Make<Other::Broom>(c);
  });
}

// ---- end of PlayGround

// ---- Restaurant

void EventManager::Restaurant(Core::BaseEvent& evt) {
  BindUIEvent();
  Walk(evt, [](BaseComponent* c) {
    if (KindIs(c, ComponentType::Button) && Contains(c, "餐厅正视窗帘")) {
      // Not saved with the object, so each visit starts from false and the first click moves the
      // curtain to y 3.1, the second back to 7.4.
      auto show = std::make_shared<bool>(false);
      if (auto* b = dynamic_cast<ButtonComponent*>(c))
        On(b->onClick, c, "EventManager.FrontCurtain", [show, ref = engine::Ref<BaseComponent>(c)] {
          BaseComponent* self = ref.get();
          if (!self) return;
          *show = !*show;
          self->SetMoveTween(engine::DOLocalMoveY(self->transform(), *show ? 3.1f : 7.4f, 0.6f));
          Play("6窗帘");
        });
    }
    if (KindIs(c, ComponentType::Button) && Contains(c, "餐厅侧视窗帘")) {
      // The weight follows the curtain: 0 while it is shown, -1 while it is not. It is reset here
      // because the flag below starts at true on each visit. Only the mask child slides, unlike
      // the front curtain, which moves as a whole; on the first click it goes to x -0.7 and the
      // weight becomes -1.
      c->data->clickWeight = 0;
      auto show = std::make_shared<bool>(true);
      engine::Ref<engine::Transform> mask(Child(c, "mask"));
      if (auto* b = dynamic_cast<ButtonComponent*>(c))
        On(b->onClick, c, "EventManager.SideCurtain", [show, mask, ref = engine::Ref<BaseComponent>(c)] {
          BaseComponent* self = ref.get();
          if (!self) return;
          *show = !*show;
          if (engine::Transform* m = mask.get()) self->SetMoveTween(engine::DOLocalMoveX(m, *show ? -3.7f : -0.7f, 0.6f));
          self->data->clickWeight = *show ? 0 : -1;
          Play("6窗帘");
        });
    }
    if (KindIs(c, ComponentType::Button) && Contains(c, "照片")) Other::Prop::Make<Other::PictureFrame>(c, -1, std::nullopt);
    if (KindIs(c, ComponentType::Button) && Is(c, "小游戏按键")) MiniGame(c, "Cooking", "Game/Cooking", true);
    if (Is(c, "扫帚_a")) Other::Prop::Make<Other::Broom>(c);
    if (Is(c, "白糖") || Is(c, "胡椒")) {
      auto follow = Other::Prop::Make<Other::EffectFollow>(c);
      // Sugar and pepper share one named effect and differ only in the tint given here. No colour
      // is set when AddEffect returns nothing.
      if (auto effect = follow->AddEffect("撒糖和盐", {0, 0.62f, 0}, -1))
        effect->SetColor(Is(c, "白糖") ? engine::Color(1, 1, 1, 1) : MyTools::TryParseHtmlString("844C4C"));
    }
    if (Is(c, "餐厅灯笼")) Other::Prop::Make<Other::Lantern>(c);
    if (Is(c, "自动贩卖机")) SoundOnTouchUp(c, "5自动贩卖机");
    if (Is(c, "")) {
      if (auto* ps = c->GetComponent<engine::ParticleSystem>()) ps->main().startColor = engine::Color(1, 1, 1, 1);
    }
  });
}

// ---- end of Restaurant

// ---- ArtClassRoom

void EventManager::ArtClassRoom(Core::BaseEvent& evt) {
  BindUIEvent();
  // The position in this list is the number in the can's name, so reordering the entries recolours
  // the cans. Six entries serve the numbers 0 to 5; a can with a higher number gets no colour.
  static const std::vector<std::string> palette = {"FF1D1D", "FF7BAB", "FF9136", "3DA049", "E23EFF", "F2F0F1"};
  auto sprayCans = std::make_shared<Tools>();
  Unit::ArtClassRoom* unit = Unit::NuboUnit::FindUnit<Unit::ArtClassRoom>();
  // A new list for each visit, kept in the member and shared with the local pointer. The walk adds
  // the brooms and mops to it, and the cleaning prop made at the end receives the same list.
  components_clean_up = std::make_shared<Components>();
  std::shared_ptr<Components> cleaners = components_clean_up;

  // A spray can or the black bucket: touching it makes it the one that bobs and gives the
  // blackboards its colour.
  auto colourSelector = [sprayCans](BaseComponent* c, std::optional<engine::Color> colour) {
    // Works like BlackboardTool with two differences: the toggle gets an offset of 0.5 upwards,
    // and no line width is raised, so the boards keep the width they have.
    auto toggle = Other::Prop::Make<Other::Toggle>(c);
    toggle->offset = {0, 0.5f, 0};
    sprayCans->push_back(toggle);
    std::weak_ptr<Tools> group = sprayCans;
    std::weak_ptr<Other::Toggle> mine = toggle;
    On(c->onTouchUp, c, "EventManager.ColourSelector", [group, mine, colour, ref = engine::Ref<BaseComponent>(c)](Touch) {
      auto list = group.lock();
      auto self = mine.lock();
      if (list && self) Choose(*list, self);
      RaiseColour(ref.get(), colour);
    });
    On(c->onDestory, c, "EventManager.ColourSelectorGroup", [sprayCans] {});
  };

  // An album switch slides its secret container open or shut; its state is kept in "state".
  auto albumSwitch = [unit](BaseComponent* c, bool first, float onX, float offX) {
    if (auto* r = c->Renderer()) r->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleOutsideMask);
    // Read from the object's saved data, so the container comes back as it was left. For the first
    // switch, a saved false turns to true on the next touch: the switch slides to x -8.1, the
    // container is set On, and true is saved for the following visit.
    auto state = std::make_shared<bool>(Other::Prop::Value<bool>(c->jObject, "state"));
    // The container is looked up in the unit at each call and not captured, because the walk may
    // reach the switch before it reaches the container and registers it. For the same reason the
    // first call waits for loadedCompleted.
    auto apply = [unit, first, state] {
      if (!unit) return;
      Component::Container::PointContainer* box = first ? unit->secretContainer1.get() : unit->secretContainer2.get();
      if (box) box->state = *state ? ContainerComponent::ContainerState::On : ContainerComponent::ContainerState::Off;
    };
    On(c->loadedCompleted, c, "EventManager.AlbumSwitchLoaded", apply);
    On(c->onTouchUp, c, "EventManager.AlbumSwitch", [state, apply, onX, offX, ref = engine::Ref<BaseComponent>(c)](Touch) {
      BaseComponent* self = ref.get();
      if (!self) return;
      *state = !*state;
      self->jObject["state"] = *state;
      engine::DOLocalMoveX(self->transform(), *state ? onX : offX, 0.3f);
      apply();
    });
  };

  Walk(evt, [&](BaseComponent* c) {
    if (KindIs(c, ComponentType::Button) && Is(c, "小游戏按键")) MiniGame(c, "ArtRoom", "Game/ArtRoom", true);
    if (Is(c, "美术室地球仪")) Other::Prop::Make<Other::Tellurian>(c);
    if (Is(c, "消防洒水器")) Other::Prop::Make<Other::SprinklerHead>(c);
    if (Contains(c, "喷漆罐")) colourSelector(c, PaletteColour(c->data->name, "喷漆罐", palette));
    if (Is(c, "颜料桶_黑")) colourSelector(c, MyTools::TryParseHtmlString("#2B2B2B"));
    if (Contains(c, "美术室涂色刷子")) Announce("刷子赋值到画板涂色类", c);
    if (Contains(c, "美术室蜥蜴食物")) Announce("美术室蜥蜴食物就绪", c);
    if (Contains(c, "美术室抽屉")) {
      engine::Ref<engine::Transform> drawer(Child(c, "drawer"));
      auto show = [drawer, ref = engine::Ref<BaseComponent>(c)] {
        BaseComponent* self = ref.get();
        if (!self) return;
        SetActive(drawer.get(), self->data->use);
        for (auto& item : self->children)
          if (BaseComponent* i = item.get()) i->gameObject()->SetActive(self->data->use);
      };
      // A drawer left shut keeps its contents hidden on the next visit too.
      WhenShown(c, show);
      On(c->onTouchUp, c, "EventManager.Drawer", [show, ref = engine::Ref<BaseComponent>(c)](Touch) {
        BaseComponent* self = ref.get();
        if (!self) return;
        // Must be flipped before show runs, since show copies this flag to the drawer picture and
        // to each child. The flag lives in the object's data and not in the closure, which is how
        // the next visit finds it.
        self->data->use = !self->data->use;
        show();
        Play(self->data->use ? "11-1拉出抽屉" : "11-2关上抽屉");
      });
    }
    if (Contains(c, "收音机")) {
      On(c->onTouchUp, c, "EventManager.Radio", [ref = engine::Ref<BaseComponent>(c)](Touch) {
        Play("主人房间收音机");
        if (BaseComponent* self = ref.get()) Effect("其他的乐器的特效", self->Positon());
      });
    }
    if (KindIs(c, ComponentType::Book) && c->parent() && Contains(c->parent(), "书架")) {
      On(c->loadedCompleted, c, "EventManager.ShelfBook", [ref = engine::Ref<BaseComponent>(c)] {
        BaseComponent* self = ref.get();
        // The second sprite is the picture for a book on a shelf; a book with fewer than two keeps
        // its own. FitBox is passed as the callback of SetSprite, so the collider is fitted to the
        // picture that was set. The parent is tested once, during the walk, so moving the book
        // later does not change this.
        if (!self || self->sprites.size() < 2) return;
        OtherExpand::SetSprite(self->Renderer(), self->sprites[1], [self] { self->FitBox(); });
      });
    }
    if (KindIs(c, ComponentType::Button) && Contains(c, "窗帘")) {
      c->data->clickWeight = 0;
      struct Curtain {
        bool showed = true;
        engine::Tween tweener;
        engine::Ref<engine::Transform> mask;
      };
      auto st = std::make_shared<Curtain>();
      st->mask = engine::Ref<engine::Transform>(Child(c, "mask"));
      if (auto* b = dynamic_cast<ButtonComponent*>(c))
        On(b->onClick, c, "EventManager.ArtCurtain", [st, ref = engine::Ref<BaseComponent>(c)] {
          BaseComponent* self = ref.get();
          if (!self) return;
          Play("1窗帘拉开关闭");
          // Worked out from the state before the click, because the flip comes on the next line.
          // On the first click showed is still true, so the weight becomes -1, showed turns false
          // and the mask heads for x 0.22.
          self->data->clickWeight = st->showed ? -1 : 0;
          st->showed = !st->showed;
          // A click within the half second of a running slide would otherwise leave two tweens
          // pulling the same mask to different places.
          if (st->tweener) st->tweener.Kill();
          st->tweener = engine::Tween();
          if (engine::Transform* m = st->mask.get()) st->tweener = engine::DOLocalMoveX(m, st->showed ? 3.36f : 0.22f, 0.5f);
        });
    }
    if (Contains(c, "美术室灯笼")) {
      auto stars = Other::Prop::Make<Other::ArtStarEffct>(c->transform());
      std::weak_ptr<Other::ArtStarEffct> weak = stars;
      On(c->onTouchUp, c, "EventManager.StarLantern", [weak](Touch) {
        if (auto s = weak.lock()) s->OnClick();
      });
    }
    if (Contains(c, "警报器")) Other::Prop::Make<Other::Alarm>(c, false);
    if (Is(c, "污渍")) Other::Prop::Make<Other::ArtClassStain>(c);
    if (Contains(c, "扫帚") || Contains(c, "拖把")) cleaners->Add(engine::Ref<BaseComponent>(c));
    if (Is(c, "相册机关1")) albumSwitch(c, true, -8.1f, -5.182f);
    if (Is(c, "相册机关2")) albumSwitch(c, false, 2.07f, 5.044f);
    // This is how the album switches reach the container. If the object is not a PointContainer
    // the cast gives null, and the switches then find nothing to open or shut.
    if (Is(c, "秘密容器1") && unit)
      unit->secretContainer1 = engine::Ref<Component::Container::PointContainer>(dynamic_cast<Component::Container::PointContainer*>(c));
    if (Is(c, "秘密容器2") && unit)
      unit->secretContainer2 = engine::Ref<Component::Container::PointContainer>(dynamic_cast<Component::Container::PointContainer*>(c));
  });
  // Made after the walk, so the shared list already holds the brooms and mops that were matched,
  // whatever their order in the room.
  Other::Prop::Make<Other::CleanUpStain>(cleaners);
}

// ---- end of ArtClassRoom

// ---- MusicRoom

namespace {

// The piano plays while the bench holds something (the instrument kind starts and stops it).
void PianoStart(Unit::MusicRoom* unit);
// Defined after the room method in a second unnamed namespace. Within one source file both blocks
// are the same namespace, so these declarations and the later definitions belong together.
void PianoStop(Unit::MusicRoom* unit);

}  // namespace

void EventManager::MusicRoom(Core::BaseEvent& evt) {
  BindUIEvent();
  Unit::MusicRoom* unit = Unit::NuboUnit::FindUnit<Unit::MusicRoom>();

  // A cymbal of the drum kit: a touch swings its child and sounds the kit, once per swing.
  auto cymbal = [unit](BaseComponent* c, int which) {
    // Set while the swing runs. Touches in that time are ignored entirely, so they neither restart
    // the tween from a half-turned position nor add another sound.
    auto busy = std::make_shared<bool>(false);
    engine::Ref<engine::Transform> child(ChildAt(c, 0));
    On(c->onTouchUp, c, "EventManager.Cymbal", [unit, which, busy, child, ref = engine::Ref<BaseComponent>(c)](Touch) {
      BaseComponent* self = ref.get();
      engine::Transform* swing = child.get();
      if (!self || *busy) return;
      *busy = true;
      engine::Tween t;
      // The second cymbal is squashed to 0.8 of its height; the first turns by -10 degrees and the
      // third by +10. The movement has to leave the child as it was, which the two yoyo loops
      // below see to.
      if (which == 2) {
        if (swing) t = engine::DOScaleY(swing, 0.8f, 0.3f);
      } else if (swing) {
        t = engine::DOLocalRotate(swing, {0, 0, which == 1 ? -10.0f : 10.0f}, 0.3f);
      }
      // Two loops of 0.3 seconds go out and back, so the cymbal is free again after 0.6 seconds.
      // Without a child there is no tween and so no completion callback; the flag is then cleared
      // directly, or the cymbal would stay blocked for the rest of the visit.
      if (t) {
        t.SetLoops(2, engine::LoopType::Yoyo).OnComplete([busy] { *busy = false; });
      } else {
        *busy = false;
      }
      SoundManager::Item kit = Play("5架子鼓");
      if (unit) unit->drumKitSound = kit;
      Effect("其他的乐器的特效", self->Positon());
    });
  };

  Walk(evt, [&](BaseComponent* c) {
    if (Is(c, "音乐室音箱")) {
      struct Speaker {
        bool active = false;
        engine::Ref<engine::Transform> effect;
        SoundManager::Item sound;
      };
      auto st = std::make_shared<Speaker>();
      st->effect = engine::Ref<engine::Transform>(ChildAt(c, 0));
      On(c->onTouchUp, c, "EventManager.Speaker", [st](Touch) {
        st->active = !st->active;
        SetActive(st->effect.get(), st->active);
        if (st->active) {
          st->sound = PlayLooped("6音箱");
          // A sound that could not play leaves the speaker off, so the next touch tries again.
          if (!st->sound) st->active = false;
        } else {
          SoundManager::Instance()->Stop(st->sound);
          st->sound.reset();
        }
      });
      // The touch handler is the only other place here that stops the loop, so a speaker left on
      // would otherwise keep sounding after the object is gone.
      On(c->onDestory, c, "EventManager.SpeakerOff", [st] {
        SoundManager::Instance()->Stop(st->sound);
        st->sound.reset();
      });
    }
    if (Is(c, "扫帚_a")) Other::Prop::Make<Other::Broom>(c);
    if (Contains(c, "音乐室雕像")) {
      On(c->loadedCompleted, c, "EventManager.StatueLoaded", [ref = engine::Ref<BaseComponent>(c)] {
        BaseComponent* self = ref.get();
        if (!self) return;
        if (auto* box = self->boxCollider.get()) box->SetSize({2.15f, 2.67f, 0.2f});
        // The carvings are the sprites from the third one on: with five sprites, those at 2, 3 and
        // 4. They are gathered in loadedCompleted and not during the walk, so the list is read
        // once loading has been reported done.
        Other::PictureFrame::Sprites carvings;
        for (size_t i = 2; i < self->sprites.size(); ++i) carvings.push_back(self->sprites[i]);
        Other::Prop::Make<Other::PictureFrame>(self, 0, std::move(carvings));
      });
      On(c->onTouchUp, c, "EventManager.Statue", [ref = engine::Ref<BaseComponent>(c)](Touch) {
        BaseComponent* self = ref.get();
        if (!self) return;
        engine::Vector3 at = self->Positon() + engine::Vector3{0, 1, 0};
        Effect("音乐室锯末", at);
        Play("2点击木雕变化");
        Effect("东西销毁生成特效", at);
      });
    }
    if (Is(c, "音乐室钢琴") && unit)
      unit->piano = engine::Ref<Component::MusicINSTComponent>(dynamic_cast<Component::MusicINSTComponent*>(c));
    if (Contains(c, "音乐室钢琴椅")) {
      if (auto* bench = dynamic_cast<ContainerComponent*>(c)) {
        struct Bench {
          engine::Ref<engine::ArmatureComponent> uac1, uac2;
          engine::Ref<Component::BaseComponent> cat, dog;
        };
        auto st = std::make_shared<Bench>();
        st->uac1 = engine::Ref<engine::ArmatureComponent>(ChildComponent<engine::ArmatureComponent>(ChildAt(c, 1)));
        st->uac2 = engine::Ref<engine::ArmatureComponent>(ChildComponent<engine::ArmatureComponent>(ChildAt(c, 2)));
        // Swaps the stand-alone duet armatures, children 1 and 2 of the bench, in or out. Either
        // may be missing, in which case the other is still switched.
        auto duet = [st](bool show) {
          for (auto* a : {st->uac1.get(), st->uac2.get()})
            if (a) a->gameObject()->SetActive(show);
        };
        if (auto* first = st->uac1.get()) {
          std::weak_ptr<Bench> weak = st;
          // The end of the first armature's animation stands for both. The two sitters are shown
          // again and the duet is hidden, so the cat and dog do not stay invisible once the piece
          // is over.
          first->AddDBEventListener(engine::EventObject::COMPLETE, [weak, duet](const std::string&, const engine::EventObject&) {
            auto s = weak.lock();
            if (!s) return;
            for (auto* who : {s->cat.get(), s->dog.get()})
              if (who) who->gameObject()->SetActive(true);
            duet(false);
          });
        }
        On(bench->onComeIn, c, "EventManager.BenchIn", [st, duet, unit, ref = engine::Ref<BaseComponent>(c)](BaseComponent* in) {
          BaseComponent* self = ref.get();
          if (!self) return;
          // Both are cleared and searched for anew on each arrival, so a sitter from an earlier
          // round is not carried over. The duet needs an arrival of the Human kind and both a "猫"
          // and a "狗" among the bench's children; with one of them missing the sitters stay as
          // they are.
          st->cat = nullptr;
          st->dog = nullptr;
          for (auto& child : self->children) {
            BaseComponent* sitter = child.get();
            if (!sitter || !in || !KindIs(in, ComponentType::Human)) continue;
            if (Is(sitter, "猫")) st->cat = engine::Ref<BaseComponent>(sitter);
            if (Is(sitter, "狗")) st->dog = engine::Ref<BaseComponent>(sitter);
          }
          if (st->cat && st->dog) {
            st->cat->gameObject()->SetActive(false);
            st->dog->gameObject()->SetActive(false);
            duet(true);
            for (auto* a : {st->uac1.get(), st->uac2.get()})
              if (a) a->animation().Play("tan", 1);
          }
          // Outside the test for the duet: whatever comes onto the bench starts the piano, with or
          // without the pair.
          PianoStart(unit);
        });
        On(bench->onComeOut, c, "EventManager.BenchOut", [duet, unit](BaseComponent*) {
          duet(false);
          PianoStop(unit);
        });
      }
    }
    if (Contains(c, "布幕")) Other::Prop::Make<Other::PictureFrame>(c, -1, std::nullopt);
    if (Is(c, "音乐室箱子")) {
      // Starts at true on each visit and is not saved, so the first touch hides the contents
      // together with the "open" picture.
      auto showed = std::make_shared<bool>(true);
      engine::Ref<engine::Transform> open(Child(c, "open"));
      On(c->onTouchUp, c, "EventManager.Box", [showed, open, ref = engine::Ref<BaseComponent>(c)](Touch) {
        BaseComponent* self = ref.get();
        if (!self) return;
        *showed = !*showed;
        for (auto& item : self->children)
          if (BaseComponent* i = item.get()) i->gameObject()->SetActive(*showed);
        SetActive(open.get(), *showed);
      });
    }
    if (Is(c, "音乐室画像")) Other::Prop::Make<Other::PictureFrame>(c, -1, std::nullopt);
    if (Contains(c, "音乐室架子鼓吊镲1")) cymbal(c, 1);
    if (Contains(c, "音乐室架子鼓吊镲2")) cymbal(c, 2);
    if (Contains(c, "音乐室架子鼓吊镲3")) cymbal(c, 3);
    if (Is(c, "音乐室灯球")) {
      auto ball = Other::Prop::Make<Other::DBAnimation>(c);
      auto playing = std::make_shared<bool>(false);
      std::weak_ptr<Other::DBAnimation> weak = ball;
      On(c->onTouchUp, c, "EventManager.DiscoBall", [weak, playing](Touch) {
        auto b = weak.lock();
        if (!b) return;
        if (*playing) {
          b->GoToTime("1", 1.0f);
        } else {
          b->Play("hd", -1);
        }
        *playing = !*playing;
      });
    }
    if (Is(c, "音乐室警铃")) Other::Prop::Make<Other::Alarm>(c, false);
    if (KindIs(c, ComponentType::Button) && Is(c, "小游戏按键")) MiniGame(c, "Piano", "Game/Piano", false);
    if (Is(c, "音乐室小猫1")) SoundOnTouchDown(c, "4-2橙色猫");
    if (Is(c, "音乐室小猫2")) SoundOnTouchDown(c, "4-1灰色猫咪叫");
    if (Is(c, "音乐室图纸")) Other::Prop::Make<Other::PictureFrame>(c, -1, std::nullopt);
  });
}

namespace {

void PianoStart(Unit::MusicRoom* unit) {
  // The piano is taken from the unit at the time of the call, since the walk may set up the bench
  // before it finds the piano. A missing unit or piano simply leaves the bench silent.
  if (Component::MusicINSTComponent* piano = unit ? unit->piano.get() : nullptr) piano->GoIntoHand();
}
void PianoStop(Unit::MusicRoom* unit) {
  if (Component::MusicINSTComponent* piano = unit ? unit->piano.get() : nullptr) piano->GetOut();
}

}  // namespace

// ---- end of MusicRoom

// ---- ClassRoom

namespace {

// Skips references whose object has gone and returns the first that still resolves, or null when
// there is none, so callers have to test the result.
BaseComponent* FirstChildObject(BaseComponent* c) {
  for (auto& ref : c->children)
    if (BaseComponent* child = ref.get()) return child;
  return nullptr;
}

// The projector group: a switch lowers or raises the screen and runs the projector's sound, the
// other parts show a new picture; both are kept in the group's "state" and "index".
void Projector(BaseComponent* group, Unit::ClassRoom* unit) {
  struct State {
    bool state = false;
    int index = 0;
    engine::Ref<BaseComponent> screen, picture;
  };
  auto st = std::make_shared<State>();
  st->state = Other::Prop::Value<bool>(group->jObject, "state");
  st->index = Other::Prop::Value<int>(group->jObject, "index");
  // A first pass just to find the screen and the picture on it. The listeners attached in the
  // second pass need both, and the switch may come before the screen in the list of children.
  // Without a screen the group gets no behaviour at all.
  for (auto& ref : group->children) {
    BaseComponent* part = ref.get();
    if (part && Is(part, "教室投影仪2")) {
      st->screen = engine::Ref<BaseComponent>(part);
      st->picture = engine::Ref<BaseComponent>(FirstChildObject(part));
    }
  }
  BaseComponent* screen = st->screen.get();
  if (!screen) return;
  const engine::Ref<BaseComponent> groupRef(group);
  auto newPicture = [st, groupRef](Touch) {
    BaseComponent* g = groupRef.get();
    BaseComponent* picture = st->picture.get();
    if (!g || !picture || picture->sprites.empty()) return;
    // Drawn at random, so the same picture may come up twice in a row. The choice is saved with
    // the group and shown again when the picture has loaded on a later visit.
    st->index = engine::Random::Range(0, static_cast<int>(picture->sprites.size()));
    g->jObject["index"] = st->index;
    ShowSprite(picture, st->index);
  };
  auto run = [unit](bool on) {
    if (!unit) return;
    if (on) {
      unit->projectorSound = PlayLooped("6投影仪");
    } else {
      NuboConsole::Log(unit->projectorSound ? unit->projectorSound->name : std::string("null"));
      if (unit->projectorSound) SoundManager::Instance()->Stop(unit->projectorSound);
      unit->projectorSound.reset();
    }
  };
  for (auto& ref : group->children) {
    BaseComponent* part = ref.get();
    if (!part) continue;
    // The screen is recognised by pointer before names are looked at, so it cannot be taken for
    // the switch. Of the remaining parts, one with a "1" in its name is the switch; the others
    // change the picture, as the screen does.
    if (part == screen) {
      if (auto* r = screen->Renderer()) r->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleOutsideMask);
      if (BaseComponent* picture = st->picture.get()) {
        if (auto* r = picture->Renderer()) r->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleOutsideMask);
        On(picture->loadedCompleted, picture, "EventManager.ProjectorPicture", [st] {
          if (BaseComponent* pic = st->picture.get()) ShowSprite(pic, st->index);
        });
      }
      On(part->onTouchUp, part, "EventManager.ProjectorScreen", newPicture);
    } else if (Contains(part, "1")) {
      On(part->onTouchUp, part, "EventManager.ProjectorSwitch", [st, groupRef, run](Touch) {
        BaseComponent* g = groupRef.get();
        BaseComponent* scr = st->screen.get();
        if (!g) return;
        st->state = !st->state;
        g->jObject["state"] = st->state;
        if (scr) scr->SetMoveTween(engine::DOLocalMoveY(scr->transform(), st->state ? -2.47f : 3.0f, 1.0f));
        run(st->state);
      });
    } else {
      On(part->onTouchUp, part, "EventManager.ProjectorPart", newPicture);
    }
  }
  if (st->state) run(true);
  // On entry the screen is put straight into its place, while a touch moves it there over a
  // second. The heights, -2.47 lowered and 3.0 raised, are the same in both places and must be
  // changed together, or the screen would jump on the next visit.
  engine::Vector3 p = screen->LocalPosition();
  p.y = st->state ? -2.47f : 3.0f;
  screen->SetLocalPosition(p);
}

}  // namespace

void EventManager::ClassRoom(Core::BaseEvent& evt) {
  BindUIEvent();
  Unit::ClassRoom* unit = Unit::NuboUnit::FindUnit<Unit::ClassRoom>();
  // The chalks and the eraser go into one group, so picking up the eraser also quiets the chalk
  // chosen before it.
  auto chalks = std::make_shared<Tools>();
  static const std::vector<std::string> palette = {"A97CD8", "94CA13", "25A8D3", "FC6959"};

  Walk(evt, [&](BaseComponent* c) {
    if (Is(c, "消防洒水器")) Other::Prop::Make<Other::SprinklerHead>(c);
    if (Is(c, "教室消防柜")) {
      c->data->clickWeight = 0;
      auto open = std::make_shared<bool>(false);
      On(c->onTouchUp, c, "EventManager.FireCabinet", [open, unit, ref = engine::Ref<BaseComponent>(c)](Touch) {
        BaseComponent* self = ref.get();
        if (!self) return;
        *open = !*open;
        ShowSprite(self, *open ? 1 : 0);
        self->data->clickWeight = *open ? -1 : 0;
        if (!unit) return;
        // The cabinet does not hold its boxes itself; it reaches them through the unit's list, at
        // the time of the touch. Boxes that the walk registers after the cabinet are therefore
        // included.
        for (auto& box : unit->boxContainers)
          if (CommonContainer* b = box.get())
            b->state = *open ? ContainerComponent::ContainerState::On : ContainerComponent::ContainerState::Off;
      });
    }
    if (Is(c, "教室消防柜容器1")) {
      if (auto* box = dynamic_cast<CommonContainer*>(c); box && unit) {
        // Matches the cabinet, which starts shut on each visit. The first touch opens the cabinet
        // and turns its boxes On.
        box->state = ContainerComponent::ContainerState::Off;
        unit->boxContainers.emplace_back(box);
        // Takes this box out of the unit's list when it is destroyed, along with references that
        // have already gone empty. The captured pointer serves only for comparison and is not
        // followed, as the object is on its way out.
        On(c->onDestory, c, "EventManager.FireCabinetBoxGone", [unit, box] {
          auto& list = unit->boxContainers;
          list.erase(std::remove_if(list.begin(), list.end(), [box](const auto& r) { return !r || r.get() == box; }),
                     list.end());
        });
      }
    }
    if (Contains(c, "警报器")) Other::Prop::Make<Other::Alarm>(c, true);
    if (Is(c, "教室储物柜")) {
      if (auto* box = c->boxCollider.get()) box->SetCenter({0, 0, 1});
      Other::Prop::Make<Other::Cabinet>(c);
      SoundOnTouchDown(c, "7开关储藏柜门");
    }
    if (Is(c, "教室图画")) Other::Prop::Make<Other::PictureFrame>(c, -1, std::nullopt);
    if (Is(c, "教室侧窗")) {
      Other::Prop::Make<Other::ClassCurtain>(c);
      SoundOnTouchDown(c, "窗帘拉开和关闭");
    }
    if (Is(c, "教室地球仪")) Other::Prop::Make<Other::Tellurian>(c);
    if (Is(c, "教室展示板")) {
      auto index = std::make_shared<int>(0);
      On(c->onTouchUp, c, "EventManager.DisplayBoard", [index, ref = engine::Ref<BaseComponent>(c)](Touch) {
        BaseComponent* self = ref.get();
        // Besides guarding against a missing object, this keeps the remainder below from dividing
        // by zero. With three sprites, touches show 1, 2, 0 and so on, because the index starts at
        // 0 and moves before the picture is set.
        if (!self || self->sprites.empty()) return;
        *index = (*index + 1) % static_cast<int>(self->sprites.size());
        ShowSprite(self, *index);
      });
    }
    if (Is(c, "教室喇叭")) Loudspeaker(c);
    if (Is(c, "扫帚_a")) Other::Prop::Make<Other::Broom>(c);
    // "Group" is too general a name to go by, so the first child's name decides whether this is
    // the projector.
    if (Is(c, "Group") && FirstChildObject(c) && Contains(FirstChildObject(c), "教室投影仪")) Projector(c, unit);
    if (Is(c, "教室抽屉1")) {
      Other::Prop::Make<Other::Cabinet>(c);
      SoundOnTouchDown(c, "开关橱门");
      if (auto* drawer = dynamic_cast<CommonContainer*>(c)) {
        // Covers the items the drawer already holds once it has loaded; MaskedDrawerItems below
        // looks after those that come in or go out later.
        On(c->loadedCompleted, c, "EventManager.DrawerLoaded", [ref = engine::Ref<BaseComponent>(c)] {
          auto* self = dynamic_cast<CommonContainer*>(ref.get());
          if (!self) return;
          for (auto& [id, item] : self->Items())
            if (BaseComponent* i = item.get())
              if (auto* r = i->Renderer()) r->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
        });
        MaskedDrawerItems(drawer);
      }
    }
    if (Contains(c, "教室粉笔")) BlackboardTool(c, chalks, PaletteColour(c->data->name, "教室粉笔", palette), kChalkWidth, true);
    if (Is(c, "教室笔筒"))
      if (auto* pot = dynamic_cast<CommonContainer*>(c)) Other::Prop::Make<Other::BrushPot>(pot);
    if (KindIs(c, ComponentType::Pen)) {
      On(c->onTouchDown, c, "EventManager.Pen", [ref = engine::Ref<BaseComponent>(c)](Touch) {
        BaseComponent* self = ref.get();
        if (!self || self->sprites.empty()) return;
        OtherExpand::SetSprite(self->Renderer(), self->sprites[0], [self] { self->FitBox(); });
      });
    }
    if (KindIs(c, ComponentType::Button) && Is(c, "小游戏按键")) MiniGame(c, "testing", "Game/testing", true);
    if (Is(c, "黑板擦")) BlackboardTool(c, chalks, MyTools::TryParseHtmlString("F4F5F7"), kEraserWidth, false);
    if (Is(c, "学士帽")) {
      On(c->loadedCompleted, c, "EventManager.Mortarboard", [ref = engine::Ref<BaseComponent>(c)] {
        BaseComponent* self = ref.get();
        if (!self) return;
        if (auto* box = self->boxCollider.get()) {
          box->SetSize({2, 0.7f, 0.2f});
          box->SetCenter({0, 0.33f, 0});
        }
      });
    }
    if (Is(c, "教室灭火器")) Other::Prop::Make<Other::FireExtinguisher>(c);
  });
}

// ---- end of ClassRoom

// ---- Laboratory

namespace {

// The laboratory's water tap: its pool and stream follow the tap's own on state, which the tap
// saves itself; the running water is a looping sound held while the tap is on.
void WaterTap(BaseComponent* c) {
  auto* tap = dynamic_cast<Component::Container::DrinksMachineComponent*>(c);
  if (!tap) return;
  tap->data->use = false;
  struct Tap {
    engine::Ref<Component::Container::DrinksMachineComponent> tap;
    engine::Ref<engine::SpriteRenderer> pool;
    SoundManager::Item sound;
    // Stops the earlier sound before taking a new handle. Overwriting the handle first would lose
    // the only means of ending that loop.
    void Start() {
      SoundManager::Instance()->Stop(sound);
      sound = PlayLooped("6水龙头");
    }
    void Stop() {
      if (sound) SoundManager::Instance()->Stop(sound);
      sound.reset();
    }
  };
  auto st = std::make_shared<Tap>();
  st->tap = engine::Ref<Component::Container::DrinksMachineComponent>(tap);
  st->pool = engine::Ref<engine::SpriteRenderer>(ChildComponent<engine::SpriteRenderer>(Child(c, "pool")));
  const bool on = tap->switchState;
  if (engine::SpriteRenderer* pool = st->pool.get()) pool->SetColor(engine::Color(1, 1, 1, on ? 1.0f : 0.0f));
  // The tap collapses its stream when it starts; its state shows once the panel has gone.
  WhenShown(c, [st] {
    // Reads the tap's state now and not the value taken at set-up, so a change in between is
    // respected. The stream is scaled in one step here; a touch animates it.
    Component::Container::DrinksMachineComponent* t = st->tap.get();
    engine::SpriteRenderer* stream = t ? t->_renderer.get() : nullptr;
    if (stream) stream->transform()->SetLocalScale({1, t->switchState ? 1.0f : 0.0f, 1});
  });
  if (on) st->Start();
  On(c->onTouchUp, c, "EventManager.Tap", [st](Touch) {
    Component::Container::DrinksMachineComponent* t = st->tap.get();
    if (!t) return;
    t->switchState = !t->switchState;
    const bool running = t->switchState;
    // The stream grows or collapses in 0.2 seconds while the pool takes 0.5 seconds to fade. Both
    // aim at the same end values that the set-up applies directly, 1 for running and 0 for shut.
    if (engine::SpriteRenderer* stream = t->_renderer.get()) engine::DOScaleY(stream->transform(), running ? 1.0f : 0.0f, 0.2f);
    if (engine::SpriteRenderer* pool = st->pool.get()) engine::DOFade(pool, running ? 1.0f : 0.0f, 0.5f);
    if (running) st->Start(); else st->Stop();
  });
  // Leaving the room silences the water with it.
  On(c->onDestory, c, "EventManager.TapGone", [st] { st->Stop(); });
}

}  // namespace

void EventManager::Laboratory(Core::BaseEvent& evt) {
  BindUIEvent();
  auto chalks = std::make_shared<Tools>();
  static const std::vector<std::string> palette = {"FC6959", "FFFFFF", "F9CA03", "A97CD8"};
  // The flask's bubbles show only while the flask stands on the lamp's stand with the lamp lit.
  struct Bench {
    // Filled from two objects: the flask supplies the effect and the flag, the lamp supplies its
    // own state. The walk may meet them in either order, so Bubbles does nothing until there is an
    // effect.
    EffectManager::Info effectInfo;
    bool flag = false;
    // True until a lamp says otherwise, so in a room without one the bubbles depend on the flask's
    // place alone.
    bool lampState = true;
    void Bubbles() const {
      if (!effectInfo) return;
      if (engine::ParticleSystem* ps = effectInfo->Particle()) ps->gameObject()->SetActive(lampState && flag);
    }
  };
  auto bench = std::make_shared<Bench>();

  Walk(evt, [&](BaseComponent* c) {
    if (Is(c, "教室抽屉1")) {
      Other::Prop::Make<Other::Cabinet>(c);
      if (engine::Transform* first = ChildAt(c, 0))
        if (auto* range = first->gameObject()->GetComponent<engine::BoxCollider2D>())
          range->SetSize({1.37f, range->size().y});
      SoundOnTouchUp(c, "7开关橱门");
      if (auto* drawer = dynamic_cast<CommonContainer*>(c)) MaskedDrawerItems(drawer);
    }
    if (Contains(c, "实验室小灯光")) {
      if (auto* light = dynamic_cast<Component::LightComponent*>(c)) {
        engine::Ref<engine::Transform> lever(Child(c, "switch"));
        // Upright at 0 degrees with the light on, tilted to 35 with it off. It is set at once here
        // and turned over 0.3 seconds on a touch. The listener only reads lightState; it does not
        // switch the light.
        if (engine::Transform* l = lever.get()) l->SetLocalEulerAngles({0, 0, light->lightState ? 0.0f : 35.0f});
        On(c->onTouchUp, c, "EventManager.LightSwitch", [lever, ref = engine::Ref<BaseComponent>(c)](Touch) {
          auto* self = dynamic_cast<Component::LightComponent*>(ref.get());
          engine::Transform* l = lever.get();
          if (self && l) engine::DORotate(l, {0, 0, self->lightState ? 0.0f : 35.0f}, 0.3f);
        });
      }
    }
    if (Contains(c, "实验室屏幕")) Other::Prop::Make<Other::ScreenAnim>(c);
    if (Is(c, "办公室盆栽")) PottedPlant(c, nullptr)->ChangeSkin("Penzai_9", 1);
    if (Contains(c, "实验室光幕")) Other::Prop::Make<Other::ScreenAnimPrint>(c);
    if (Contains(c, "实验室粉笔")) BlackboardTool(c, chalks, PaletteColour(c->data->name, "实验室粉笔", palette), kChalkWidth, false);
    if (Is(c, "黑板擦")) BlackboardTool(c, chalks, MyTools::TryParseHtmlString("#09663C"), kEraserWidth, false);
    if (KindIs(c, ComponentType::Button)) {
      if (Is(c, "实验室细菌游戏按钮")) {
        // A pulse without end: -1 repeats for ever, and each yoyo leg takes half a second between
        // the original scale and 0.5.
        if (engine::Transform* tips = Child(c, "tips"))
          engine::DOScale(tips, 0.5f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
        if (auto* b = dynamic_cast<ButtonComponent*>(c))
          On(b->onClick, c, "EventManager.Microscope", [] {
            // Looked up at the click, so it finds whichever controller is set by then. If none is
            // set, or it is of another type, the click does nothing.
            if (auto view = std::dynamic_pointer_cast<UIContrl>(GameManager::Instance()->UIContrl()))
              view->Show("LaboratoryMiniGameView");
          });
      }
      if (Is(c, "小游戏按键")) MiniGame(c, "Light", std::nullopt, false);
      if (Is(c, "实验室装置按钮")) {
        if (auto* b = dynamic_cast<ButtonComponent*>(c))
          On(b->onClick, c, "EventManager.DeviceButton", [ref = engine::Ref<BaseComponent>(c)] {
            BaseComponent* self = ref.get();
            if (!self) return;
            // The sprite on display is itself the state: sprite 0 changes to 1 and anything else
            // goes back to 0. With a single sprite, index 1 is out of range and the picture stays.
            // The event is raised in each of these cases.
            if (auto* r = self->Renderer(); r && !self->sprites.empty())
              ShowSprite(self, r->sprite() == self->sprites[0] ? 1 : 0);
            Raise(Core::BaseEvent("Antigravity"));
          });
      }
    }
    if (Is(c, "牛顿撞球")) {
      auto cradle = Other::Prop::Make<Other::DBAnimation>(c);
      // Kept under "isPlaying" and applied at once, so a cradle left swinging plays "dj" again on
      // the next visit and a resting one plays "moren".
      auto playing = std::make_shared<bool>(Other::Prop::Value<bool>(c->jObject, "isPlaying"));
      cradle->Play(*playing ? "dj" : "moren", -1);
      std::weak_ptr<Other::DBAnimation> weak = cradle;
      On(c->onTouchUp, c, "EventManager.Cradle", [weak, playing, ref = engine::Ref<BaseComponent>(c)](Touch) {
        BaseComponent* self = ref.get();
        auto cr = weak.lock();
        if (!self || !cr) return;
        *playing = !*playing;
        self->jObject["isPlaying"] = *playing;
        cr->Play(*playing ? "dj" : "moren", -1);
      });
    }
    if (Is(c, "实验室水龙头")) WaterTap(c);
    if (Contains(c, "随机种子") || Contains(c, "水壶")) {
      // A seed sows into a free bed near it, the watering can makes a near bed grow.
      On(c->onTouchMove, c, "EventManager.Cultivate", [ref = engine::Ref<BaseComponent>(c)](Touch) {
        if (BaseComponent* self = ref.get()) Component::Container::SoilContainer::Cultivation(self);
      });
      auto follow = Other::Prop::Make<Other::EffectFollow>(c);
      if (Contains(c, "随机种子")) {
        follow->AddEffect("播种", {0, 0, 0}, -1);
      } else {
        follow->AddEffect("水壶浇水", {-0.54f, 0.33f, 0}, 1);
      }
    }
    if (Is(c, "实验室烧瓶")) {
      bench->effectInfo = EffectManager::Instance()->ShowEffect("实验室气泡", c->transform(), engine::Vector3{0, -0.45f, 0});
      auto recompute = [bench, ref = engine::Ref<BaseComponent>(c)] {
        BaseComponent* self = ref.get();
        if (!self) return;
        // The name must match exactly, and a flask without a parent counts as not on the stand.
        bench->flag = self->parent() && Is(self->parent(), "实验室酒精灯架");
        bench->Bubbles();
      };
      // Worked out once after loading, for a flask that already stands on the stand, and again on
      // each release, since carrying the flask is what can change its parent.
      On(c->loadedCompleted, c, "EventManager.FlaskLoaded", recompute);
      On(c->onTouchUp, c, "EventManager.Flask", [recompute](Touch) { recompute(); });
      // The record is disposed, not closed for reuse like the loudspeaker's waves. The handle is
      // dropped too, so a lamp touched afterwards finds no effect and Bubbles returns early.
      On(c->onDestory, c, "EventManager.FlaskGone", [bench] {
        if (bench->effectInfo) bench->effectInfo->Dispose();
        bench->effectInfo.reset();
      });
    }
    if (Is(c, "实验室酒精灯")) {
      if (auto* lamp = dynamic_cast<Component::LightComponent*>(c)) {
        // Takes over the saved state without calling Bubbles; the flask's own loadedCompleted does
        // that. The touch listener below reads lightState but leaves the switching to the lamp.
        bench->lampState = lamp->lightState;
        On(c->onTouchUp, c, "EventManager.Lamp", [bench, ref = engine::Ref<BaseComponent>(c)](Touch) {
          auto* self = dynamic_cast<Component::LightComponent*>(ref.get());
          if (!self) return;
          bench->lampState = self->lightState;
          bench->Bubbles();
        });
      }
    }
    if (Is(c, "实验室烧杯")) Other::Prop::Make<Other::Beaker>(c);
    if (Contains(c, "实验室橱窗门")) {
      // The last byte decides the side: a name ending in "1" is the left door, which slides from
      // -2.27 out to -6.5, and any other is the right door with the same distances mirrored.
      // Testing a single byte is sound in UTF-8, where the digit never occurs inside a longer
      // character.
      const bool left = !c->data->name.empty() && c->data->name.back() == '1';
      const float openX = left ? -6.5f : 6.5f;
      const float closedX = left ? -2.27f : 2.27f;
      auto open = std::make_shared<bool>(Other::Prop::Value<bool>(c->jObject, "op"));
      if (auto* r = c->Renderer()) r->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleOutsideMask);
      On(c->onTouchUp, c, "EventManager.ShowcaseDoor", [open, openX, closedX, ref = engine::Ref<BaseComponent>(c)](Touch) {
        BaseComponent* self = ref.get();
        if (!self) return;
        *open = !*open;
        self->SetMoveTween(engine::DOLocalMoveX(self->transform(), *open ? openX : closedX, 0.6f));
        self->jObject["op"] = *open;
        Play("5推拉玻璃门");
      });
    }
    if (Is(c, "实验室广播喇叭")) Loudspeaker(c);
    if (Is(c, "消防洒水器")) Other::Prop::Make<Other::SprinklerHead>(c);
    // The plain tube and the rack contain the same text and have to be excluded by exact name.
    // Otherwise the rack would become a test tube with "架" as its colour, and the plain tube one
    // with an empty colour.
    if (Contains(c, "实验室试管") && !Is(c, "实验室试管") && !Is(c, "实验室试管架")) {
      std::string colour = c->data->name;
      for (size_t at = colour.find("实验室试管"); at != std::string::npos; at = colour.find("实验室试管"))
        colour.erase(at, std::string_view("实验室试管").size());
      Other::Prop::Make<Other::TestTube>(c, colour);
    }
    if (Is(c, "扫帚_a")) Other::Prop::Make<Other::Broom>(c);
    if (Is(c, "实验室陨石")) {
      On(c->onTouchUp, c, "EventManager.Meteorite", [ref = engine::Ref<BaseComponent>(c)](Touch) {
        if (BaseComponent* self = ref.get()) Effect("东西销毁生成特效", self->Positon());
      });
    }
  });
}

// ---- end of Laboratory

// ---- OfficeRoom

void EventManager::OfficeRoom(Core::BaseEvent& evt) {
  BindUIEvent();
  auto chalks = std::make_shared<Tools>();
  static const std::vector<std::string> palette = {"D80A00", "717CCC", "35332D"};

  Walk(evt, [&](BaseComponent* c) {
    if (Is(c, "消防洒水器")) Other::Prop::Make<Other::SprinklerHead>(c);
    if (Is(c, "办公室广播喇叭")) Loudspeaker(c);
    if (Contains(c, "警报器")) Other::Prop::Make<Other::Alarm>(c, false);
    if (Is(c, "办公室盆栽")) PottedPlant(c, "7点击会卷藤的植物");
    if (Is(c, "办公室电脑")) {
      if (auto* box = c->boxCollider.get()) box->SetCenter({box->center().x, box->center().y, 1});
    }
    if (Contains(c, "电脑屏幕")) Other::Prop::Make<Other::PictureFrame>(c, -1, std::nullopt);
    if (KindIs(c, ComponentType::Button) && Is(c, "小游戏按键")) MiniGame(c, "Office", std::nullopt, false);
    if (Contains(c, "微波炉")) {
      if (auto* oven = dynamic_cast<CommonContainer*>(c)) {
        Other::Prop::Make<Other::Microwaver>(oven);
        SoundOnTouchUp(c, "5开关微波炉门");
      }
    }
    if (Is(c, "办公室打印机")) Other::Prop::Make<Other::Printer>(c);
    if (Contains(c, "办公室粉笔")) BlackboardTool(c, chalks, PaletteColour(c->data->name, "办公室粉笔", palette), kChalkWidth, false);
    if (Is(c, "黑板擦")) BlackboardTool(c, chalks, engine::Color(1, 1, 1, 1), kEraserWidth, false);
    if (Is(c, "办公室橱柜门")) {
      auto right = std::make_shared<bool>(Other::Prop::Value<bool>(c->jObject, "right"));
      engine::Vector3 p = c->LocalPosition();
      // The door is put where it was left without an animation: 8.5 when the saved flag is true,
      // 6.1 when it is not. A touch flips and saves the flag and slides to the same two positions
      // over one second, so these numbers must agree with those in the listener.
      p.x = *right ? 8.5f : 6.1f;
      c->SetLocalPosition(p);
      On(c->onTouchUp, c, "EventManager.CupboardDoor", [right, ref = engine::Ref<BaseComponent>(c)](Touch) {
        BaseComponent* self = ref.get();
        if (!self) return;
        *right = !*right;
        self->jObject["right"] = *right;
        self->SetMoveTween(engine::DOLocalMoveX(self->transform(), *right ? 8.5f : 6.1f, 1.0f));
        Play("6推拉门");
      });
    }
    if (Is(c, "办公室空调")) {
      struct Conditioner {
        bool active = false;
        EffectManager::Info wind;
      };
      auto st = std::make_shared<Conditioner>();
      st->active = Other::Prop::Value<bool>(c->jObject, "a");
      // Used both on entry, when the saved state is on, and by a touch. The tilt of -20 degrees
      // has to be applied after the effect is shown, as the transform comes with the returned
      // record; either may be empty, and then there is nothing to tilt.
      auto blow = [st](BaseComponent* self) {
        st->wind = Effect("空调的风", self->Positon() + engine::Vector3{-0.4f, 0.47f, 0});
        if (st->wind)
          if (engine::Transform* t = st->wind->transform.get()) t->SetEulerAngles({0, 0, -20});
      };
      if (st->active) blow(c);
      On(c->onDestory, c, "EventManager.ConditionerGone", [st] {
        EffectManager::Instance()->Stop(st->wind);
        st->wind.reset();
      });
      On(c->onTouchUp, c, "EventManager.Conditioner", [st, blow, ref = engine::Ref<BaseComponent>(c)](Touch) {
        BaseComponent* self = ref.get();
        if (!self) return;
        // Taken before the flip, because the branch below asks what the state was. A conditioner
        // that was on loses its wind; one that was off gets a new one. The new state is saved
        // afterwards in both cases.
        const bool wasOn = st->active;
        st->active = !st->active;
        if (wasOn) {
          // The stopped wind fades out and goes back to the pool; the handle is dropped.
          EffectManager::Instance()->Stop(st->wind);
          st->wind.reset();
        } else if (!st->wind) {
          blow(self);
        }
        self->jObject["a"] = st->active;
      });
    }
    if (Is(c, "办公室水杯创建物")) Other::Prop::Make<Other::CupFactory>(c);
    if (Is(c, "扫帚_a")) Other::Prop::Make<Other::Broom>(c);
  });
}

// ---- end of OfficeRoom


void EventManager::DeleteEvent(const std::string& eventName) {
  // A name that is not in the table changes nothing. The handler is built anew from this object
  // and the row's method, so UnBind has to recognise it by those two and not by identity.
  for (const Binding& b : kRooms)
    if (eventName == b.room) UnBind(b.room, Core::EventObjectHandler(this, b.method));
}

}  // namespace Rindle::Manager
