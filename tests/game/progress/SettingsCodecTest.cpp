/*
 * Pins down the text form of the settings store from both directions: tables of exact texts for
 * ParseSettings and EncodeSettings, then seeded random stores sent through both. Entry order
 * counts as part of the data, so MapOf builds inputs in a given order and EntriesOf turns parsed
 * maps back into ordered lists for comparison. The round-trip test also holds the encoder's bytes
 * against a compact dump by the JSON library. All its random draws come from one engine, so adding
 * or moving a draw changes the stores that follow.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/progress/SettingsCodec.h"

namespace {

using namespace std::string_literals;

OrderedIntMap MapOf(std::vector<std::pair<std::string, std::int32_t>> entries) {
  OrderedIntMap map;
  for (const auto& [key, value] : entries) map.Set(key, value);
  return map;
}

// A text as a JSON string with every non-ASCII byte escaped, so a failure message stays printable
// whatever bytes the text holds.
std::string Escaped(const std::string& text) {
  // The replace handler matters here: the library's default throws on invalid UTF-8, so reporting
  // a text such as the one with a 0xff byte would itself fail.
  return nlohmann::json(text).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

std::vector<std::pair<std::string, std::int32_t>> EntriesOf(const OrderedIntMap& map) {
  std::vector<std::pair<std::string, std::int32_t>> entries;
  for (const auto& entry : map) entries.emplace_back(entry.key, entry.value);
  return entries;
}

TEST(SettingsCodecParse, RefusesEveryTextThatIsNotAnObjectOfInt32) {
  // The s suffix keeps what follows a \0. From a plain literal the string would end at the NUL,
  // and {"Money":1} would then be a good object. The large numbers sit one step outside the int32,
  // int64 and uint64 ranges, so a reader that narrows or wraps a wide value is caught. 1.0 and 1e2
  // are whole numbers but are refused for their notation.
  const std::string cases[] = {
      "",
      "   ",
      "not json",
      "[1,2]",
      "[]",
      "5",
      "\"{}\"",
      "true",
      "false",
      "nul",
      R"({"Money":1.5})",
      R"({"Money":1.0})",
      R"({"Money":-0.0})",
      R"({"Money":1e2})",
      R"({"Money":1E+2})",
      R"({"Money":true})",
      R"({"Money":false})",
      R"({"Money":null})",
      R"({"Money":"5"})",
      R"({"Money":{}})",
      R"({"Money":{"a":1}})",
      R"({"Money":[]})",
      R"({"Money":[1]})",
      R"({"Money":2147483648})",
      R"({"Money":-2147483649})",
      R"({"Money":9223372036854775808})",
      R"({"Money":18446744073709551616})",
      R"({"Money":-9223372036854775809})",
      R"({"Money":1} x)",
      R"({"Money":1}{})",
      R"({}null)",
      "null null",
      "{\"Money\":1}\0garbage"s,
      "{\0}"s,
      R"({"Money":1,})",
      R"({"Money":1)",
      R"({"Money" 1})",
      R"({'Money':1})",
      R"({Money:1})",
      R"({"Money":01})",
      R"({"Money":+1})",
      R"({"Money":0x10})",
      R"({/* note */"Money":1})",
      "{\"Mo\xff\":1}",
      "{\"Mo\nney\":1}",
  };
  for (const std::string& text : cases) {
    const SettingsParseResult result = ParseSettings(text);
    EXPECT_EQ(result.outcome, SettingsParseOutcome::Invalid)
        << "accepted: " << Escaped(text);
    // Holds also when a good member comes before the mistake, as in {"Money":1} x: a refused text
    // hands over no partial settings.
    EXPECT_TRUE(result.settings.Empty());
    EXPECT_FALSE(result.error.empty());
  }
}

TEST(SettingsCodecParse, RefusalSaysWhichMemberIsWrong) {
  // Tutorial is valid and comes first, so the message has to name the member that failed, not
  // merely the first one.
  EXPECT_NE(ParseSettings(R"({"Tutorial":5,"Money":1.5})").error.find("\"Money\""), std::string::npos);
  EXPECT_NE(ParseSettings(R"({"Money":2147483648})").error.find("32-bit"), std::string::npos);
}

TEST(SettingsCodecParse, NullLiteralIsAnEmptyStore) {
  for (const char* text : {"null", " null\n"}) {
    const SettingsParseResult result = ParseSettings(text);
    // Null is an outcome of its own: the text {} also gives an empty store, but as Map.
    EXPECT_EQ(result.outcome, SettingsParseOutcome::Null) << text;
    EXPECT_TRUE(result.settings.Empty());
  }
}

TEST(SettingsCodecParse, ObjectGivesItsMembersInStoredOrder) {
  struct Case {
    std::string text;
    std::vector<std::pair<std::string, std::int32_t>> expected;
  };
  const Case cases[] = {
      {"{}", {}},
      {" \t{ }\r\n", {}},
      {R"({"Tutorial":5,"Money":120,"CreateSpeedLevel":2})",
       {{"Tutorial", 5}, {"Money", 120}, {"CreateSpeedLevel", 2}}},
      {R"({ "b" : 1 , "a" : -1 })", {{"b", 1}, {"a", -1}}},
      {R"({"max":2147483647,"min":-2147483648,"zero":-0})",
       {{"max", 2147483647}, {"min", -2147483647 - 1}, {"zero", 0}}},
      {R"({"":3,"\u00e9\n\"":4,"\ud83d\ude00":5})", {{"", 3}, {"\xc3\xa9\n\"", 4}, {"\xf0\x9f\x98\x80", 5}}},
      // A repeated member is read, not refused: its last value at the place of its first appearance.
      {R"({"a":1,"b":2,"a":3})", {{"a", 3}, {"b", 2}}},
  };
  for (const Case& c : cases) {
    const SettingsParseResult result = ParseSettings(c.text);
    ASSERT_EQ(result.outcome, SettingsParseOutcome::Map) << c.text << ": " << result.error;
    EXPECT_EQ(EntriesOf(result.settings), c.expected) << c.text;
  }
}

TEST(SettingsCodecEncode, WritesCompactObjectInStoreOrder) {
  // An empty store is written as an object, never as null, so it reads back as Map.
  EXPECT_EQ(EncodeSettings(OrderedIntMap{}), "{}");
  EXPECT_EQ(EncodeSettings(MapOf({{"Money", 120}, {"Tutorial", 5}})), R"({"Money":120,"Tutorial":5})");
  EXPECT_EQ(EncodeSettings(MapOf({{"Tutorial", 5}, {"Money", 130}, {"CreateSpeedLevel", 1}})),
            R"({"Tutorial":5,"Money":130,"CreateSpeedLevel":1})");
  EXPECT_EQ(EncodeSettings(MapOf({{"min", std::numeric_limits<std::int32_t>::min()}, {"max", 2147483647}})),
            R"({"min":-2147483648,"max":2147483647})");
}

TEST(SettingsCodecEncode, EscapesKeysTheStandardWay) {
  const OrderedIntMap map =
      MapOf({{"q\"b\\s/", 1}, {"\n\t\x01\x1f"s + '\0', 2}, {"\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80", 3}});
  EXPECT_EQ(EncodeSettings(map),
            "{\"q\\\"b\\\\s/\":1,\"\\n\\t\\u0001\\u001f\\u0000\":2,\"\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80\":3}");
}

TEST(SettingsCodecEncode, InvalidUtf8KeyIsWrittenWithReplacementCharacters) {
  // 0xff can't occur in UTF-8, and E6 97 is a three-byte character missing its last byte. Each
  // becomes one U+FFFD (EF BF BD), so the cut pair yields a single replacement, not two.
  const OrderedIntMap map = MapOf({{"Mo\xffney", 7}, {"cut\xe6\x97", 8}, {"Tutorial", 5}});
  std::string text;
  ASSERT_NO_THROW(text = EncodeSettings(map));
  const SettingsParseResult back = ParseSettings(text);
  ASSERT_EQ(back.outcome, SettingsParseOutcome::Map) << Escaped(back.error);
  const std::vector<std::pair<std::string, std::int32_t>> expected{
      {"Mo\xef\xbf\xbdney", 7}, {"cut\xef\xbf\xbd", 8}, {"Tutorial", 5}};
  EXPECT_EQ(EntriesOf(back.settings), expected);
}

// Keys built from the characters that need care in JSON: quotes, backslashes, every control
// character, DEL, and multi-byte UTF-8 of each length.
std::string RandomKey(std::mt19937& rng) {
  static const std::vector<std::string> pieces = [] {
    std::vector<std::string> all{
        "\"",          "\\", "/", "\x7f", " ", "a", "Z", "shelf", "\xc3\xa9", "\xe6\x97\xa5", "\xf0\x9f\x98\x80",
        "\xef\xbf\xbf"};
    // The count-and-character form makes a one-byte string even for c = 0, where a C string would
    // be empty.
    for (int c = 0; c < 0x20; ++c) all.emplace_back(1, static_cast<char>(c));
    return all;
  }();
  std::uniform_int_distribution<int> length(0, 12);
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::string key;
  // Whole pieces are joined, so a key is always valid UTF-8 and can survive the round trip
  // unchanged. A length of 0 gives the empty key.
  for (int n = length(rng); n > 0; --n) key += pieces[piece(rng)];
  return key;
}

std::int32_t RandomValue(std::mt19937& rng) {
  constexpr std::int32_t kEdges[] = {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                                     0, -1, 1};
  std::uniform_int_distribution<int> pick(0, 9);
  const int choice = pick(rng);
  // Picks 0 to 4 choose an edge value and 5 to 9 draw from the full range, so about half the
  // values are edges.
  if (choice < 5) return kEdges[choice];
  return std::uniform_int_distribution<std::int32_t>(std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max())(rng);
}

TEST(SettingsCodecRoundTrip, EveryWrittenStoreReadsBackTheSameInTheSameOrder) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 300; ++round) {
    OrderedIntMap store;
    const int keys = std::uniform_int_distribution<int>(0, 20)(rng);
    // Both arguments draw from rng and C++ leaves their order open, so the stores can differ
    // between compilers despite the fixed seed. Repeated keys can leave fewer than `keys` entries.
    for (int i = 0; i < keys; ++i) store.Set(RandomKey(rng), RandomValue(rng));

    const std::string text = EncodeSettings(store);
    const SettingsParseResult back = ParseSettings(text);
    ASSERT_EQ(back.outcome, SettingsParseOutcome::Map) << "round " << round << ": " << Escaped(back.error);
    ASSERT_TRUE(back.settings == store) << "round " << round << ": " << Escaped(text);
    // Compact: exactly what a compact dump of the same document gives, so no stray whitespace.
    ASSERT_EQ(nlohmann::ordered_json::parse(text).dump(), text) << "round " << round;
    // And byte for byte what the JSON library writes for the same object.
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    // ordered_json keeps members in the order they are first assigned; the plain json type would
    // sort them by key and the texts would differ.
    for (const auto& entry : store) document[entry.key] = entry.value;
    ASSERT_EQ(document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), text) << "round " << round;
  }
}

}  // namespace
