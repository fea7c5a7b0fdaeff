/*
 * Pins the exact results of helpers that need no scene: text and JSON conversion, bit and curve
 * arithmetic, the rectangle, colour and vector types, the console prefixes and the lookups by name
 * or enum value. Most tests are tables or single calls with a worked answer. The language cache,
 * the logger switches and the registered types outlive a single call, so the tests that use them
 * set the state they need first, and the order of lines inside them matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Scripts/Core/Halvo/MyColor.h"
#include "Scripts/Core/Halvo/MyRect.h"
#include "Scripts/Core/Halvo/Vct3.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "Scripts/Tools/Expand/OtherExpand.h"
#include "engine/platform/Platform.h"
#include "game/fixture/Scoped.h"

using ToolsByTovik::MyTools;
using J = nlohmann::ordered_json;

namespace {

// Empty or blank text counts as null, and so do exactly four words: null, Null, None and none.
// Other capitals do not, and the text is not trimmed before the comparison, so a leading space
// makes " null" an ordinary value.
TEST(MyTools, IsNullTable) {
  struct Case { const char* text; bool isNull; };
  const Case cases[] = {{"", true},      {"   ", true},  {"\t\n", true}, {"null", true},  {"Null", true},
                        {"None", true},  {"none", true},  {"NULL", false}, {"NONE", false}, {" null", false},
                        {"nul", false},  {"0", false},    {"a", false}};
  for (const auto& c : cases) EXPECT_EQ(MyTools::IsNull(c.text), c.isNull) << '"' << c.text << '"';
  EXPECT_TRUE(MyTools::IsNull(static_cast<const char*>(nullptr)));
}

// The first call after a reset fixes the answer, so switching to English changes nothing until
// ResetIsChinese runs. That is why each pass of the loop resets before it asks.
TEST(MyTools, IsChineseIsCachedForTheRun) {
  MyTools::ResetIsChinese();
  engine::Platform::SetSystemLanguage(engine::SystemLanguage::ChineseTraditional);
  EXPECT_TRUE(MyTools::IsChinese());
  engine::Platform::SetSystemLanguage(engine::SystemLanguage::English);
  EXPECT_TRUE(MyTools::IsChinese());
  MyTools::ResetIsChinese();
  EXPECT_FALSE(MyTools::IsChinese());
  for (auto lang : {engine::SystemLanguage::Chinese, engine::SystemLanguage::ChineseSimplified}) {
    MyTools::ResetIsChinese();
    engine::Platform::SetSystemLanguage(lang);
    EXPECT_TRUE(MyTools::IsChinese());
  }
  // Both the forced language and the cached answer are dropped, so later tests do not inherit
  // them.
  engine::Platform::ClearSystemLanguage();
  MyTools::ResetIsChinese();
}

TEST(OtherExpand, GetValueFromJObjectTable) {
  J obj = J::parse(R"({"a":"None","n":5,"f":2.5,"s":"7","blank":"  ","nul":null,"t":true,"txt":"hi",
                      "inf":"Infinity","ninf":"-Infinity","NULL":"NULL","arr":[1,2]})");
  // The text None is treated as null, so the caller gets the type's default: 0 here and an empty
  // string further down. Blank text, a JSON null and a missing name give 0 in the same way.
  EXPECT_EQ(OtherExpand::GetValueFromJObject<int>(obj, "a"), 0);
  EXPECT_EQ(OtherExpand::GetValueFromJObject<int>(obj, "N"), 0);  // names match exactly
  EXPECT_EQ(OtherExpand::GetValueFromJObject<int>(obj, "n"), 5);
  EXPECT_EQ(OtherExpand::GetValueFromJObject<int>(obj, "s"), 7);
  EXPECT_EQ(OtherExpand::GetValueFromJObject<int>(obj, "blank"), 0);
  EXPECT_EQ(OtherExpand::GetValueFromJObject<int>(obj, "nul"), 0);
  EXPECT_FLOAT_EQ(OtherExpand::GetValueFromJObject<float>(obj, "f"), 2.5f);
  EXPECT_TRUE(OtherExpand::GetValueFromJObject<bool>(obj, "t"));
  EXPECT_EQ(OtherExpand::GetValueFromJObject<std::string>(obj, "txt"), "hi");
  EXPECT_EQ(OtherExpand::GetValueFromJObject<std::string>(obj, "n"), "5");
  EXPECT_EQ(OtherExpand::GetValueFromJObject<std::string>(obj, "a"), "");
  EXPECT_EQ(OtherExpand::GetValueFromJObject<std::string>(obj, "NULL"), "NULL");
  EXPECT_EQ(OtherExpand::GetValueFromJObject<float>(obj, "inf"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(OtherExpand::GetValueFromJObject<float>(obj, "ninf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(OtherExpand::GetValueFromJObject<std::vector<int>>(obj, "arr"), (std::vector<int>{1, 2}));
  // A value that does not convert reaches the caller as an error.
  EXPECT_THROW(OtherExpand::GetValueFromJObject<int>(obj, "txt"), std::invalid_argument);
  // NULL in capitals is not one of the null words, so it stays ordinary text: it reads back
  // unchanged as a string and fails to convert to a number.
  EXPECT_THROW((void)OtherExpand::GetValueFromJObject<int>(obj, "NULL"), std::invalid_argument);
  EXPECT_EQ(OtherExpand::GetValueFromJObject<int>(obj, "f"), 2);  // rounds half to even
}

TEST(OtherExpand, InfinityRoundTripsThroughJson) {
  J obj;
  obj["dis"] = OtherExpand::FloatToJson(std::numeric_limits<float>::infinity());
  obj["nan"] = OtherExpand::FloatToJson(std::nan(""));
  obj["x"] = OtherExpand::FloatToJson(1.5);
  // JSON has no number for infinity or NaN, and the library would dump either as null. Going
  // through real text shows that FloatToJson stores a form that survives dump and parse.
  J back = J::parse(obj.dump());
  EXPECT_TRUE(std::isinf(OtherExpand::GetValueFromJObject<float>(back, "dis")));
  EXPECT_TRUE(std::isnan(OtherExpand::GetValueFromJObject<float>(back, "nan")));
  EXPECT_EQ(OtherExpand::GetValueFromJObject<float>(back, "x"), 1.5f);
}

TEST(OtherExpand, TryGetValueAndLists) {
  J obj = J::parse(R"({"a":"None","b":3})");
  EXPECT_EQ(OtherExpand::TryGetValue<int>(obj, "b"), (std::pair<bool, int>{true, 3}));
  EXPECT_EQ(OtherExpand::TryGetValue<int>(obj, "c"), (std::pair<bool, int>{false, 0}));
  // Unlike GetValueFromJObject, this call does not turn None into a default; it hands back the
  // stored text.
  EXPECT_EQ(OtherExpand::TryGetValue<std::string>(obj, "a").second, "None");

  // A list comes back only from two elements up: [1] gives no value, and so does a null pointer,
  // while [1,2] gives both numbers. ReadJsonToList gives no value for [5] either, and malformed
  // text yields no value instead of an exception.
  EXPECT_FALSE(OtherExpand::GetListFromJArray<int>(J::parse("[1]")).has_value());
  EXPECT_FALSE(OtherExpand::GetListFromJArray<int>(static_cast<const J*>(nullptr)).has_value());
  EXPECT_EQ(*OtherExpand::GetListFromJArray<int>(J::parse("[1,2]")), (std::vector<int>{1, 2}));
  EXPECT_FALSE(MyTools::ReadJsonToList<int>("[]").has_value());
  EXPECT_FALSE(MyTools::ReadJsonToList<int>("null").has_value());
  EXPECT_FALSE(MyTools::ReadJsonToList<int>("[5]").has_value());
  EXPECT_FALSE(MyTools::ReadJsonToList<int>("{not json").has_value());
  EXPECT_EQ(*MyTools::ReadJsonToList<std::string>(R"(["x","y"])"), (std::vector<std::string>{"x", "y"}));
}

TEST(MyTools, SmallHelpers) {
  EXPECT_EQ(MyTools::StringUnicode("A中"), "\\u0041\\u4e2d");
  // Each true adds its bit, here 1 + 4 = 5. IntToBoolArray goes the other way with the lowest bit
  // at index 0, so 5 sets entries 0 and 2.
  EXPECT_EQ(MyTools::BooleansToInt({true, false, true}), 5);
  auto flags = MyTools::IntToBoolArray(5);
  EXPECT_TRUE(flags[0] && !flags[1] && flags[2] && !flags[3]);
  EXPECT_EQ(MyTools::IntToBooList(-1).size(), 32u);
  // A quadratic curve at its middle weighs the points 0.25, 0.5 and 0.25: x is 0.5 * 1 + 0.25 * 2
  // = 1 and y is 0.5 * 2 = 1.
  engine::Vector3 p = MyTools::BesselCurve({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 0.5f);
  EXPECT_FLOAT_EQ(p.x, 1.0f);
  EXPECT_FLOAT_EQ(p.y, 1.0f);
  // A difference of 0.005 on each axis still counts as equal, while 0.02 on a single axis is
  // enough to fail.
  EXPECT_TRUE(MyTools::AboutEqualTo(engine::Vector2(1, 1), engine::Vector2(1.005f, 0.995f)));
  EXPECT_FALSE(MyTools::AboutEqualTo(engine::Vector3(1, 1, 1), engine::Vector3(1, 1, 1.02f)));
  EXPECT_EQ(MyTools::TryParseHtmlString("zz"), engine::Color(0, 0, 0, 0));
  EXPECT_EQ(MyTools::getMemory(reinterpret_cast<const void*>(0xabc)), "0xABC");
}

TEST(Halvo, MyRectTable) {
  using Rindle::Halvo::MyRect;
  MyRect r(0, 0, 2, 1);
  struct Case { float x, y; bool inside; };
  // The low edges belong to the rectangle and the high edges do not: (0, 0) is inside, but x = 2
  // or y = 1 is outside. For the same reason r does not contain itself, and a rectangle that
  // starts at x = 2 does not overlap it.
  const Case cases[] = {{0, 0, true}, {2, 0.5f, false}, {1.999f, 0.999f, true}, {1, 1, false}, {-0.001f, 0.5f, false}};
  for (const auto& c : cases) EXPECT_EQ(r.Contains(engine::Vector2(c.x, c.y)), c.inside) << c.x << "," << c.y;
  EXPECT_FALSE(r.Contains(r));
  EXPECT_TRUE(MyRect(-1, -1, 4, 3).Contains(r));
  EXPECT_FALSE(r.Overlaps(engine::Rect(2, 0, 1, 1)));
  EXPECT_TRUE(r.Overlaps(engine::Rect(1.5f, 0.5f, 1, 1)));
  // Converting to engine::Rect puts the centre (1, 1) in x and y, whereas the constructor from
  // engine::Rect takes x and y as the low corner: 1 + 3 gives xMax 4 and 2 + 4 gives yMax 6.
  engine::Rect er = MyRect(0, 0, 2, 2);
  EXPECT_EQ(er, engine::Rect(1, 1, 2, 2));
  MyRect from(engine::Rect(1, 2, 3, 4));
  EXPECT_FLOAT_EQ(from.xMax, 4);
  EXPECT_FLOAT_EQ(from.yMax, 6);
  // Moving the origin keeps the 3 by 4 size, so the centre, corner and area that follow are all
  // measured from (0, 0). The top is the larger y.
  from.SetOrigin({0, 0});
  EXPECT_FLOAT_EQ(from.xMax, 3);
  EXPECT_EQ(from.Center(), engine::Vector2(1.5f, 2));
  EXPECT_EQ(from.TopLeft(), engine::Vector2(0, 4));
  EXPECT_FLOAT_EQ(from.Area(), 12);
}

TEST(Halvo, MyColorAndVct3) {
  using Rindle::Halvo::MyColor;
  using Rindle::Halvo::Vct3;
  for (const char* t : {"FF0000", "#FF0000"}) {
    MyColor c = MyColor::TryParseHtmlString(t);
    EXPECT_EQ(engine::Color(c), engine::Color(1, 0, 0, 1)) << t;
  }
  // Text that cannot be parsed gives all zeros, alpha included, so a failed parse is not the same
  // as opaque black.
  EXPECT_EQ(MyColor::TryParseHtmlString("nope").ToString(), "(0,0,0,0)");
  EXPECT_EQ(MyColor::tiyi_Blue.ToString(), "(0.4,0.8,1,1)");
  // The z values differ by about a millionth: the == operator accepts that, while Equals compares
  // exactly. Use Equals where it has to agree with GetHashCode.
  Vct3 a(1, 2, 3), b(1, 2, 3.000001f);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a.Equals(b));
  EXPECT_TRUE(a.Equals(Vct3(1, 2, 3)));
  EXPECT_EQ(Vct3(1, 2).ToString(), "(1.000, 2.000, 0.000)");
  EXPECT_TRUE((2.0f * a) == Vct3(2, 4, 6));
  EXPECT_TRUE(-a / 2.0f == Vct3(-0.5f, -1, -1.5f));
  EXPECT_EQ(a.GetHashCode(), Vct3(1, 2, 3).GetHashCode());
}

TEST(NuboConsole, SwitchesAndPrefixes) {
  game_test::ScopedLogCapture log;
  NuboConsole::SetloggerEnable(true);
  // A null message still writes a line, which holds only the prefix and its trailing space.
  NuboConsole::Log(nullptr);
  NuboConsole::LogWarning("w");
  NuboConsole::LogError(3);
  NuboConsole::Info(1.5f);
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, "<b><color=white>[日志.Info]</color></b> ");
  EXPECT_EQ(lines[1].level, engine::LogLevel::Warning);
  EXPECT_EQ(lines[1].text, "<b><color=yellow>[日志.Warning]</color></b> w");
  EXPECT_EQ(lines[2].level, engine::LogLevel::Error);
  EXPECT_EQ(lines[2].text, "<b><color=red>[日志.Error]</color></b> 3");
  EXPECT_EQ(lines[3].text, "<b><color=#66CCFF>[日志.Info]</color></b> 1.5");
  log.Clear();
  // The facade reads as off while the engine logger is off, whatever its own flag says.
  engine::Log::SetEnabled(false);
  EXPECT_FALSE(NuboConsole::loggerEnable());
  NuboConsole::LogError("x");
  // The engine logger is switched back on first, so the silence after the next call can only come
  // from the facade's own flag.
  engine::Log::SetEnabled(true);
  NuboConsole::SetloggerEnable(false);
  NuboConsole::HighInfo("y");
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace

namespace {
// Offers just the two fields the edge helpers read; extents are half sizes.
struct Box { engine::Vector3 center, extents; };
TEST(OtherExpand, BoundsEdges) {
  Box b{{1, 2, 3}, {4, 5, 6}};
  // Each helper moves from the centre by one extent, here 2 - 5 = -3, and sets z to 0 even though
  // the centre's z is 3.
  EXPECT_EQ(OtherExpand::Down(b), engine::Vector3(1, -3, 0));
  EXPECT_EQ(OtherExpand::Up(b), engine::Vector3(1, 7, 0));
  EXPECT_EQ(OtherExpand::Left(b), engine::Vector3(-3, 2, 0));
  EXPECT_EQ(OtherExpand::Right(b), engine::Vector3(5, 2, 0));
}
}  // namespace

namespace {
struct Unit { virtual ~Unit() = default; virtual std::string Name() const = 0; };
struct PlayGround : Unit {
  std::string arg;
  explicit PlayGround(std::string a) : arg(std::move(a)) {}
  std::string Name() const override { return "PlayGround:" + arg; }
};
struct Plain : Unit { std::string Name() const override { return "Plain"; } };

// Types are registered under a text name together with their base and constructor argument, and
// the name is looked up as registered, dots included. An unknown name gives null, while an empty
// type name passed to Instance throws.
TEST(MyTools, CreatedInstanceByName) {
  MyTools::RegisterInstanceType<Unit, std::string, PlayGround>("Rindle.Unit.PlayGround");
  MyTools::RegisterInstanceType<Unit, Plain>("Plain");
  auto u = MyTools::CreatedInstance<Unit, std::string>("Rindle.Unit.PlayGround", std::string("model"));
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->Name(), "PlayGround:model");
  EXPECT_EQ((MyTools::CreatedInstance<Unit, std::string>("Nope", std::string("x"))), nullptr);
  EXPECT_EQ(MyTools::CreatedInstance<Unit>("Plain")->Name(), "Plain");
  EXPECT_EQ(MyTools::Instance<Unit>("Assembly-CSharp", "Plain")->Name(), "Plain");
  EXPECT_THROW(MyTools::Instance<Unit>("Assembly-CSharp", ""), std::invalid_argument);
}
}  // namespace

namespace {
enum class ConditionKind { Line = 0, Centre = 1, Hoop = 2 };
struct ScriptType { std::string className; };
// Attaches a record to single enum values at run time. Hoop is deliberately given none, so its
// lookup returns null instead of another value's record.
TEST(OtherExpand, ScriptTypeAnnotations) {
  OtherExpand::SetScriptType(ConditionKind::Line, ScriptType{"LineCondition"});
  OtherExpand::SetScriptType(ConditionKind::Centre, ScriptType{"CentreCondition"});
  ASSERT_NE(OtherExpand::GetScriptType<ScriptType>(ConditionKind::Centre), nullptr);
  EXPECT_EQ(OtherExpand::GetScriptType<ScriptType>(ConditionKind::Centre)->className, "CentreCondition");
  EXPECT_EQ(OtherExpand::GetScriptType<ScriptType>(ConditionKind::Hoop), nullptr);
  EXPECT_EQ(OtherExpand::ToVct3(engine::Vector3(1, 2, 3)).ToString(), "(1.000, 2.000, 3.000)");
}
}  // namespace
