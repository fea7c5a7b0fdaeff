// The object record's stored layout: keys, defaults, tolerant keys, and values JSON numbers
// cannot hold.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Scripts/Model/BaseData.h"

namespace {

using Rindle::Model::BaseData;
using Rindle::Model::ComponentType;
using Rindle::Model::DeriveAbPath;
using Rindle::Model::JObject;
namespace RecordJson = Rindle::Model::RecordJson;

TEST(RecordTest, WritesEveryBaseKeyInStoredOrderWithTheThreeShortNames) {
  BaseData d;
  d.instanceId = "Restaurant_Cup_1";
  d.name = "杯子";
  d.spritesAbPath = std::vector<std::string>{"Atlas/Common/cup", "Atlas/Common/cup_drag"};
  d.clickWeight = 3;
  d.appendix = "{yarn}";
  JObject j;
  // The position comes from the second argument and not from the record's own fields, so a caller
  // passes the live one. The third argument ends up under "hQ".
  d.WriteBaseKeys(j, {1.5f, -2, 0.25f}, true);
  std::vector<std::string> keys;
  for (auto& [k, v] : j.items()) keys.push_back(k);
  // This order is not alphabetical, so the check holds only while JObject keeps keys in the order
  // they were inserted.
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "instanceId", "prefabId", "parentId", "firstParentId", "canEat", "canSit", "canDrag", "name",
                      "sceneName", "containerId", "sortingOrder", "localPositionX", "localPositionY", "localPositionZ",
                      "firstlocalPositionX", "firstlocalPositionY", "firstlocalPositionZ", "localScale",
                      "firstLocalScale", "firstOrder", "eulerAngles", "moveEuler", "startEuler", "abFolder", "abPath",
                      "layer", "use", "componetType", "spritesJArray", "hQ", "dw", "adx"}));
  EXPECT_EQ(j["spritesJArray"], JObject::parse(R"(["Atlas/Common/cup", "Atlas/Common/cup_drag"])"));
  EXPECT_EQ(j["dw"], 3);
  EXPECT_EQ(j["adx"], "{yarn}");
  EXPECT_EQ(j["hQ"], true);
  EXPECT_EQ(j["localPositionX"], 1.5);
  EXPECT_EQ(j["localPositionZ"], 0.25);

  BaseData back;
  // The return value of ReadBaseKeys is the "hQ" flag, not a sign of success: it is true here
  // because true was written, and false in the tests below where the key is absent or empty.
  EXPECT_TRUE(back.ReadBaseKeys(JObject::parse(j.dump(2))));
  EXPECT_EQ(back.instanceId, d.instanceId);
  EXPECT_EQ(back.name, "杯子");
  EXPECT_EQ(back.spritesAbPath, d.spritesAbPath);
  EXPECT_EQ(back.clickWeight, 3);
  EXPECT_EQ(back.appendix, "{yarn}");
  EXPECT_FLOAT_EQ(back.localPositionX, 1.5f);
  EXPECT_FLOAT_EQ(back.localPositionY, -2.0f);
}

TEST(RecordTest, FloatsAreStoredAsTheirShortestText) {
  BaseData d;
  d.firstlocalPositionX = 0.1f;
  JObject j;
  d.WriteBaseKeys(j, {0.3f, 0, 0}, false);
  // The comma in the searched text matters. Widened to double, 0.1f would print as
  // 0.10000000149011612, which also starts with 0.1 but has no comma after it.
  EXPECT_NE(j.dump().find("\"firstlocalPositionX\":0.1,"), std::string::npos) << j.dump();
  EXPECT_NE(j.dump().find("\"localPositionX\":0.3,"), std::string::npos);
}

TEST(RecordTest, MissingKeysReadTheirDocumentedValues) {
  // No "firstLocalScale", "firstOrder", "dw", "hQ" or "adx".
  JObject j = JObject::parse(R"({"instanceId": "a", "localScale": 2, "componetType": 38})");
  BaseData d;
  // Set to 7 beforehand to show that a missing "firstOrder" is overwritten with 0. A missing
  // "prefabId" behaves differently and leaves the field as it was, here at -1. The missing first
  // scale also reads as 0 and is not copied from the localScale of 2.
  d.firstOrder = 7;
  EXPECT_FALSE(d.ReadBaseKeys(j));
  EXPECT_EQ(d.firstLocalScale, 0.0f);
  EXPECT_EQ(d.firstOrder, 0);
  EXPECT_EQ(d.clickWeight, 0);
  EXPECT_EQ(d.appendix, "");
  EXPECT_EQ(d.localScale, 2.0f);
  EXPECT_EQ(d.componetType, ComponentType::Cup);
  EXPECT_EQ(d.prefabId, -1);  // absent required keys keep the record's default
}

TEST(RecordTest, TolerantKeysReadNullLikeTextsAsNothing) {
  // Each entry is raw JSON pasted in as the value, so the first is a real null and the fourth is a
  // string spelling null. A string of blanks counts as nothing too.
  for (const char* value : {"null", "\"\"", "\"None\"", "\"null\"", "\"  \""}) {
    JObject j = JObject::parse(std::string(R"({"dw": )") + value + R"(, "hQ": )" + value + R"(, "adx": )" + value + "}");
    BaseData d;
    EXPECT_FALSE(d.ReadBaseKeys(j)) << value;
    EXPECT_EQ(d.clickWeight, 0) << value;
    EXPECT_EQ(d.appendix, "") << value;
  }
}

TEST(RecordTest, WrongTypesAreRejectedNotGuessed) {
  // A word for a number, a string for a list, a list for "use", and a root that is not an object.
  // Each must throw, unlike the empty values above, which are read as nothing.
  for (const char* bad : {R"({"prefabId": "seven"})", R"({"spritesJArray": "a.png"})", R"({"use": [1]})", "[]"}) {
    BaseData d;
    EXPECT_THROW(d.ReadBaseKeys(JObject::parse(bad)), std::invalid_argument) << bad;
  }
}

TEST(RecordTest, InfinityAndNaNSurviveTheStoredText) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float value;
    // JSON has no literal for infinity, so it is stored as a quoted word. The largest finite
    // float, 3.4028235e38, is the boundary case and must stay a plain number.
    const char* text;
  } cases[] = {{inf, "\"Infinity\""}, {-inf, "\"-Infinity\""}, {3.4028235e38f, "3.4028235e+38"}, {0.5f, "0.5"}};
  for (auto& c : cases) {
    JObject j = JObject::object();
    j["dis"] = RecordJson::Float(c.value);
    std::string text = j.dump(2);
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    EXPECT_EQ(RecordJson::ReadFloat(JObject::parse(text), "dis"), c.value) << text;
  }
  JObject nan = JObject::object();
  nan["dis"] = RecordJson::Float(std::numeric_limits<float>::quiet_NaN());
  // NaN never equals itself, so it cannot join the table above, which compares with EXPECT_EQ.
  EXPECT_TRUE(std::isnan(RecordJson::ReadFloat(JObject::parse(nan.dump()), "dis")));

  // The same through a whole record.
  BaseData d;
  // Two routes are covered: the scale is taken from the record's field, the position from the
  // argument of WriteBaseKeys.
  d.localScale = inf;
  JObject j;
  d.WriteBaseKeys(j, {inf, 0, 0}, false);
  BaseData back;
  back.ReadBaseKeys(JObject::parse(j.dump(2)));
  EXPECT_EQ(back.localScale, inf);
  EXPECT_EQ(back.localPositionX, inf);
}

TEST(RecordTest, AbPathJoinsFolderAndNameWithOneSeparator) {
  struct Case {
    const char* folder;
    const char* name;
    const char* expected;
  } cases[] = {
      {"Common/", "Cup", "Common/Cup"},  {"Common", "Cup", "Common/Cup"},      {"Common//", "/Cup", "Common/Cup"},
      {"", "Cup", "Restaurant/Cup"},     {"null", "Cup", "Restaurant/Cup"},   {"Common/Sub/", "Cup", "Common/Sub/Cup"},
  };
  // Slashes where folder and name meet collapse to one, so "Common//" and "/Cup" give
  // "Common/Cup", while a slash inside the folder stays. An empty folder or the word "null" falls
  // back to the room name, giving "Restaurant/Cup".
  for (auto& c : cases) EXPECT_EQ(DeriveAbPath(c.folder, c.name, "Restaurant"), c.expected) << c.folder << "|" << c.name;
}

}  // namespace
