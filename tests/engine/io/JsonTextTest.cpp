#include <gtest/gtest.h>

#include <string>

#include "engine/io/JsonText.h"

namespace {

using engine::json::NestingDepth;

TEST(JsonText, NestingIsCountedOutsideStringsOnly) {
  const std::pair<const char*, int> cases[] = {
      {"1", 0},
      {"[]", 1},
      {R"({"a": [1, {"b": []}]})", 4},
      {R"(["[[[[", "\"]]"])", 1},         // brackets inside strings, an escaped quote
      {R"([{"k\\": [[]]}])", 4},          // an escaped backslash ends before the quote
      {"]]]][", 1},                       // stray closers do not go below zero
  };
  for (auto [text, depth] : cases) EXPECT_EQ(NestingDepth(text), depth) << text;
}

TEST(JsonText, TextsDeeperThanTheLimitAreRefusedBeforeParsing) {
  std::string edge = std::string(engine::json::kMaxDepth, '[') + std::string(engine::json::kMaxDepth, ']');
  std::string error;
  EXPECT_FALSE(engine::json::Parse(edge, &error).is_discarded()) << error;
  for (int levels : {engine::json::kMaxDepth + 1, 100000}) {
    std::string deep = std::string(levels, '[') + std::string(levels, ']');
    error.clear();
    EXPECT_TRUE(engine::json::Parse(deep, &error).is_discarded());
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    EXPECT_THROW(engine::json::ParseOrThrow(deep), std::invalid_argument);
  }
  // Unclosed deep text stops counting at the limit too.
  EXPECT_GT(NestingDepth(std::string(1000000, '{')), engine::json::kMaxDepth);
  error.clear();
  EXPECT_TRUE(engine::json::Parse("[1,", &error).is_discarded());
  EXPECT_EQ(error, "not valid JSON");
  EXPECT_EQ(engine::json::Parse(R"({"a": [1, 2]})")["a"][1], 2);
}

}  // namespace
