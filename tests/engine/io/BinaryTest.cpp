/*
 * Fixes the byte layout that BinaryWriter produces and checks that BinaryReader takes it back.
 * Integers go out seven bits per byte, low group first, and a string is its length in bytes in
 * that form followed by the text. Refused input must yield nullopt and leave the read position
 * where it was.
 */
#include <gtest/gtest.h>

#include "engine/io/Binary.h"

using engine::BinaryReader;
using engine::BinaryWriter;

TEST(Binary, LengthPrefixLayout) {
  // The top bit of a byte says that more follow. 130 is 1 * 128 + 2, so it becomes 0x02 | 0x80 =
  // 0x82, then 0x01.
  const std::pair<uint32_t, std::vector<uint8_t>> cases[] = {
      {0, {0x00}},
      {40, {0x28}},
      {127, {0x7F}},
      {128, {0x80, 0x01}},
      {130, {0x82, 0x01}},
      {16384, {0x80, 0x80, 0x01}},
      {0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
  };
  for (const auto& [value, bytes] : cases) {
    BinaryWriter w;
    w.Write7BitEncodedInt(value);
    EXPECT_EQ(w.bytes(), bytes) << value;
    BinaryReader r(w.bytes());
    EXPECT_EQ(r.Read7BitEncodedInt(), value);
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(Binary, StringRecordsRoundTrip) {
  const std::string url130 = "https://promo.example/" + std::string(130 - 22, 'a');
  ASSERT_EQ(url130.size(), 130u);
  BinaryWriter w;
  w.WriteString("a9993e364706816aba3e25717850c26c9cd0d89d");
  w.WriteString(url130);
  w.WriteString("");
  w.WriteString("图标");
  EXPECT_EQ(w.bytes()[0], 40);
  // The first record takes byte 0 for its length and bytes 1 to 40 for its text, so the second
  // starts at 41.
  EXPECT_EQ(w.bytes()[41], 0x82);
  EXPECT_EQ(w.bytes()[42], 0x01);

  BinaryReader r(w.bytes());
  EXPECT_EQ(r.ReadString(), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(r.ReadString(), url130);
  EXPECT_EQ(r.ReadString(), "");
  EXPECT_EQ(r.ReadString(), "图标");
  EXPECT_TRUE(r.AtEnd());
  // Reading past the end gives nullopt, which keeps it apart from the empty string read above.
  EXPECT_EQ(r.ReadString(), std::nullopt);
}

TEST(Binary, CutOrOverlongRecordsAreRefused) {
  const std::vector<std::vector<uint8_t>> cases = {
      {0x05, 'a', 'b'},                     // text shorter than announced
      {0x82},                               // length cut inside its prefix
      {0xFF, 0xFF, 0xFF, 0xFF, 0x7F},       // more than 32 bits
      {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, // more than five bytes
  };
  for (const auto& bytes : cases) {
    BinaryReader r(bytes);
    EXPECT_EQ(r.ReadString(), std::nullopt);
    EXPECT_EQ(r.position(), 0u);
  }
}
