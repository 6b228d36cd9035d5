// The value text of the profile file: what each form decodes to, and that
// what the writers produce reads back as itself.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/prf/profile_value.h"

namespace tavro::prf {
namespace {

Bytes B(std::string s, bool withNull = false) {
  Bytes b(s.begin(), s.end());
  if (withNull) b.push_back(0);
  return b;
}

struct DecodeCase {
  const char* text;
  std::optional<Bytes> bytes;
};

TEST(ProfileValue, DecodesEachFormAndRejectsMalformedText) {
  const DecodeCase cases[] = {
      {"hex:01 00 02 00 0d", Bytes{1, 0, 2, 0, 13}},
      {"hex:0100ff", Bytes{1, 0, 0xff}},
      {"hex:AB cd", Bytes{0xab, 0xcd}},
      {"  hex:7f  ", Bytes{0x7f}},
      {"hex:", Bytes{}},
      {"hex:01 0", std::nullopt},   // truncated
      {"hex:0g", std::nullopt},     // not a digit
      {"hex:0 1", std::nullopt},    // a pair split by a space
      {"\"a\\\"b\\\\c\\x01\\xfF\"", B("a\"b\\c\x01\xff", true)},
      {"\"\"", Bytes{0}},
      {"\" padded \"", B(" padded ", true)},
      {"\"open", std::nullopt},
      {"\"", std::nullopt},
      {"\"in\"side\"", std::nullopt},  // an unescaped quote
      {"\"bad\\n\"", std::nullopt},    // an escape that does not exist
      {"\"cut\\x4\"", std::nullopt},
      {"\"end\\\"", std::nullopt},
      {"  plain text\t", B("plain text", true)},
      {"", Bytes{0}},
      {"HEX:01", B("HEX:01", true)},  // the prefix is lower case
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeValue(c.text), c.bytes) << c.text;
}

TEST(ProfileValue, StringsReadBackAsThemselvesAndStayPlainWhenTheyCan) {
  struct Case {
    std::string text;
    bool plain;
  };
  const Case cases[] = {
      {"/", true},           {"AM", true},        {"", true},          {"caf\xc3\xa9", true},
      {"a=b [c] ;d", true},  {" lead", false},    {"trail\t", false},  {"\"q", false},
      {"hex:01", false},     {"tab\tin", false},  {"nl\nin", false},   {"back\\slash\"quote\" ", false},
      {"\x7f", false},       {"\x01", false},
  };
  for (const auto& c : cases) {
    std::string encoded = EncodeString(c.text);
    EXPECT_EQ(encoded == c.text, c.plain) << encoded;
    EXPECT_EQ(encoded.find('\n'), std::string::npos) << encoded;
    EXPECT_EQ(DecodeValue(encoded), B(c.text, true)) << encoded;
  }
}

TEST(ProfileValue, BinaryIsHexAndReadsBackEveryByte) {
  Bytes all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
  EXPECT_EQ(EncodeBinary(Bytes{1, 0, 0xd}), "hex:01 00 0d");
  EXPECT_EQ(EncodeBinary(Bytes{}), "hex:");
  EXPECT_EQ(DecodeValue(EncodeBinary(all)), all);
}

}  // namespace
}  // namespace tavro::prf
