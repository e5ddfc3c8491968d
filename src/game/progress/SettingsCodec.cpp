#include "game/progress/SettingsCodec.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

std::string Quoted(const std::string& text) { return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace); }

// Streams the text once and keeps only what the store can hold, so nothing but an object of
// 32-bit integers gets through, member order is kept and fractions are seen as such.
class SettingsReader final : public nlohmann::json_sax<Json> {
 public:
  bool IsNull() const { return _sawNull; }
  OrderedIntMap& Settings() { return _settings; }
  const std::string& Error() const { return _error; }

  bool null() override {
    if (_depth == 0) {
      _sawNull = true;
      return true;
    }
    return RefuseMember("null");
  }
  bool boolean(bool value) override {
    return _depth == 0 ? RefuseTop("a boolean") : RefuseMember(value ? "true" : "false");
  }
  bool number_integer(number_integer_t value) override {
    if (_depth == 0) return RefuseTop("a number");
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
      return RefuseMember(std::to_string(value) + ", outside the 32-bit range");
    }
    _settings.Set(_key, static_cast<std::int32_t>(value));
    return true;
  }
  // The reader reports every integer without a minus sign here.
  bool number_unsigned(number_unsigned_t value) override {
    if (_depth == 0) return RefuseTop("a number");
    if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int32_t>::max())) {
      return RefuseMember(std::to_string(value) + ", outside the 32-bit range");
    }
    _settings.Set(_key, static_cast<std::int32_t>(value));
    return true;
  }
  bool number_float(number_float_t, const string_t& text) override {
    return _depth == 0 ? RefuseTop("a number") : RefuseMember(text + ", which is not an integer");
  }
  bool string(string_t&) override { return _depth == 0 ? RefuseTop("a string") : RefuseMember("a string"); }
  bool binary(binary_t&) override { return _depth == 0 ? RefuseTop("binary data") : RefuseMember("binary data"); }
  bool start_object(std::size_t) override {
    if (_depth == 0) {
      _depth = 1;
      return true;
    }
    return RefuseMember("an object");
  }
  bool key(string_t& key) override {
    _key = key;
    return true;
  }
  bool end_object() override {
    _depth = 0;
    return true;
  }
  bool start_array(std::size_t) override { return _depth == 0 ? RefuseTop("an array") : RefuseMember("an array"); }
  bool end_array() override { return false; }  // never reached: every array is refused at its start
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    _error = std::string("the text is not a single JSON value: ") + error.what();
    return false;
  }

 private:
  bool RefuseTop(const char* what) {
    _error = std::string("the text holds ") + what + ", not an object of integers";
    return false;
  }
  bool RefuseMember(const std::string& what) {
    _error = "the member " + Quoted(_key) + " holds " + what + "; every member must hold a 32-bit integer";
    return false;
  }

  OrderedIntMap _settings;
  std::string _key;
  std::string _error;
  int _depth = 0;  // 0 outside the object, 1 inside it; deeper values are refused on sight
  bool _sawNull = false;
};

}  // namespace

SettingsParseResult ParseSettings(std::string_view text) {
  SettingsParseResult result;
  // The JSON reader takes a NUL byte for the end of input, which would hide whatever follows it.
  if (text.find('\0') != std::string_view::npos) {
    result.error = "the text holds a NUL byte";
    return result;
  }
  SettingsReader reader;
  if (!Json::sax_parse(text, &reader, nlohmann::detail::input_format_t::json, /*strict=*/true,
                       /*ignore_comments=*/false)) {
    result.error = reader.Error();
    return result;
  }
  if (reader.IsNull()) {
    result.outcome = SettingsParseOutcome::Null;
  } else {
    result.outcome = SettingsParseOutcome::Map;
    result.settings = std::move(reader.Settings());
  }
  return result;
}

namespace {

// A key of printable ASCII without a quote or a backslash is its own JSON text between quotes.
bool NeedsNoEscape(std::string_view key) {
  for (const char c : key)
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
  return true;
}

}  // namespace

// Written straight into one string: the game's keys are plain ASCII, so only a key that needs
// escaping (or is not valid UTF-8) goes through the JSON library's writer.
std::string EncodeSettings(const OrderedIntMap& settings) {
  std::size_t size = 2;
  for (const auto& entry : settings) size += entry.key.size() + 3 + 12;  // quotes, colon, comma, digits
  std::string text;
  text.reserve(size);
  text += '{';
  char digits[16];
  bool first = true;
  for (const auto& [key, value] : settings) {
    if (!first) text += ',';
    first = false;
    if (NeedsNoEscape(key)) {
      text += '"';
      text += key;
      text += '"';
    } else {
      text += Quoted(key);
    }
    text += ':';
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, written.ptr);
  }
  text += '}';
  return text;
}
