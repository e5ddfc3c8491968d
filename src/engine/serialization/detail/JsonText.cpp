#include "engine/serialization/detail/JsonText.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/serialization/SceneLoadError.h"

namespace engine::detail {
namespace {

// nlohmann's messages read "[json.exception.parse_error.101] parse error at line 1, column 5:
// syntax error while parsing value - ..."; the loader states the position itself, so keep only
// what follows it.
std::string ParserDetail(const std::string& what) {
  std::string detail = what;
  if (const auto bracket = detail.find("] "); bracket != std::string::npos) detail.erase(0, bracket + 2);
  if (detail.rfind("parse error", 0) == 0)
    if (const auto colon = detail.find(": "); colon != std::string::npos) detail.erase(0, colon + 2);
  return detail;
}

// Hands nlohmann's SAX events to the document builder, as its own DOM parser would build its
// document; the builder refuses a repeated key and too deep a nesting by throwing.
class DocumentEvents {
 public:
  using Json = nlohmann::json;

  explicit DocumentEvents(std::size_t textSize) : builder_(textSize, kMaxJsonDepth) {}

  bool null() {
    builder_.Null();
    return true;
  }
  bool boolean(bool v) {
    builder_.Boolean(v);
    return true;
  }
  bool number_integer(Json::number_integer_t v) {
    builder_.Integer(v);
    return true;
  }
  bool number_unsigned(Json::number_unsigned_t v) {
    builder_.Unsigned(v);
    return true;
  }
  bool number_float(Json::number_float_t v, const Json::string_t&) {
    builder_.Float(v);
    return true;
  }
  bool string(Json::string_t& v) {
    builder_.String(v);
    return true;
  }
  // Only the binary formats (CBOR and the like) have binary values; JSON text never reports one.
  bool binary(Json::binary_t&) {
    builder_.Null();
    return true;
  }
  bool start_object(std::size_t) {
    builder_.OpenObject();
    return true;
  }
  bool start_array(std::size_t) {
    builder_.OpenArray();
    return true;
  }
  bool end_object() {
    builder_.Close();
    return true;
  }
  bool end_array() {
    builder_.Close();
    return true;
  }
  bool key(Json::string_t& k) {
    builder_.Key(k);
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    errorPosition_ = position;
    errorText_ = e.what();
    return false;
  }

  JsonDocument Finish() { return builder_.Finish(); }

  std::size_t errorPosition_ = 0;
  std::string errorText_;

 private:
  JsonDocumentBuilder builder_;
};

}  // namespace

TextPosition PositionOf(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  TextPosition p;
  const std::string_view before = text.substr(0, offset);
  p.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const auto lastNewline = before.rfind('\n');
  p.column = lastNewline == std::string_view::npos ? offset + 1 : offset - lastNewline;
  return p;
}

JsonDocument ParseSceneJson(std::string_view text, const std::string& file) {
  try {
    DocumentEvents events(text.size());
    if (nlohmann::json::sax_parse(text.begin(), text.end(), &events)) return events.Finish();
    // The position counts the characters read, the offending one included.
    const std::size_t at = events.errorPosition_ == 0 ? 0 : events.errorPosition_ - 1;
    const TextPosition p = PositionOf(text, at);
    throw SceneLoadError(file + ": line " + std::to_string(p.line) + ", column " + std::to_string(p.column) +
                         ": invalid JSON: " + ParserDetail(events.errorText_));
  } catch (const JsonKeyRepeated& d) {
    throw SceneLoadError(file + ": the key " + Quote(d.key) + " appears twice in one JSON object; keep one of them");
  } catch (const JsonNestedTooDeep&) {
    throw SceneLoadError(file + ": invalid JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  }
}

std::string Describe(const JsonValue& value) {
  // Numbers as nlohmann writes them, the shortest text that reads back the same ("1e+300").
  switch (value.Kind()) {
    case JsonKind::Null: return "null";
    case JsonKind::Boolean: return value.Boolean() ? "true" : "false";
    case JsonKind::Integer: return nlohmann::json(value.Integer()).dump();
    case JsonKind::Unsigned: return nlohmann::json(value.Unsigned()).dump();
    case JsonKind::Float: return nlohmann::json(value.Number()).dump();
    case JsonKind::String: return "a string";
    case JsonKind::Array: return "an array of " + std::to_string(value.Size());
    case JsonKind::Object: return "an object";
  }
  return "an unreadable value";
}

std::string Quote(std::string_view text) {
  constexpr std::size_t kLimit = 60;
  bool cut = false;
  if (text.size() > kLimit) {
    std::size_t end = kLimit;
    // Back up to the first byte of a UTF-8 sequence so the quote stays valid text.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text = text.substr(0, end);
    cut = true;
  }
  std::string out = "\"";
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7F) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  out += cut ? "...\"" : "\"";
  return out;
}

}  // namespace engine::detail
