// A store left by a real run, then edited the way a broken device, a half-written file or a
// curious user might leave it. Whatever it holds, the game starts, enters the room, leaves,
// starts again and enters again, logs what it found, and builds the room from the stored
// records where they are sound, else from the shipped ones; unreadable texts are kept aside.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Harness.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

using e2e::E2E;
using e2e::Json;
using e2e::RunResult;
using e2e::Script;
using engine::PlayerPrefs;

// The ids in Cases() and several keptAside keys, such as "Restaurantinfo", spell this room's name
// out, so another room needs those changed too.
const std::string kRoom = "Restaurant";

// The ids the room must hold when its stored records are given up. The parse is told not to throw,
// so a missing or broken asset gives an empty set, and the comparison with the ids found in the
// store then fails.
std::set<std::string> ShippedIds(const std::string& file) {
  std::ifstream in(std::string(SCHOOLTOWN_ASSETS_DIR) + "/Resources/TextAsset/DefaultInfo/" + file + ".json");
  Json array = Json::parse(in, nullptr, false);
  std::set<std::string> ids;
  if (array.is_array())
    for (const auto& r : array)
      if (r.is_object() && r.contains("instanceId")) ids.insert(r["instanceId"].get<std::string>());
  return ids;
}

// Deep(3) is "[[[]]]": well-formed JSON at any level, so nothing but its depth can be objected to.
std::string Deep(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Edits one record of a stored record array.
void EditRecords(const std::string& key, const std::function<void(Json& byId)>& edit) {
  // The store must be open here: the test opens it around c.edit().
  Json array = Json::parse(PlayerPrefs::GetString(key), nullptr, false);
  ASSERT_TRUE(array.is_array()) << key;
  // Keyed by id so that an edit can name its record. Each record needs a text instanceId, and of
  // two with the same id the later one would win.
  Json byId = Json::object();
  for (auto& r : array) byId[r["instanceId"].get<std::string>()] = r;
  edit(byId);
  Json out = Json::array();
  // A Json object iterates in key order, so the records go back sorted by id, not in the order the
  // game wrote them.
  for (auto& [id, r] : byId.items()) out.push_back(r);
  PlayerPrefs::SetString(key, out.dump(2));
}

void SetField(const std::string& key, const std::string& id, const std::string& field, Json value) {
  EditRecords(key, [&](Json& byId) {
    // A failed ASSERT leaves just this lambda, and EditRecords still writes the records back; the
    // test stops at its HasFatalFailure check.
    ASSERT_TRUE(byId.contains(id)) << id;
    byId[id][field] = value;
  });
}

// Sets both links to the same object, so the two agree and the loop itself is the one thing wrong.
// The id must be a stored record: unlike SetField, nothing checks that here.
void Parent(const std::string& id, const std::string& parent) {
  EditRecords(kRoom + "info", [&](Json& byId) {
    byId[id]["parentId"] = parent;
    byId[id]["containerId"] = parent;
  });
}

// One way to damage the store and what the next start must make of it. The edit runs in the test's
// own process, between two runs of the game.
struct Case {
  const char* name;
  std::function<void()> edit;
  // A fragment of the error line the first run after the edit must log (none: no line needed).
  const char* logged;
  // The room is built from its stored records (else from the shipped ones).
  bool fromStore;
  // A key whose original text must be kept aside under "Recovery/" + key.
  const char* keptAside = nullptr;
};

// GoogleTest finds this by its name and argument type, and shows the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::vector<Case>& Cases() {
  // The lambdas below copy these strings with [=], because they run long after this function has
  // returned.
  const std::string records = kRoom + "info", placements = "human" + kRoom + "info", header = "DefaultInfo/" + kRoom + "Scene";
  static const std::vector<Case> cases = {
      {"SelfParent", [] { Parent("Restaurant_Plate_3", "Restaurant_Plate_3"); }, "would be under itself", true},
      {"TwoCycle",
       [] {
         Parent("Restaurant_Plate_3", "Restaurant_Cup_2");
         Parent("Restaurant_Cup_2", "Restaurant_Plate_3");
       },
       "would be under itself", true},
      {"LongCycle",
       [] {
         // Four links that close on themselves: Shelf, Pepper, Sugar, Lunchbox, Shelf. No record
         // names itself, so comparing a record's parent with its own id would not find this loop.
         Parent("Restaurant_Shelf_6", "Restaurant_Pepper_8");
         Parent("Restaurant_Pepper_8", "Restaurant_Sugar_7");
         Parent("Restaurant_Sugar_7", "Restaurant_Lunchbox_9");
         Parent("Restaurant_Lunchbox_9", "Restaurant_Shelf_6");
       },
       "would be under itself", true},
      {"DeepRecords", [=] { PlayerPrefs::SetString(records, Deep(100000)); }, "nested deeper than", false,
       "Restaurantinfo"},
      {"DeepRoster", [] { PlayerPrefs::SetString("humaninfo", Deep(100000)); }, "nested deeper than", true,
       "humaninfo"},
      {"DeepHeader", [=] { PlayerPrefs::SetString(header, "{\"isInit\":" + Deep(100000) + "}"); },
       "nested deeper than", true, "DefaultInfo/RestaurantScene"},
      {"NaNOnPlainObject", [=] { SetField(records, "Restaurant_Apple_5", "localPositionX", "NaN"); },
       "not a finite number", true},
      {"InfinityOnPhysicsContainer",
       [=] {
         // JSON has no literal for infinity, so it is stored as text. The 1e39 below is a valid
         // JSON number and finite as a double, but beyond the largest float (about 3.4e38).
         SetField(records, "Restaurant_Plate_3", "localPositionY", "Infinity");
         SetField(records, "Restaurant_Plate_3", "eulerAngles", "-Infinity");
         SetField(records, "Restaurant_Desk_1", "localScale", 1e39);
       },
       "not a finite number", true},
      {"NonFiniteCharacter",
       [=] {
         // Two stores are damaged for the same character: the roster here and the room's
         // placements below.
         SetField("humaninfo", "Kid01", "localScale", 1e39);
         EditRecords(placements, [](Json& byId) {
           byId["Kid01"]["onScroll"] = false;
           byId["Kid01"]["parentId"] = "Restaurant_Ground";
           byId["Kid01"]["localPositionX"] = "NaN";
           byId["Kid01"]["localScale"] = "Infinity";
         });
       },
       "not a finite number", true},
      {"NonFiniteCamera",
       [=] {
         Json h = Json::parse(PlayerPrefs::GetString(header));
         h["camLX"] = "NaN";
         PlayerPrefs::SetString(header, h.dump(2));
       },
       "camera position is not a number", true},
      {"CameraFarOutside",
       [=] {
         // A finite number, so a check for NaN or infinity lets it pass and the camera's limits
         // have to catch it. The test later wants camLX within 100 of zero.
         Json h = Json::parse(PlayerPrefs::GetString(header));
         h["camLX"] = 1e7;
         PlayerPrefs::SetString(header, h.dump(2));
       },
       "brought back within its limits", true},
      {"RecordsNotJson", [=] { PlayerPrefs::SetString(records, "[{\"instanceId\": \"Restaurant_Ground\","); },
       "not valid JSON", false, "Restaurantinfo"},
      {"RecordsWrongShape", [=] { PlayerPrefs::SetString(records, "{\"Restaurant_Ground\": {}}"); }, "not an array",
       false, "Restaurantinfo"},
      {"RecordsEmptyText", [=] { PlayerPrefs::SetString(records, ""); }, "empty", false, "Restaurantinfo"},
      {"RecordsEmptyArray", [=] { PlayerPrefs::SetString(records, "[]"); }, "no record in it", false,
       "Restaurantinfo"},
      {"RecordsAnotherKind", [=] { PlayerPrefs::SetInt(records, 7); }, "a number, not a text", false,
       "Restaurantinfo"},
      {"PlacementsNotJson", [=] { PlayerPrefs::SetString(placements, "nope"); }, "not valid JSON", true,
       "humanRestaurantinfo"},
      {"PlayCountAtTheTop",
       [=] {
         // The largest 32-bit signed value: adding one for the next visit would overflow. No log
         // line is asked for, but pc must still be between 1 and 2147483647 afterwards.
         Json h = Json::parse(PlayerPrefs::GetString(header));
         h["pc"] = 2147483647;
         PlayerPrefs::SetString(header, h.dump(2));
       },
       nullptr, true},
      {"HeaderWrongShape", [=] { PlayerPrefs::SetString(header, "[1, 2]"); }, "not an object", true,
       "DefaultInfo/RestaurantScene"},
  };
  return cases;
}

class HostileStore : public E2E, public ::testing::WithParamInterface<Case> {
 protected:
  // The same visit serves all three runs, so differences between them come from the store and not
  // from the input.
  Script Visit() const {
    Script s = NewScript();
    s.Play().EnterRoom(kRoom).LeaveRoom(kRoom, 2.0);
    return s;
  }
  static constexpr double kVisit = 20.0;
};

// Three runs share one data folder: the first leaves a real store, which is then edited, the
// second meets the damage, and the third shows that what the second saved is sound.
TEST_P(HostileStore, StartsEntersLeavesAndEntersAgain) {
  const Case& c = GetParam();
  RunResult real = Run(Visit(), kVisit);
  ASSERT_EQ(real.exitCode, 0) << real.stderrText.substr(0, 2000);
  ASSERT_TRUE(real.HasKey(kRoom + "info"));

  std::string original;
  {
    // No game process has the store open now, since Run returns after its child has ended.
    ASSERT_TRUE(PlayerPrefs::Open(DataDir()));
    // Closes the store on every way out of this block, a failed assertion or an exception in the
    // edit included, before the next run opens the same folder.
    struct Closer {
      ~Closer() { PlayerPrefs::Close(); }
    } closer;
    c.edit();
    // Read after the edit, as it is the damaged text that must be kept aside. The fallback marks a
    // value that is no text, which is the number 7 of RecordsAnotherKind.
    if (c.keptAside) original = PlayerPrefs::GetString(c.keptAside, "<not a text>");
  }
  // An ASSERT inside the edit's helpers ends the helper, not this test, so the test has to stop
  // here itself.
  if (HasFatalFailure()) return;

  RunResult first = Run(Visit(), kVisit);
  ASSERT_EQ(first.exitCode, 0) << first.stderrText.substr(0, 3000);
  EXPECT_EQ(first.Count(kRoom), 1);
  EXPECT_EQ(first.Scenes().back(), "Map");
  // A case without a fragment counts as logged from the start.
  bool logged = !c.logged;
  for (const auto& m : first.Errors()) logged = logged || m.find(c.logged) != std::string::npos;
  EXPECT_TRUE(logged) << "no error line holds \"" << c.logged << "\"";
  // FaultLines would not do for this run: the complaints it is meant to log, such as "not valid
  // JSON", count as faults there.
  for (const char* report : {"AddressSanitizer", "runtime error:"})
    EXPECT_EQ(first.stderrText.find(report), std::string::npos) << first.stderrText.substr(0, 3000);
  if (c.keptAside) {
    const std::string aside = std::string("Recovery/") + c.keptAside;
    ASSERT_TRUE(first.HasKey(aside)) << aside;
    // The number 7 is expected as the text "7". If the kept value is not a text, its presence is
    // all that is checked.
    if (first.prefs[aside].is_string()) EXPECT_EQ(first.prefs[aside].get<std::string>(), original == "<not a text>" ? "7" : original);
  }

  // The second start finds a sound store: nothing to complain about, the same room again.
  RunResult second = Run(Visit(), kVisit);
  ASSERT_EQ(second.exitCode, 0) << second.stderrText.substr(0, 3000);
  EXPECT_EQ(second.Count(kRoom), 1);
  EXPECT_EQ(e2e::FaultLines(second), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(second));

  // With fromStore the ids come from the run before the edit; no edit is meant to remove a record,
  // so all of them must still be there.
  std::set<std::string> expected = c.fromStore ? std::set<std::string>{} : ShippedIds(kRoom);
  if (c.fromStore)
    for (const auto& [id, r] : real.Objects(kRoom)) expected.insert(id);
  // Both runs are held to this, so damage written back by the first is noticed even if the second
  // would have mended it.
  for (const RunResult* run : {&first, &second}) {
    std::set<std::string> ids;
    for (const auto& [id, r] : run->Objects(kRoom)) {
      ids.insert(id);
      // What was stored is sound: finite places, nobody under itself.
      for (const char* k : {"localPositionX", "localPositionY", "localPositionZ", "localScale", "eulerAngles"})
        EXPECT_TRUE(r[k].is_number()) << id << " " << k << " = " << r[k].dump();
      // This finds a record that is its own parent; longer loops show in the log line expected
      // above.
      EXPECT_NE(r.value("parentId", ""), id);
      EXPECT_NE(r.value("containerId", ""), id);
    }
    EXPECT_EQ(ids, expected);
    for (const auto& [id, r] : run->Characters(kRoom))
      for (const char* k : {"localPositionX", "localPositionY", "localScale"})
        EXPECT_TRUE(r[k].is_number()) << id << " " << k << " = " << r[k].dump();
    Json header = run->Stored(e2e::HeaderKey(kRoom));
    ASSERT_TRUE(header.is_object());
    EXPECT_TRUE(header["camLX"].is_number() && std::fabs(header["camLX"].get<double>()) < 100) << header.dump();
    // The type is tested first because get would throw on a text. Reading as long long keeps a
    // count beyond 2147483647 visible instead of cutting it down to an int.
    EXPECT_TRUE(header["pc"].is_number_integer() && header["pc"].get<long long>() >= 1 &&
                header["pc"].get<long long>() <= 2147483647)
        << header.dump();
  }
}

// The case's name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Edits, HostileStore, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A folder where the device-id file belongs: the id cannot be read or stored, the game says so
// and plays on (the user centre that asks for it included), start after start.
TEST_F(E2E, AFolderNamedLikeTheDeviceIdFileStopsNothing) {
  // Made before the first start, so the game never gets to create a file of that name.
  e2e::fs::create_directories(DataDir() / "device-id");
  // Both starts use the same folder, so the second meets the obstacle again.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("start " + std::to_string(run + 1));
    Script s = NewScript();
    s.Play().EnterRoom("PlayGround").LeaveRoom("PlayGround", 1.5);
    RunResult r = Run(s, 20);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText.substr(0, 3000);
    // The whole list is compared: a scene skipped, repeated or not reached fails here, not just a
    // wrong last one.
    EXPECT_EQ(r.Scenes(), (std::vector<std::string>{"Logo", "Start", "Map", "PlayGround", "Map"}));
    bool said = false;
    for (const auto& m : r.Errors()) said = said || m.find("device-id") != std::string::npos;
    EXPECT_TRUE(said);
    for (const char* report : {"AddressSanitizer", "runtime error:", "Exception in frame hook"})
      EXPECT_EQ(r.stderrText.find(report), std::string::npos) << report;
  }
}

}  // namespace
