// The rooms' props seen from outside: taps on named objects of every room, read back from what
// the rooms store when left (--dump-prefs) and what they play and raise (--trace); toggles that
// keep their state across visits; the guarded mini-game button and the Back button's ad.
#include <algorithm>
#include <string>
#include <vector>

#include "Harness.h"

namespace {

using e2e::E2E;
using e2e::Json;
using e2e::RunResult;
using e2e::Script;

// What a room's record of that data name holds under `key` once the room has been left.
struct Stored {
  std::string name;
  std::string key;
  Json value;
};

struct RoomProps {
  std::string room;
  std::vector<std::string> taps;  // data names, tapped in this order
  std::vector<Stored> stored;
  std::vector<std::string> sounds;  // played by the taps
  std::vector<std::string> events;  // global events the taps raise
};

// Props the camera shows on entry, three or more a room, each read back by what it stores or
// what it plays or raises. Taps are kept apart from each other's objects: a tap aims at the
// middle of the object, and whatever is drawn in front of that point takes it.
const std::vector<RoomProps>& Table() {
  static const std::vector<RoomProps> table = {
      {"Restaurant",
       {"餐厅正视窗帘", "餐厅侧视窗帘", "餐厅照片", "自动贩卖机"},
       {{"餐厅正视窗帘", "localPositionY", 3.1}, {"餐厅侧视窗帘", "dw", -1}, {"餐厅照片", "pfIndex", 1}},
       {"6窗帘", "5自动贩卖机"},
       {}},
      {"PlayGround",
       {"数字按键1", "数字按键2", "数字按键2", "太阳月亮"},
       {{"数字按键1", "pfIndex", 1}, {"数字按键2", "pfIndex", 2}},
       {"8翻分数牌"},
       {}},
      {"ArtClassRoom",
       {"消防洒水器", "相册机关1", "美术室灯开关", "美术室收音机", "喷漆罐2"},
       {{"消防洒水器", "open", true}, {"相册机关1", "state", true}, {"美术室灯开关", "lightState", false}},
       {"8洒水灭火器", "灯开关", "主人房间收音机"},
       {"美术室黑板选择颜色"}},
      {"MusicRoom",
       {"音乐室音箱", "音乐室画像", "音乐室钢琴", "音乐室架子鼓吊镲1", "音乐室图纸"},
       {{"音乐室画像", "pfIndex", 1}, {"音乐室图纸", "pfIndex", 1}},
       {"6音箱", "钢琴", "5架子鼓"},
       {}},
      {"ClassRoom",
       {"消防洒水器", "教室投影仪1", "教室侧窗", "教室储物柜", "教室警报器", "教室粉笔1"},
       {{"消防洒水器", "open", true},
        {"Group", "state", true},
        {"教室侧窗", "CurtainSwitch", true},
        {"教室储物柜", "mcss", true},
        {"教室黑板", "dc", "94CA13FF"}},
       {"6投影仪", "窗帘拉开和关闭", "7开关储藏柜门", "9上课铃"},
       {"美术室黑板选择颜色", "黑板涂色设置笔触宽度"}},
      {"Laboratory",
       {"牛顿撞球", "实验室橱窗门1", "消防洒水器", "实验室水龙头", "实验室装置按钮"},
       {{"牛顿撞球", "isPlaying", true},
        {"实验室橱窗门1", "op", true},
        {"消防洒水器", "open", true},
        {"实验室水龙头", "switchState", true}},
       {"5推拉玻璃门", "8洒水灭火器", "6水龙头"},
       {"Antigravity"}},
      {"OfficeRoom",
       {"办公室橱柜门", "办公室空调", "消防洒水器", "办公室电脑屏幕", "办公室盆栽"},
       {{"办公室橱柜门", "right", true},
        {"办公室空调", "a", true},
        {"消防洒水器", "open", true},
        {"办公室电脑屏幕", "pfIndex", 1}},
       {"6推拉门", "8洒水灭火器", "7点击会卷藤的植物"},
       {}},
  };
  return table;
}

// The stored record of a room with that data name (the first), or null.
Json ByName(const RunResult& run, const std::string& room, const std::string& name) {
  for (const auto& [id, record] : run.Objects(room))
    if (record.value("name", Json()).is_string() && record["name"] == name) return record;
  return nullptr;
}

int CountTrace(const RunResult& run, const std::string& kind, const std::string& name) {
  int n = 0;
  for (const auto& line : run.trace)
    n += line.value("kind", "") == kind && line.value("name", "") == name && (kind != "sound" || line.value("played", false));
  return n;
}

class RoomPropsE2E : public E2E {
 protected:
  void SetUp() override {
    E2E::SetUp();
    // Small props (a sprinkler head, a chalk) are a few pixels wide here, still one apart.
    m_width = 240;
    m_height = 135;
  }
  // The first tap waits for the room's loading panel to go (touches before it land on the panel).
  static constexpr double kFirstTap = 3.0;
  static constexpr double kBetweenTaps = 0.4;
};

TEST_F(RoomPropsE2E, TapsOnEveryRoomsPropsPlayAndRaiseTheirRowsAndStoreWhatTheyChanged) {
  Script script = NewScript();
  script.Play();
  for (const auto& room : Table()) {
    script.EnterRoom(room.room);
    double at = kFirstTap;
    for (const auto& name : room.taps) {
      script.TapObject(room.room, at, name);
      at += kBetweenTaps;
    }
    script.LeaveRoom(room.room, at + 0.6);
  }
  RunResult run = Run(script, 95);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);
  EXPECT_EQ(e2e::FaultLines(run), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(run));
  EXPECT_EQ(run.Count("Map"), static_cast<int>(Table().size()) + 1) << "a room was not left";

  for (const auto& room : Table()) {
    SCOPED_TRACE(room.room);
    for (const auto& s : room.stored) {
      const Json record = ByName(run, room.room, s.name);
      ASSERT_TRUE(record.is_object()) << s.name << " is not stored";
      ASSERT_TRUE(record.contains(s.key)) << s.name << " stores no " << s.key;
      if (s.value.is_number_float())
        EXPECT_NEAR(record[s.key].get<double>(), s.value.get<double>(), 1e-3) << s.name << " " << s.key;
      else
        EXPECT_EQ(record[s.key], s.value) << s.name << " " << s.key;
    }
    for (const auto& sound : room.sounds) EXPECT_GE(CountTrace(run, "sound", sound), 1) << sound;
    for (const auto& event : room.events) EXPECT_GE(CountTrace(run, "event", event), 1) << event;
  }
  // One sound per flip of a score card.
  EXPECT_EQ(CountTrace(run, "sound", "8翻分数牌"), 3);
}

// A second tap on the next visit turns a toggle back only when that visit started from the
// stored state; a tap on the third visit turns it on again.
struct Toggle {
  std::string room;
  std::string tap;     // data name tapped
  std::string record;  // data name whose record keeps the state
  std::string key;
};

const std::vector<Toggle>& Toggles() {
  static const std::vector<Toggle> toggles = {
      {"ClassRoom", "消防洒水器", "消防洒水器", "open"},
      {"ClassRoom", "教室投影仪1", "Group", "state"},
      {"ClassRoom", "教室侧窗", "教室侧窗", "CurtainSwitch"},
      {"ClassRoom", "教室储物柜", "教室储物柜", "mcss"},
      {"OfficeRoom", "办公室橱柜门", "办公室橱柜门", "right"},
      {"OfficeRoom", "办公室空调", "办公室空调", "a"},
      {"Laboratory", "实验室橱窗门1", "实验室橱窗门1", "op"},
  };
  return toggles;
}

TEST_F(RoomPropsE2E, ToggledFurnitureStartsTheNextVisitFromItsStoredState) {
  const std::vector<std::string> rooms = {"ClassRoom", "OfficeRoom", "Laboratory"};
  auto visits = [&](int count, bool tap) {
    Script script = NewScript();
    script.Play();
    for (int visit = 0; visit < count; ++visit)
      for (const std::string& room : rooms) {
        script.EnterRoom(room);
        double at = kFirstTap;
        if (tap)
          for (const auto& t : Toggles())
            if (t.room == room) {
              script.TapObject(room, at, t.tap);
              at += kBetweenTaps;
            }
        script.LeaveRoom(room, at + 0.6);
      }
    return script;
  };
  auto states = [&](const RunResult& run) {
    std::vector<Json> out;
    for (const auto& t : Toggles()) {
      const Json record = ByName(run, t.room, t.record);
      out.push_back(record.is_object() ? record.value(t.key, Json()) : Json());
    }
    return out;
  };

  // Once: on. A visit without taps: still on (the state came back and went out again). Two
  // more tapped visits: off, then on.
  RunResult once = Run(visits(1, true), 45);
  ASSERT_EQ(once.exitCode, 0) << once.stderrText.substr(0, 2000);
  RunResult untouched = Run(visits(1, false), 40);
  ASSERT_EQ(untouched.exitCode, 0) << untouched.stderrText.substr(0, 2000);
  RunResult twice = Run(visits(2, true), 80);
  ASSERT_EQ(twice.exitCode, 0) << twice.stderrText.substr(0, 2000);
  ASSERT_EQ(twice.Count("Map"), 7) << "a room was not left";

  const auto on = states(once), kept = states(untouched), after = states(twice);
  for (std::size_t i = 0; i < Toggles().size(); ++i) {
    const Toggle& t = Toggles()[i];
    SCOPED_TRACE(t.room + " " + t.tap);
    EXPECT_NE(on[i], Json()) << "the first tap stores " << t.key;
    EXPECT_EQ(kept[i], on[i]) << "kept across a visit and a restart";
    EXPECT_EQ(after[i], on[i]) << "a tap on each of two more visits ends where one tap did";
  }
  EXPECT_EQ(e2e::FaultLines(twice), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(twice));
}

TEST_F(RoomPropsE2E, AGuardedGameButtonAsksOncePerVisitAndBackGoesThroughTheAd) {
  Script script = NewScript();
  script.Play();
  // A visit left at once: no interstitial has been shown for half a minute, so Back shows one.
  script.EnterRoom("ClassRoom").LeaveRoom("ClassRoom", kFirstTap);
  for (int visit = 0; visit < 2; ++visit) {
    script.EnterRoom("ClassRoom");
    script.TapObject("ClassRoom", kFirstTap, "小游戏按键");
    if (visit == 0) script.TapObject("ClassRoom", kFirstTap + 0.15, "小游戏按键");
    // The game's own Back returns to the room.
    script.TapObject("testing", 3.0, "Canvas/Button").Tap("testing", 3.3, m_width - 2, m_height - 2);
    script.LeaveRoom("ClassRoom", kFirstTap);
  }
  RunResult run = Run(script, 85);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);
  EXPECT_EQ(e2e::FaultLines(run), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(run));
  EXPECT_EQ(run.Scenes(), (std::vector<std::string>{"Logo", "Start", "Map", "ClassRoom", "Map", "ClassRoom", "testing",
                                                    "ClassRoom", "Map", "ClassRoom", "testing", "ClassRoom", "Map"}));

  // In the room: each ask for the map comes after a press on Back, through the ads (which show
  // an interstitial unless one was shown in the last half minute, and then go on at once).
  int asked = 0, mapAsks = 0, afterBack = 0;
  bool inRoom = false, backPressed = false, firstExitShowedAd = false, adShown = false;
  for (const auto& line : run.trace) {
    const std::string kind = line.value("kind", "");
    const std::string message = line.value("message", "");
    if (kind == "scene") {
      inRoom = line.value("name", "") == "ClassRoom";
      backPressed = adShown = false;
    }
    if (kind == "error" && message == "sceneName--->testing") ++asked;
    if (inRoom && kind == "input" && line.value("object", "") == "Canvas/Back") backPressed = true;
    if (inRoom && kind == "ad" && line.value("call", "") == "ShowInterstitial") adShown = backPressed;
    if (inRoom && kind == "error" && message == "sceneName--->Map") {
      if (++mapAsks == 1) firstExitShowedAd = adShown;
      afterBack += backPressed ? 1 : 0;
    }
  }
  EXPECT_EQ(asked, 2) << "a double tap asks once; the next visit asks again";
  EXPECT_EQ(mapAsks, 3);
  EXPECT_EQ(afterBack, mapAsks) << "the map is asked for only by Back";
  EXPECT_TRUE(firstExitShowedAd) << "Back shows the interstitial before it asks for the map";
}

}  // namespace
