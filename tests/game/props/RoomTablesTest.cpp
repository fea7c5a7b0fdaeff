// Each room's set-up over its shipped objects: for every row of the room's table, the object by
// its data name reacts as the row says (what it shows, stores, raises and asks to hear).
#include <cmath>

#include "PropsFixture.h"
#include "Scripts/Component/Container/CommonContainer.h"
#include "Scripts/Component/Container/DrinksMachineComponent.h"
#include "Scripts/Component/Container/ContainerComponent.h"
#include "Scripts/Component/Container/PointContainer.h"
#include "Scripts/Component/LightComponent.h"
#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Model/Unit/RoomUnits.h"
#include "Scripts/Component/MusicINSTComponent.h"
#include "Scripts/Other/ArtClassStain.h"
#include "Scripts/Other/CupFactory.h"
#include "Scripts/Other/Printer.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/tween/DOTween.h"

namespace props_test {
namespace {

using Rindle::Component::Container::ContainerComponent;
using Rindle::Manager::EffectManager;
using State = ContainerComponent::ContainerState;

// Each test here enters one or more rooms, touches objects found by their data name, and reads the
// outcome back from several places: the picture and position, the stored values in jObject, the
// effects now showing, the sounds heard and the raised events. The helpers below turn those into
// values that can be compared. Many tests end with Leave and a second Enter, to tell what is
// stored with the room from what lasts one visit.
class RoomTablesTest : public PropsFixture {
 protected:
  // The picture an object shows, as an index into its own pictures (-1: none or another).
  static int Face(BaseComponent* c, engine::SpriteRenderer* r = nullptr) {
    // Without a renderer the object's own is used. The music room's statue passes its child's
    // renderer, because its pictures are shown on the child.
    if (!r) r = c->Renderer();
    // The first match wins, so a picture listed twice reports its lower index.
    for (size_t i = 0; i < c->sprites.size(); ++i)
      if (r && r->sprite() == c->sprites[i]) return static_cast<int>(i);
    return -1;
  }
  static engine::Transform* Child(BaseComponent* c, const char* name) { return c->transform()->Find(name); }
  // A null transform counts as hidden, so the result of Child can be passed straight in without a
  // check.
  static bool Shown(engine::Transform* t) { return t && t->gameObject()->activeSelf(); }
  // The effects of that name now playing or shown.
  static int Showing(const std::string& effect) {
    // Counts instances, not names: two puffs of one effect showing together give 2.
    int n = 0;
    for (auto& info : EffectManager::Instance()->FindAllActiveEffect()) n += info->name == effect ? 1 : 0;
    return n;
  }
  // One step of an 8-bit colour channel is 1/255, about 0.0039, so this tolerance absorbs float
  // rounding but still tells neighbouring colours apart.
  static bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }
  // The tests pass codes both with and without a leading "#", so the parser has to take either
  // form.
  static engine::Color Html(const char* text) { return ToolsByTovik::MyTools::TryParseHtmlString(text); }
  // An event without a colour matches nothing, not even black. Alpha is compared as well as the
  // three colour channels.
  static bool Same(std::optional<engine::Color> c, engine::Color e) {
    return c && Near(c->r, e.r) && Near(c->g, e.g) && Near(c->b, e.b) && Near(c->a, e.a);
  }
  // The handle is tested before IsActive, since an object that was not chosen may have no tween at
  // all.
  static bool Bobbing(BaseComponent* c) { return c->MoveTween() && c->MoveTween().IsActive(); }
};

TEST_F(RoomTablesTest, Playground) {
  StartOnMap();
  Enter("PlayGround");
  BaseComponent* card = Obj("数字按键1");
  ASSERT_EQ(card->sprites.size(), 3u);
  // The card has pictures 0, 1 and 2, so three taps make one full round, 1, 2 and back to 0. The
  // third tap is the one that proves the wrap, and the stored index has to follow the picture at
  // each step.
  for (int expected : {1, 2, 0}) {
    Tap(card);
    EXPECT_EQ(Face(card), expected);
    EXPECT_EQ(card->jObject["pfIndex"], expected);
  }
  EXPECT_EQ(CountHeard("8翻分数牌"), 3);

  BaseComponent* broom = Obj("扫帚_a");
  Down(broom);
  EXPECT_EQ(Showing("打扫灰尘特效"), 1);
  EXPECT_TRUE(Heard("4扫帚扫地"));
  Up(broom);
  EXPECT_EQ(Showing("打扫灰尘特效"), 0) << "the dust goes with the finger";
}

// The curtains and the lantern are moved by tweens, so their end positions are read only after
// enough time has run. The two curtains treat a second tap differently from the lantern: the front
// one turns round in mid-move, while the lantern ignores it.
TEST_F(RoomTablesTest, Restaurant) {
  StartOnMap();
  Enter("Restaurant");
  BaseComponent* front = Obj("餐厅正视窗帘");
  Tap(front);
  // Only 0.3 s pass, so the second tap lands while the curtain is still moving. The target flips
  // with each tap and not on arrival: two quick taps end at 7.4 and the third ends at 3.1.
  Seconds(0.3f);
  Tap(front);  // a click during the tween starts the new one from where the curtain is
  Seconds(0.7f);
  EXPECT_NEAR(front->LocalPosition().y, 7.4f, 1e-3);
  Tap(front);
  Seconds(0.7f);
  EXPECT_NEAR(front->LocalPosition().y, 3.1f, 1e-3);
  // The tap that interrupted the tween sounds too, hence three and not two.
  EXPECT_EQ(CountHeard("6窗帘"), 3);

  BaseComponent* side = Obj("餐厅侧视窗帘");
  EXPECT_EQ(side->data->clickWeight, 0);
  Tap(side);
  Seconds(0.7f);
  // The mask and the click weight change together: -0.7 goes with -1, and -3.7 goes with 0.
  // Checking both after each tap catches a curtain whose picture and touch priority drift apart.
  EXPECT_NEAR(Child(side, "mask")->localPosition().x, -0.7f, 1e-3);
  EXPECT_EQ(side->data->clickWeight, -1);
  Tap(side);
  Seconds(0.7f);
  EXPECT_NEAR(Child(side, "mask")->localPosition().x, -3.7f, 1e-3);
  EXPECT_EQ(side->data->clickWeight, 0);

  BaseComponent* photo = Obj("餐厅照片");
  Tap(photo);
  EXPECT_EQ(Face(photo), 1);

  for (const char* shaker : {"白糖", "胡椒"}) {
    SCOPED_TRACE(shaker);
    BaseComponent* s = Obj(shaker);
    // The argument asks for inactive children too. The grains' object is switched off while the
    // shaker is not held, so a search of active children alone would miss it.
    auto* ps = s->transform()->GetComponentInChildren<engine::ParticleSystem>(true);
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(Same(ps->main().startColor.colorMin, std::string(shaker) == "白糖" ? engine::Color(1, 1, 1, 1) : Html("844C4C")));
    EXPECT_NEAR(ps->transform()->localPosition().y, 0.62f, 1e-4);
    Down(s);
    EXPECT_TRUE(ps->gameObject()->activeSelf());
    EXPECT_TRUE(ps->isPlaying());
    Up(s);
    EXPECT_FALSE(ps->gameObject()->activeSelf()) << "grains only while held";
  }
  Seconds(0.5f);
  Down(Obj("白糖"));
  EXPECT_EQ(Obj("白糖")->transform()->GetComponentInChildren<engine::ParticleSystem>(true)->transform()->parent(),
            Obj("白糖")->transform())
      << "a hidden shaker's grains stay its own";
  Up(Obj("白糖"));

  BaseComponent* lantern = Obj("餐厅灯笼");
  Tap(lantern);
  Seconds(1.0f);
  // Sampled one second in, to show that the first tap really started a swing. Without it, the zero
  // angle at the end would also hold for a lantern that did not move.
  const float midSwing = lantern->transform()->eulerAngles().z;
  Tap(lantern);  // ignored while it swings
  // By now 2.1 s have passed since the first tap but only 1.1 s since the second. Had the second
  // tap restarted the swing, the lantern would still be away from rest here.
  Seconds(1.1f);
  EXPECT_NE(midSwing, 0.0f);
  // An angle just under a full turn is the same as one just under zero. The remainder maps
  // 359.9999 to -0.0001, which passes, where a plain comparison with 0 would fail.
  EXPECT_NEAR(std::remainder(lantern->transform()->eulerAngles().z, 360.0f), 0.0f, 1e-3);

  Tap("自动贩卖机");
  EXPECT_TRUE(Heard("5自动贩卖机"));

  BaseComponent* steam = Obj("");
  ASSERT_NE(steam, nullptr);
  EXPECT_TRUE(Same(steam->GetComponent<engine::ParticleSystem>()->main().startColor.colorMin, engine::Color(1, 1, 1, 1)));
}

// Follows the events by their index in raised, so the order of touches matters: a touch that
// raises an event, added between two checks, shifts the later indices.
TEST_F(RoomTablesTest, ArtClassroom) {
  StartOnMap();
  Enter("ArtClassRoom");
  auto* unit = Rindle::Unit::NuboUnit::FindUnit<Rindle::Unit::ArtClassRoom>();
  ASSERT_NE(unit, nullptr);

  // The two announcements came 0.1 s after the set-up, with their objects.
  ASSERT_EQ(CountRaised("刷子赋值到画板涂色类"), 1);
  ASSERT_EQ(CountRaised("美术室蜥蜴食物就绪"), 1);
  // Any name but the first is taken for the lizard food's event, so an extra event from another
  // object would fail here too.
  for (const auto& r : raised)
    EXPECT_EQ(r.object, Obj(r.name == "刷子赋值到画板涂色类" ? "美术室涂色刷子" : "美术室蜥蜴食物"));
  // Emptied so that index 0 below is the first colour chosen by touch, not one of the two
  // announcements.
  raised.clear();

  // Colour selectors: only the chosen one bobs.
  BaseComponent* can = Obj("喷漆罐2");
  BaseComponent* bucket = Obj("颜料桶_黑");
  // Copied before the touch, because bobbing moves the can away from this position.
  const engine::Vector3 canRest = can->LocalPosition();
  Up(can);
  // A selector in this room raises one event per touch. The chalks of the classroom and the
  // laboratory raise two, a colour and then a width.
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_TRUE(Same(raised[0].colour, Html("FF9136")));
  EXPECT_EQ(raised[0].object, can);
  EXPECT_TRUE(Bobbing(can));
  EXPECT_FALSE(Bobbing(Obj("喷漆罐0")));
  // Gives the can time to bob away from its rest. If the bucket were chosen at once, the check
  // that the can returns would pass without anything having to put it back.
  Seconds(0.5f);
  Up(bucket);
  EXPECT_TRUE(Same(raised[1].colour, Html("#2B2B2B")));
  EXPECT_FALSE(Bobbing(can));
  EXPECT_NEAR(can->LocalPosition().y, canRest.y, 1e-4) << "the can is back at rest";
  EXPECT_TRUE(Bobbing(bucket));

  // Album switches slide their secret containers open and shut.
  BaseComponent* album = Obj("相册机关1");
  // The room's unit has to hold the same two containers that the data names find. The states
  // checked below are read through the unit.
  ASSERT_EQ(unit->secretContainer1.get(), Obj("秘密容器1"));
  ASSERT_EQ(unit->secretContainer2.get(), Obj("秘密容器2"));
  Tap(album);
  Seconds(0.4f);
  EXPECT_NEAR(album->LocalPosition().x, -8.1f, 1e-3);
  EXPECT_EQ(album->jObject["state"], true);
  EXPECT_EQ(unit->secretContainer1->state, State::On);
  Tap(album);
  Seconds(0.4f);
  EXPECT_NEAR(album->LocalPosition().x, -5.182f, 1e-3);
  EXPECT_EQ(album->jObject["state"], false);
  EXPECT_EQ(unit->secretContainer1->state, State::Off);

  // The drawer starts open; a touch closes it with what it holds.
  BaseComponent* drawer = Obj("美术室抽屉1");
  // For the drawer, data->use means open. Closing it clears the flag and hides both the drawer's
  // child and the crayon inside, so all three are checked.
  ASSERT_TRUE(drawer->data->use);
  Up(drawer);
  EXPECT_FALSE(drawer->data->use);
  EXPECT_FALSE(Shown(Child(drawer, "drawer")));
  EXPECT_FALSE(Obj("美术室蜡笔")->gameObject()->activeSelf());
  EXPECT_TRUE(Heard("11-2关上抽屉"));

  Up(Obj("美术室收音机"));
  EXPECT_TRUE(Heard("主人房间收音机"));
  EXPECT_EQ(Showing("其他的乐器的特效"), 1);

  BaseComponent* book = Obj("美术室书");
  EXPECT_EQ(Face(book), 1) << "a book on the shelf shows its spine";

  BaseComponent* curtain = Obj("美术室窗帘");
  EXPECT_EQ(curtain->data->clickWeight, 0);
  Tap(curtain);
  Seconds(0.6f);
  // The mask at 0.22 goes with weight -1 and at 3.36 with weight 0, so a curtain has to change its
  // weight back as well as its position.
  EXPECT_NEAR(Child(curtain, "mask")->localPosition().x, 0.22f, 1e-3);
  EXPECT_EQ(curtain->data->clickWeight, -1);
  Tap(curtain);
  Seconds(0.6f);
  EXPECT_NEAR(Child(curtain, "mask")->localPosition().x, 3.36f, 1e-3);
  EXPECT_EQ(curtain->data->clickWeight, 0);
  EXPECT_EQ(CountHeard("1窗帘拉开关闭"), 2);

  BaseComponent* lantern = Obj("美术室灯笼");
  auto* stars = Child(lantern, "stars")->gameObject()->GetComponent<engine::ParticleSystem>();
  EXPECT_FALSE(stars->isPlaying());
  Up(lantern);
  EXPECT_TRUE(stars->isPlaying());
  Up(lantern);
  // Stopping a particle system ends its emission, but grains already out may live on. That is why
  // isEmitting is read here and not isPlaying.
  Run(1);
  EXPECT_FALSE(stars->isEmitting());

  Up(Obj("美术室警报器"));
  EXPECT_TRUE(Heard("9上课铃"));

  EXPECT_EQ(unit->allStain.size(), 3u);
  auto* cleaners = Rindle::Manager::EventManager::Instance()->components_clean_up.get();
  ASSERT_NE(cleaners, nullptr);
  EXPECT_EQ(cleaners->Count(), 2) << "the broom and the mop";
  Down(Obj("美术室拖把"));
  EXPECT_EQ(Showing("打扫灰尘特效"), 1);
  Up(Obj("美术室拖把"));

  Up(Obj("消防洒水器"));
  EXPECT_EQ(Obj("消防洒水器")->jObject["open"], true);
  EXPECT_EQ(Showing("向下喷水的特效"), 1);
  EXPECT_TRUE(Heard("8洒水灭火器"));

  BaseComponent* globe = Obj("美术室地球仪");
  // Read before the touch, since the check measures distance travelled: 0.6 to the left in one
  // second. The wide tolerance of 0.05 leaves room for the clock advancing in whole frames.
  const float strip = globe->transform()->GetChild(1)->localPosition().x;
  Up(globe);
  Seconds(1.0f);
  EXPECT_NEAR(globe->transform()->GetChild(1)->localPosition().x, strip - 0.6f, 0.05f);

  // What a visit changed comes back on the next one: the drawer stays shut with its contents
  // hidden, the album switch and the sprinkler keep their states.
  Tap(album);
  // The tap just before was the album's third, so its state went true, false, true and has to be
  // found true again. Objects are looked up by name after Enter and the earlier pointers are not
  // reused, while the unit's pointer is kept across visits.
  Leave();
  Enter("ArtClassRoom");
  EXPECT_FALSE(Obj("美术室抽屉1")->data->use);
  EXPECT_FALSE(Shown(Child(Obj("美术室抽屉1"), "drawer")));
  EXPECT_FALSE(Obj("美术室蜡笔")->gameObject()->activeSelf());
  EXPECT_EQ(Obj("相册机关1")->jObject["state"], true);
  EXPECT_EQ(unit->secretContainer1->state, State::On);
  EXPECT_EQ(Showing("向下喷水的特效"), 1);
  EXPECT_FALSE(Bobbing(Obj("颜料桶_黑"))) << "no selector bobs on a fresh visit";
}

// Several objects here are two-way switches, so the number of touches so far decides what the next
// one does. The speaker in particular has to be off before the last part of the test.
TEST_F(RoomTablesTest, MusicRoom) {
  StartOnMap();
  Enter("MusicRoom");
  auto* unit = Rindle::Unit::NuboUnit::FindUnit<Rindle::Unit::MusicRoom>();

  BaseComponent* speaker = Obj("音乐室音箱");
  Up(speaker);
  EXPECT_TRUE(Shown(speaker->transform()->GetChild(0)));
  EXPECT_TRUE(Heard("6音箱"));
  Up(speaker);
  EXPECT_FALSE(Shown(speaker->transform()->GetChild(0)));

  BaseComponent* statue = Obj("音乐室雕像");
  EXPECT_NEAR(statue->boxCollider->size().x, 2.15f, 1e-4);
  EXPECT_NEAR(statue->boxCollider->size().y, 2.67f, 1e-4);
  // The carving is shown on the first child, not on the statue's own renderer. Expecting 3 after
  // one touch and 2 after three fits a round over indices 2, 3 and 4 that leaves out pictures 0
  // and 1.
  auto* carving = statue->transform()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>();
  Up(statue);
  EXPECT_EQ(Face(statue, carving), 3) << "the carvings are the statue's pictures from the third on";
  Up(statue);
  Up(statue);
  EXPECT_EQ(Face(statue, carving), 2);
  EXPECT_TRUE(Heard("2点击木雕变化"));

  for (const char* frame : {"音乐室布幕", "音乐室画像", "音乐室图纸"}) {
    Up(Obj(frame));
    EXPECT_EQ(Face(Obj(frame)), 1) << frame;
  }

  BaseComponent* box = Obj("音乐室箱子");
  Up(box);
  EXPECT_FALSE(Obj("音乐室玩具")->gameObject()->activeSelf()) << "the first touch shuts the open box";
  EXPECT_FALSE(Shown(Child(box, "open")));
  Up(box);
  EXPECT_TRUE(Obj("音乐室玩具")->gameObject()->activeSelf());

  BaseComponent* cymbal = Obj("音乐室架子鼓吊镲1");
  Up(cymbal);
  // The second touch comes 0.2 s into the swing and must add no sound. After another 0.5 s the
  // cymbal is level again and the third touch counts, which makes two sounds from three touches.
  Seconds(0.2f);
  Up(cymbal);  // busy: nothing
  EXPECT_EQ(CountHeard("5架子鼓"), 1);
  EXPECT_NE(unit->drumKitSound, nullptr);
  Seconds(0.5f);
  EXPECT_NEAR(std::remainder(cymbal->transform()->GetChild(0)->localEulerAngles().z, 360.0f), 0.0f, 1e-3);
  Up(cymbal);
  EXPECT_EQ(CountHeard("5架子鼓"), 2) << "the swing has ended";
  Up(Obj("音乐室架子鼓吊镲2"));
  // Caught in mid-motion, because this cymbal reacts by being squashed in height and not by
  // turning.
  Seconds(0.15f);
  EXPECT_LT(Obj("音乐室架子鼓吊镲2")->transform()->GetChild(0)->localScale().y, 1.0f);

  BaseComponent* ball = Obj("音乐室灯球");
  auto* arm = ball->GetComponent<engine::ArmatureComponent>();
  Up(ball);
  // The ball switches between "hd", which runs, and "1", which is left standing. The third touch
  // shows that it goes back to "hd" and does not stay stopped.
  EXPECT_EQ(arm->animation().lastAnimationName(), "hd");
  EXPECT_TRUE(arm->animation().isPlaying());
  Up(ball);
  EXPECT_EQ(arm->animation().lastAnimationName(), "1");
  EXPECT_FALSE(arm->animation().isPlaying());
  Up(ball);
  EXPECT_EQ(arm->animation().lastAnimationName(), "hd");

  Down(Obj("音乐室小猫1"));
  Down(Obj("音乐室小猫2"));
  EXPECT_TRUE(Heard("4-2橙色猫"));
  EXPECT_TRUE(Heard("4-1灰色猫咪叫"));
  Up(Obj("音乐室警铃"));
  EXPECT_TRUE(Heard("9上课铃"));

  // Leaving while the speaker plays stops it; the next visit starts silent.
  Up(speaker);
  Leave();
  Enter("MusicRoom");
  EXPECT_FALSE(Shown(Obj("音乐室音箱")->transform()->GetChild(0)));
}

// Checks what each touch does, then leaves with the projector lowered, the curtain moved and the
// locker open, and expects those three to be found so again.
TEST_F(RoomTablesTest, Classroom) {
  StartOnMap();
  Enter("ClassRoom");
  auto* unit = Rindle::Unit::NuboUnit::FindUnit<Rindle::Unit::ClassRoom>();

  BaseComponent* cabinet = Obj("教室消防柜");
  // An ASSERT, because element 0 is read repeatedly below.
  ASSERT_EQ(unit->boxContainers.size(), 1u);
  EXPECT_EQ(unit->boxContainers[0]->state, State::Off);
  Up(cabinet);
  EXPECT_EQ(Face(cabinet), 1);
  EXPECT_EQ(cabinet->data->clickWeight, -1);
  EXPECT_EQ(unit->boxContainers[0]->state, State::On);
  Up(cabinet);
  EXPECT_EQ(Face(cabinet), 0);
  EXPECT_EQ(cabinet->data->clickWeight, 0);
  EXPECT_EQ(unit->boxContainers[0]->state, State::Off);
  EXPECT_FALSE(unit->boxContainers[0]->CanComeIn(Obj("教室书本"))) << "a closed cabinet takes nothing";

  BaseComponent* locker = Obj("教室储物柜");
  // The collider's depth follows the door: -1 while shut and 1 once open. The bag inside is shown
  // or hidden along with it.
  EXPECT_NEAR(locker->boxCollider->center().z, -1.0f, 1e-4) << "closed after the panel hid";
  EXPECT_EQ(Face(locker), 1);
  EXPECT_FALSE(Obj("教室书包")->gameObject()->activeSelf());
  Down(locker);
  Up(locker);
  EXPECT_EQ(Face(locker), 0);
  EXPECT_NEAR(locker->boxCollider->center().z, 1.0f, 1e-4);
  EXPECT_TRUE(Obj("教室书包")->gameObject()->activeSelf());
  EXPECT_EQ(locker->jObject["mcss"], true);
  EXPECT_TRUE(Heard("7开关储藏柜门"));

  BaseComponent* board = Obj("教室展示板");
  // Five touches on four pictures, so the round passes its end, 3 to 0, and carries on to 1.
  for (int expected : {1, 2, 3, 0, 1}) {
    Up(board);
    EXPECT_EQ(Face(board), expected);
  }

  BaseComponent* window = Obj("教室侧窗");
  Down(window);
  Up(window);
  EXPECT_NEAR(window->LocalPosition().y, 1.31f, 1e-4);
  EXPECT_EQ(window->jObject["CurtainSwitch"], true);
  EXPECT_EQ(Face(window), 1) << "its picture advances too";
  EXPECT_TRUE(Heard("窗帘拉开和关闭"));

  BaseComponent* speaker = Obj("教室喇叭");
  Up(speaker);
  EXPECT_EQ(Showing("音箱声音的音波"), 1);
  EXPECT_TRUE(Heard("播音喇叭"));
  Up(speaker);
  EXPECT_EQ(Showing("音箱声音的音波"), 0);

  // The projector's state and picture index are stored on this object, not on the buttons, the
  // screen or the picture that show them. Button 1 changes state and button 3 changes index.
  BaseComponent* group = Obj("Group");
  BaseComponent* screen = Obj("教室投影仪2");
  EXPECT_NEAR(screen->LocalPosition().y, 3.0f, 1e-4);
  Up(Obj("教室投影仪1"));
  Seconds(1.1f);
  EXPECT_NEAR(screen->LocalPosition().y, -2.47f, 1e-3);
  EXPECT_EQ(group->jObject["state"], true);
  EXPECT_TRUE(Heard("6投影仪"));
  EXPECT_NE(unit->projectorSound, nullptr);
  Up(Obj("教室投影仪3"));
  // Taken from the stored value and not fixed, so the test holds whichever picture comes up. The
  // same number is compared again on the next visit.
  const int picture = group->jObject["index"];
  EXPECT_EQ(Face(Obj("教室投影画面")), picture);

  // Chalks choose on touch-down, the eraser on touch-up; only the chosen one bobs.
  Down(Obj("教室粉笔2"));
  // A choice raises two events, the colour and then the width. The chalk fills 0 and 1 and the
  // eraser 2 and 3, and this count also proves that nothing was raised earlier in the test.
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_TRUE(Same(raised[0].colour, Html("#25A8D3")));
  EXPECT_EQ(raised[1].width, 0.1f);
  Up(Obj("黑板擦"));
  EXPECT_TRUE(Same(raised[2].colour, Html("#F4F5F7")));
  EXPECT_EQ(raised[3].width, 0.5f);
  EXPECT_TRUE(Bobbing(Obj("黑板擦")));
  EXPECT_FALSE(Bobbing(Obj("教室粉笔2")));

  BaseComponent* pen = Obj("教室铅笔");
  ASSERT_GE(pen->sprites.size(), 2u);
  // Puts the second picture on first, so that the touch has something to undo. A pen already
  // showing picture 0 would pass without any reaction.
  pen->Renderer()->SetSprite(pen->sprites[1]);  // held
  Down(pen);
  EXPECT_EQ(Face(pen), 0) << "a held pen keeps its first picture";

  BaseComponent* cap = Obj("学士帽");
  EXPECT_NEAR(cap->boxCollider->size().x, 2.0f, 1e-4);
  EXPECT_NEAR(cap->boxCollider->center().y, 0.33f, 1e-4);

  Down(Obj("教室灭火器"));
  EXPECT_EQ(Showing("灭火器的烟"), 1);
  Up(Obj("教室灭火器"));
  EXPECT_EQ(Showing("灭火器的烟"), 0);

  // The projector and the curtain come back as they were left; the fire cabinet is shut again.
  Leave();
  Enter("ClassRoom");
  EXPECT_NEAR(Obj("教室投影仪2")->LocalPosition().y, -2.47f, 1e-3);
  EXPECT_EQ(Face(Obj("教室投影画面")), picture);
  EXPECT_NEAR(Obj("教室侧窗")->LocalPosition().y, 1.31f, 1e-4);
  EXPECT_EQ(Face(Obj("教室储物柜")), 0) << "the locker stays open";
  // The unit is kept between visits, so a list that was only appended to would hold two boxes by
  // now.
  EXPECT_EQ(unit->boxContainers.size(), 1u) << "only this visit's cabinet box";
  EXPECT_EQ(unit->boxContainers[0]->state, State::Off);
}

TEST_F(RoomTablesTest, Laboratory) {
  StartOnMap();
  Enter("Laboratory");

  BaseComponent* drawer = Obj("教室抽屉1");
  EXPECT_NEAR(drawer->transform()->GetChild(0)->gameObject()->GetComponent<engine::BoxCollider2D>()->size().x, 1.37f, 1e-4);
  Up(drawer);
  EXPECT_TRUE(Heard("7开关橱门"));

  auto* light = dynamic_cast<Rindle::Component::LightComponent*>(Obj("实验室小灯光1"));
  ASSERT_NE(light, nullptr);
  // The expected angle is taken from the light's own state, 0 when lit and 35 when not, so the
  // check does not depend on how the light is shipped.
  EXPECT_NEAR(Child(light, "switch")->localEulerAngles().z, light->lightState ? 0.0f : 35.0f, 1e-3);

  BaseComponent* screen = Obj("实验室屏幕");
  ASSERT_EQ(screen->sprites.size(), 4u);
  // The stored index goes 2, 3 and then 1, leaving out 0. Index 1 stands for the blinking picture,
  // which may show picture 0 or 1 at a given moment, hence the looser check after the loop.
  for (int stored : {2, 3, 1}) {
    Down(screen);
    EXPECT_EQ(screen->jObject["index"], stored);
  }
  EXPECT_EQ(Face(screen) <= 1, true) << "back to the blinking picture";

  BaseComponent* plant = Obj("办公室盆栽");
  auto* plantArm = plant->GetComponent<engine::ArmatureComponent>();
  EXPECT_EQ(plantArm->armature()->GetSlot("Penzai_9")->pose().displayIndex, 1);
  Up(plant);
  EXPECT_EQ(plantArm->animation().lastAnimationName(), "dj");
  Seconds(1.0f);
  EXPECT_EQ(plantArm->animation().lastAnimationName(), "hd");

  BaseComponent* lightScreen = Obj("实验室光幕");
  Up(lightScreen);
  Seconds(1.1f);
  EXPECT_NEAR(Child(lightScreen, "mask")->localPosition().x, 2.1f, 1e-3);
  Up(lightScreen);
  // Read with no wait, unlike the way out: the mask takes up to 1.1 s to reach 2.1 but has to be
  // back at 0 as soon as the second touch is done.
  EXPECT_NEAR(Child(lightScreen, "mask")->localPosition().x, 0.0f, 1e-4);

  Up(Obj("实验室粉笔4"));
  // The colour is the event before the last and the width is the last. Counting from the end keeps
  // these checks independent of what earlier touches raised.
  EXPECT_FALSE(raised.back().name == "美术室黑板选择颜色") << "the width comes last";
  EXPECT_EQ(raised[raised.size() - 2].colour, std::nullopt) << "chalk 4 has no colour";
  Up(Obj("实验室粉笔1"));
  EXPECT_TRUE(Same(raised[raised.size() - 2].colour, engine::Color(1, 1, 1, 1)));
  Up(Obj("黑板擦"));
  EXPECT_TRUE(Same(raised[raised.size() - 2].colour, Html("#09663C")));
  EXPECT_EQ(raised.back().width, 0.5f);

  Tap("实验室细菌游戏按钮");
  EXPECT_NE(std::find(problems.begin(), problems.end(), "viewID--->LaboratoryMiniGameView"), problems.end());
  EXPECT_TRUE(engine::DOTween::IsTweening(Child(Obj("实验室细菌游戏按钮"), "tips")));

  BaseComponent* device = Obj("实验室装置按钮");
  // Emptied so that the count of two below belongs to these two taps alone.
  raised.clear();
  Tap(device);
  EXPECT_EQ(Face(device), 1);
  Tap(device);
  EXPECT_EQ(Face(device), 0);
  EXPECT_EQ(CountRaised("Antigravity"), 2);

  BaseComponent* cradle = Obj("牛顿撞球");
  auto* cradleArm = cradle->GetComponent<engine::ArmatureComponent>();
  EXPECT_EQ(cradleArm->animation().lastAnimationName(), "moren");
  Up(cradle);
  EXPECT_EQ(cradleArm->animation().lastAnimationName(), "dj");
  EXPECT_EQ(cradle->jObject["isPlaying"], true);

  // Door 1 is touched once and left open, to be found at -6.5 on the next visit. Door 2 is touched
  // twice, to cover the way back to 2.27 as well.
  BaseComponent* door = Obj("实验室橱窗门1");
  Up(door);
  Seconds(0.7f);
  EXPECT_NEAR(door->LocalPosition().x, -6.5f, 1e-3);
  EXPECT_EQ(door->jObject["op"], true);
  BaseComponent* door2 = Obj("实验室橱窗门2");
  Up(door2);
  Seconds(0.7f);
  EXPECT_NEAR(door2->LocalPosition().x, 6.5f, 1e-3);
  Up(door2);
  Seconds(0.7f);
  EXPECT_NEAR(door2->LocalPosition().x, 2.27f, 1e-3);
  EXPECT_TRUE(Heard("5推拉玻璃门"));

  Up(Obj("实验室广播喇叭"));
  EXPECT_EQ(Showing("音箱声音的音波"), 1);
  Up(Obj("实验室陨石"));
  EXPECT_GE(Showing("东西销毁生成特效"), 1);

  // Leaving keeps the cradle playing and the door open.
  Leave();
  Enter("Laboratory");
  EXPECT_EQ(Obj("牛顿撞球")->GetComponent<engine::ArmatureComponent>()->animation().lastAnimationName(), "dj");
  EXPECT_NEAR(Obj("实验室橱窗门1")->LocalPosition().x, -6.5f, 1e-3);
  EXPECT_EQ(Showing("音箱声音的音波"), 0) << "the speaker's waves went with the room";
}

// Takes the tap through off, on, a new visit, and off again. The pool's opacity and the stream's
// height have to reach 1 or 0 together with the switch.
TEST_F(RoomTablesTest, LaboratoryTapRunsWithItsPoolAndSoundAndIsFoundRunningOnTheNextVisit) {
  using Rindle::Component::Container::DrinksMachineComponent;
  StartOnMap();
  Enter("Laboratory");
  auto* tap = dynamic_cast<DrinksMachineComponent*>(Obj("实验室水龙头"));
  ASSERT_NE(tap, nullptr);
  EXPECT_FALSE(tap->data->use);
  auto* pool = Child(tap, "pool")->gameObject()->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(pool, nullptr);
  engine::SpriteRenderer* stream = tap->_renderer.get();
  ASSERT_NE(stream, nullptr);
  const bool was = tap->switchState;
  // The whole sequence counts on starting from off. With a tap shipped running, every later
  // expectation would be reversed, so the test stops here.
  ASSERT_FALSE(was) << "the shipped tap is off";
  EXPECT_NEAR(pool->color().a, 0.0f, 1e-4);

  Up(tap);
  Seconds(0.6f);
  EXPECT_TRUE(tap->switchState);
  EXPECT_NEAR(pool->color().a, 1.0f, 1e-3);
  EXPECT_NEAR(stream->transform()->localScale().y, 1.0f, 1e-3);
  EXPECT_EQ(CountHeard("6水龙头"), 1);

  // Left running, it runs on the next visit once the panel has gone.
  Leave();
  Enter("Laboratory");
  // Looked up again for the new visit, where the switch has to be on before any touch.
  tap = dynamic_cast<DrinksMachineComponent*>(Obj("实验室水龙头"));
  ASSERT_NE(tap, nullptr);
  EXPECT_TRUE(tap->switchState);
  Seconds(0.5f);
  EXPECT_NEAR(tap->_renderer->transform()->localScale().y, 1.0f, 1e-3);
  EXPECT_NEAR(Child(tap, "pool")->gameObject()->GetComponent<engine::SpriteRenderer>()->color().a, 1.0f, 1e-3);
  // Sounds are counted over the whole test: one from the touch and one from the tap starting again
  // by itself on this visit.
  EXPECT_EQ(CountHeard("6水龙头"), 2);

  Up(tap);
  Seconds(0.6f);
  EXPECT_FALSE(tap->switchState);
  EXPECT_NEAR(tap->_renderer->transform()->localScale().y, 0.0f, 1e-3);
  EXPECT_NEAR(Child(tap, "pool")->gameObject()->GetComponent<engine::SpriteRenderer>()->color().a, 0.0f, 1e-3);
}

TEST_F(RoomTablesTest, LaboratoryFlaskBubblesOnlyOnTheLitStand) {
  StartOnMap();
  Enter("Laboratory");
  // The bench's things are built after the bench.
  RunUntil([] { return Obj("实验室酒精灯") && Obj("实验室酒精灯架") && Obj("实验室烧瓶"); });
  BaseComponent* flask = Obj("实验室烧瓶");
  auto* lamp = dynamic_cast<Rindle::Component::LightComponent*>(Obj("实验室酒精灯"));
  auto* stand = dynamic_cast<ContainerComponent*>(Obj("实验室酒精灯架"));
  ASSERT_NE(lamp, nullptr);
  ASSERT_NE(stand, nullptr);
  // Looks for the bubbles that target this very flask, and reads whether their object is active.
  // If there is no such effect the answer is false, the same as for hidden bubbles.
  auto bubbles = [&] {
    for (auto& info : EffectManager::Instance()->effectInfos)
      if (info->name == "实验室气泡" && info->Particle() && info->Target() == flask->transform())
        return info->Particle()->gameObject()->activeSelf();
    return false;
  };
  Up(flask);
  EXPECT_FALSE(bubbles()) << "not on the stand";
  stand->ComeIn(flask);
  Seconds(0.4f);
  if (!lamp->lightState) Up(lamp);  // the lamp switches itself on its own touch-up
  lamp->lightState = true;
  Up(lamp);
  Up(flask);
  EXPECT_TRUE(bubbles());
  // The flask is not touched again after this, so the lamp's own touch-up has to end the bubbles.
  lamp->lightState = false;
  Up(lamp);
  EXPECT_FALSE(bubbles()) << "the lamp went out";
}

// Leaves the room twice. The first return shows that the moved door and the blowing wind are kept,
// and the second that a wind switched off is kept as well.
TEST_F(RoomTablesTest, Office) {
  StartOnMap();
  Enter("OfficeRoom");

  BaseComponent* door = Obj("办公室橱柜门");
  EXPECT_NEAR(door->LocalPosition().x, 6.1f, 1e-4);
  Up(door);
  Seconds(1.1f);
  EXPECT_NEAR(door->LocalPosition().x, 8.5f, 1e-3);
  EXPECT_EQ(door->jObject["right"], true);
  EXPECT_TRUE(Heard("6推拉门"));

  BaseComponent* conditioner = Obj("办公室空调");
  EXPECT_EQ(Showing("空调的风"), 0);
  Up(conditioner);
  EXPECT_EQ(Showing("空调的风"), 1);
  EXPECT_EQ(conditioner->jObject["a"], true);

  BaseComponent* plant = Obj("办公室盆栽");
  Up(plant);
  EXPECT_EQ(plant->GetComponent<engine::ArmatureComponent>()->animation().lastAnimationName(), "dj");
  EXPECT_TRUE(Heard("7点击会卷藤的植物"));

  EXPECT_NEAR(Obj("办公室电脑")->boxCollider->center().z, 1.0f, 1e-4);
  BaseComponent* monitor = Obj("办公室电脑屏幕");
  Tap(monitor);
  EXPECT_EQ(Face(monitor), 1);

  // The microwave: closing it with bread inside glows for a second, then puffs.
  BaseComponent* oven = Obj("办公室微波炉");
  EXPECT_FALSE(oven->data->use) << "closed";
  Up(oven);
  EXPECT_TRUE(oven->data->use);
  EXPECT_EQ(oven->jObject["Open"], true);
  EXPECT_NEAR(oven->boxCollider->center().z, 3.0f, 1e-4);
  Up(oven);
  EXPECT_TRUE(Shown(Child(oven, "fire")));
  // Counted after the oven shuts but before the glow ends, so that only the puff it gives at the
  // end adds one, whatever other puffs are showing.
  const int puffs = Showing("东西销毁生成特效");
  Seconds(1.1f);
  EXPECT_FALSE(Shown(Child(oven, "fire")));
  EXPECT_EQ(Showing("东西销毁生成特效"), puffs + 1);
  EXPECT_EQ(CountHeard("5开关微波炉门"), 2);

  Up(Obj("办公室粉笔3"));
  // Each touch raises a colour and then a width, so the three colours lie at 0, 2 and 4 and the
  // eraser's width at 5. A chalk without a colour still raises both events.
  EXPECT_EQ(raised[0].colour, std::nullopt) << "chalk 3 lies beyond the palette";
  Up(Obj("办公室粉笔0"));
  EXPECT_TRUE(Same(raised[2].colour, Html("D80A00")));
  Up(Obj("黑板擦"));
  EXPECT_TRUE(Same(raised[4].colour, engine::Color(1, 1, 1, 1)));
  EXPECT_EQ(raised[5].width, 0.5f);

  // The door and the wind come back on the next visit; switched off, the wind stays off.
  Leave();
  Enter("OfficeRoom");
  EXPECT_NEAR(Obj("办公室橱柜门")->LocalPosition().x, 8.5f, 1e-4);
  EXPECT_EQ(Showing("空调的风"), 1);
  EXPECT_TRUE(Obj("办公室微波炉")->data->use == false) << "shut when left";
  Up(Obj("办公室空调"));
  // The wind is given two seconds to go before it is counted, and the room is then entered once
  // more to see that it stays off.
  Seconds(2.0f);
  EXPECT_EQ(Showing("空调的风"), 0);
  Leave();
  Enter("OfficeRoom");
  EXPECT_EQ(Showing("空调的风"), 0);
}

TEST_F(RoomTablesTest, MusicRoomBenchStartsAndStopsThePiano) {
  StartOnMap();
  Enter("MusicRoom");
  auto* unit = Rindle::Unit::NuboUnit::FindUnit<Rindle::Unit::MusicRoom>();
  Rindle::Component::MusicINSTComponent* piano = unit->piano.get();
  ASSERT_NE(piano, nullptr) << "the walk publishes the piano";
  // The cast brings both pointers to the same base type, so that they compare as one object.
  EXPECT_EQ(static_cast<BaseComponent*>(piano), Obj("音乐室钢琴"));
  auto* bench = dynamic_cast<ContainerComponent*>(Obj("音乐室钢琴椅"));
  ASSERT_NE(bench, nullptr);
  BaseComponent* toy = Obj("音乐室玩具");
  EXPECT_FALSE(piano->IsPlaying());
  bench->ComeIn(toy);
  Run(2);
  EXPECT_TRUE(piano->IsPlaying()) << "anything put on the bench starts the piano";
  // Something is taken off the bench by its instance id, while it is put on by its pointer.
  bench->ComeOut(toy->data->instanceId);
  Run(2);
  EXPECT_FALSE(piano->IsPlaying());
}

// The buttons that start a game show whole in the view a room opens with.
TEST_F(RoomTablesTest, GameButtonsShowWholeInTheFirstView) {
  StartOnMap();
  const std::vector<std::pair<std::string, std::string>> buttons = {
      {"PlayGround", "小游戏按键"}, {"Restaurant", "小游戏按键"}, {"ArtClassRoom", "小游戏按键"},
      {"MusicRoom", "小游戏按键"},  {"ClassRoom", "小游戏按键"},  {"Laboratory", "小游戏按键"},
      {"Laboratory", "实验室细菌游戏按钮"}, {"OfficeRoom", "小游戏按键"}};
  // One room is entered straight after another, with no Leave between them. The laboratory has two
  // such buttons and so is entered twice.
  for (const auto& [room, name] : buttons) {
    SCOPED_TRACE(room + " " + name);
    Enter(room);
    BaseComponent* button = Obj(name);
    ASSERT_NE(button, nullptr);
    auto* sr = button->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    // The viewport's corners (0,0) and (1,1) give the world rectangle in view. All four sides of
    // the button must lie within it, and touching the edge is allowed.
    const engine::Vector3 low = cam->ViewportToWorldPoint({0, 0, 0}), high = cam->ViewportToWorldPoint({1, 1, 0});
    const engine::Bounds b = sr->bounds();
    EXPECT_GE(b.min().x, low.x);
    EXPECT_LE(b.max().x, high.x);
    EXPECT_GE(b.min().y, low.y);
    EXPECT_LE(b.max().y, high.y);
  }
}

// Both makers are pushed past their caps and must stop exactly there, and the full counts must
// then survive a new visit.
TEST_F(RoomTablesTest, OfficePrinterAndCupStackStopAtWhatOneRoomHolds) {
  using Rindle::Other::CupFactory;
  using Rindle::Other::Printer;
  StartOnMap();
  Enter("OfficeRoom");
  BaseComponent* printer = Obj("办公室打印机");
  Up(printer);
  Run(2);
  EXPECT_EQ(Printer::SheetsInRoom(), 1);
  EXPECT_TRUE(Heard("3打印机运行"));
  // One sheet is already out, so with these there are MaxSheets + 3 attempts. The last three go
  // beyond the cap and must print nothing but leave a message among the problems.
  for (int i = 0; i < Printer::MaxSheets + 2; ++i) Up(printer);
  Run(2);
  EXPECT_EQ(Printer::SheetsInRoom(), Printer::MaxSheets);
  EXPECT_NE(std::find_if(problems.begin(), problems.end(),
                         [](const std::string& m) { return m.find("the printer prints no more") != std::string::npos; }),
            problems.end());

  BaseComponent* stack = Obj("办公室水杯创建物");
  // The first check is relative to this count, so it does not matter how many cups the room
  // already holds.
  const int before = CupFactory::CupsInRoom();
  Down(stack);
  Run(2);
  EXPECT_EQ(CupFactory::CupsInRoom(), before + 1) << "a touch on the stack takes a cup off it";
  for (int i = 0; i < CupFactory::MaxCups + 2; ++i) Down(stack);
  Run(2);
  EXPECT_EQ(CupFactory::CupsInRoom(), CupFactory::MaxCups);

  // What was printed and taken is kept with the room, within the caps.
  Leave();
  Enter("OfficeRoom");
  // Exactly the cap again: a restored sheet or cup must be neither lost nor added twice.
  EXPECT_EQ(Printer::SheetsInRoom(), Printer::MaxSheets);
  EXPECT_EQ(CupFactory::CupsInRoom(), CupFactory::MaxCups);
}

}  // namespace
}  // namespace props_test
