// The quick parser must take no text that nlohmann refuses and read every text it takes as
// nlohmann does: a difference would load a file the loader used to refuse, or load other values.
#include "engine/serialization/detail/QuickJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

using namespace engine::detail;
using Nlohmann = nlohmann::ordered_json;

namespace {

constexpr std::size_t kDepth = 512;

// `text` with every byte outside printable ASCII as \xNN, so a failure prints as plain text.
std::string Printable(const std::string& text) {
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7F) {
      out += ch;
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

// What went wrong between the quick document and nlohmann's reading of the same text, or "".
std::string Difference(const JsonValue& quick, const Nlohmann& reference, const std::string& at = "$") {
  auto differs = [&](const std::string& what) {
    return at + ": " + what + ", nlohmann has " + reference.dump(-1, ' ', true);
  };
  switch (quick.Kind()) {
    case JsonKind::Null: return reference.is_null() ? "" : differs("null");
    case JsonKind::Boolean:
      return reference.is_boolean() && reference.get<bool>() == quick.Boolean() ? "" : differs("a boolean");
    case JsonKind::Integer:
      return reference.is_number_integer() && !reference.is_number_unsigned() &&
                     reference.get<std::int64_t>() == quick.Integer()
                 ? ""
                 : differs("signed " + std::to_string(quick.Integer()));
    case JsonKind::Unsigned:
      return reference.is_number_unsigned() && reference.get<std::uint64_t>() == quick.Unsigned()
                 ? ""
                 : differs("unsigned " + std::to_string(quick.Unsigned()));
    case JsonKind::Float: {
      const double d = quick.Number();
      const bool same = reference.is_number_float() && std::memcmp(&d, &reference.get_ref<const double&>(), sizeof d) == 0;
      return same ? "" : differs("the double " + Nlohmann(d).dump());
    }
    case JsonKind::String:
      return reference.is_string() && reference.get_ref<const std::string&>() == quick.String()
                 ? ""
                 : differs("a string of " + std::to_string(quick.String().size()) + " bytes");
    case JsonKind::Array: {
      if (!reference.is_array() || reference.size() != quick.Size()) return differs("an array of " + std::to_string(quick.Size()));
      for (std::size_t i = 0; i < quick.Size(); ++i)
        if (auto d = Difference(quick[i], reference[i], at + "[" + std::to_string(i) + "]"); !d.empty()) return d;
      return "";
    }
    case JsonKind::Object: {
      if (!reference.is_object() || reference.size() != quick.Size()) return differs("an object of " + std::to_string(quick.Size()));
      std::size_t i = 0;
      for (const auto& [key, value] : reference.items()) {
        const JsonValue& member = quick[i++];
        if (member.Key() != key) return at + ": member " + std::to_string(i - 1) + " is named differently";
        if (auto d = Difference(member, value, at + "." + Printable(key)); !d.empty()) return d;
      }
      return "";
    }
  }
  return at + ": an unknown kind";
}

// The quick verdict on `text` (null when it found a repeated key), checked against nlohmann's.
std::optional<bool> CheckAgainstNlohmann(const std::string& text) {
  JsonDocumentBuilder builder(text.size(), kDepth);
  bool taken = false;
  try {
    taken = ParseJsonQuickly(text, builder);
  } catch (const JsonKeyRepeated&) {
    return std::nullopt;  // nlohmann keeps the last of two keys; the loader's refusal is tested with the loader
  }
  if (taken) {
    EXPECT_TRUE(Nlohmann::accept(text)) << "taken, but nlohmann refuses: " << Printable(text);
    if (Nlohmann::accept(text)) {
      const JsonDocument document = builder.Finish();
      EXPECT_EQ(Difference(document.Root(), Nlohmann::parse(text)), "") << Printable(text);
    }
  }
  return taken;
}

// Valid text the quick parser leaves to nlohmann: a byte-order mark, a number nlohmann reads as 0
// after an underflow, a NUL byte (nlohmann takes it for the end of the text).
bool LeftToNlohmann(const std::string& text) {
  return text.starts_with("\xEF\xBB\xBF") || text.find("e-400") != std::string::npos ||
         text.find('\0') != std::string::npos;
}

struct Case {
  std::string text;
  bool quick;  // the quick parser takes it; else nlohmann decides (and reads it, if valid)
};

TEST(QuickJson, TakesWhatNlohmannTakesAndReadsTheSameValues) {
  const std::vector<Case> cases = {
      // Numbers: the kind nlohmann gives each, and the edges of each kind.
      {"0", true}, {"-0", true}, {"-0.0", true}, {"7", true}, {"-7", true}, {"2.5", true}, {"1E+2", true},
      {"1e2", true}, {"2.5e-3", true}, {"18446744073709551615", true}, {"18446744073709551616", true},
      {"-9223372036854775808", true}, {"-9223372036854775809", true}, {"0.1000000000000000055511151231257827", true},
      {"1e-400", false}, {"1e400", false}, {"-1e400", false}, {"01", false}, {"1.", false}, {".5", false},
      {"+1", false}, {"-", false}, {"1e", false}, {"1e+", false}, {"0x10", false}, {"1.5.2", false},
      // Literals and the shape of the text.
      {"true", true}, {"false", true}, {"null", true}, {"tru", false}, {"nul", false}, {"True", false},
      {"", false}, {"   ", false}, {" \t\r\n[ 1 , 2 ]\n ", true}, {"[1] [2]", false}, {"[1,]", false},
      {"[,1]", false}, {"{\"a\":1,}", false}, {"{\"a\" 1}", false}, {"{1:2}", false}, {"{\"a\":}", false},
      {"[", false}, {"{", false}, {"]", false}, {"[1}", false}, {"{\"a\":1]", false}, {"[]", true}, {"{}", true},
      {"\xEF\xBB\xBF{}", false}, {"{}\v", false}, {std::string("[1]\0", 4), false},
      // Strings: escapes, control characters, UTF-8 as nlohmann checks it.
      {"\"\"", true}, {"\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\"", true}, {"\"\\u0000\"", true}, {"\"\\u00e9\\u20AC\"", true},
      {"\"\\ud83d\\udcda\"", true}, {"\"\\ud83d\"", false}, {"\"\\ud83dx\"", false}, {"\"\\ud83d\\u0041\"", false},
      {"\"\\udcda\"", false}, {"\"\\u12\"", false}, {"\"\\u12g4\"", false}, {"\"\\x\"", false}, {"\"\\\"", false},
      {"\"a\nb\"", false}, {"\"\t\"", false}, {"\"\x7F\"", true}, {"\"abc", false},
      {"\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x93\x9A\"", true}, {"\"\xC0\x80\"", false}, {"\"\xC1\xBF\"", false},
      {"\"\xE0\x9F\xBF\"", false}, {"\"\xED\xA0\x80\"", false}, {"\"\xED\x9F\xBF\"", true}, {"\"\xF0\x8F\xBF\xBF\"", false},
      {"\"\xF4\x8F\xBF\xBF\"", true}, {"\"\xF4\x90\x80\x80\"", false}, {"\"\xF5\x80\x80\x80\"", false},
      {"\"\x80\"", false}, {"\"\xC3\"", false}, {"\"\xE2\x82\"", false}, {"\"\xFF\"", false},
      {"{\"k\\u00e9y\": [1, {\"\": null}], \"b\": \"\\u0041\xC3\xA9\"}", true},
  };
  for (const Case& c : cases) {
    const std::string& text = c.text;
    SCOPED_TRACE(Printable(text));
    EXPECT_EQ(CheckAgainstNlohmann(text), std::optional<bool>(c.quick));
    if (!c.quick && Nlohmann::accept(text)) {
      EXPECT_TRUE(LeftToNlohmann(text)) << "valid text the quick parser refuses";
    }
  }
}

// Every text one byte away from a small scene: whatever the byte does to the text, the quick
// parser and nlohmann agree, and they agree with the unchanged text.
TEST(QuickJson, AgreesWithNlohmannOnEveryTextOneByteAwayFromAScene) {
  const std::string scene =
      "{\"objects\": [{\"id\": \"sh\\u00e9lf\", \"name\": \"B\xC3\xB6" "cher\", \"active\": false, \"position\": "
      "[1.5, -2, 3e2], \"components\": [{\"type\": \"Zone\", \"fields\": {\"count\": 18446744073709551615, "
      "\"list\": [true, null, \"\\ud83d\\udcda\\n\"], \"ref\": {\"ref\": \"x\"}, \"zz\": {}}}]}]}";
  ASSERT_EQ(CheckAgainstNlohmann(scene), std::optional<bool>(true));
  const std::string replacements = std::string("\"\\,:[]{}0-+.eE u9\t\x80\xC3\xED\xF4") + '\0';
  int taken = 0;
  int refused = 0;
  for (std::size_t i = 0; i < scene.size(); ++i) {
    std::vector<std::string> variants = {scene.substr(0, i) + scene.substr(i + 1)};
    for (char r : replacements) {
      std::string changed = scene;
      changed[i] = r;
      variants.push_back(changed);
      variants.push_back(scene.substr(0, i) + r + scene.substr(i));
      if (i + 1 == scene.size()) variants.push_back(scene + r);
    }
    for (const std::string& text : variants) {
      const std::optional<bool> verdict = CheckAgainstNlohmann(text);
      if (!verdict) continue;
      if (*verdict != Nlohmann::accept(text)) {
        EXPECT_TRUE(!*verdict && LeftToNlohmann(text)) << "at byte " << i << ": " << Printable(text);
      }
      ++(*verdict ? taken : refused);
    }
  }
  EXPECT_GT(taken, 100);
  EXPECT_GT(refused, 100);
}

}  // namespace
