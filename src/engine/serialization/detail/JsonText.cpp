#include "engine/serialization/detail/JsonText.h"

#include <algorithm>
#include <vector>

#include "engine/serialization/SceneLoadError.h"

namespace engine::detail {
namespace {

// Thrown from inside the parser; turned into a SceneLoadError once the parser unwound.
struct DuplicateKey {
  std::string key;
};
struct TooDeep {};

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

// Builds the document from nlohmann's SAX events, as its own DOM parser does, and also refuses
// a key repeated inside one object (JSON keeps the last one without a word, which in a
// hand-edited scene hides a mistake) and nesting deeper than kMaxJsonDepth.
class DocumentBuilder {
 public:
  explicit DocumentBuilder(Json& root) : root_(root) {}

  bool null() { return Add(nullptr); }
  bool boolean(bool v) { return Add(v); }
  bool number_integer(Json::number_integer_t v) { return Add(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Add(v); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Add(v); }
  bool string(Json::string_t& v) { return Add(std::move(v)); }
  bool binary(Json::binary_t& v) { return Add(Json::binary(std::move(v))); }
  bool start_object(std::size_t) { return Open(Json::value_t::object); }
  bool start_array(std::size_t) { return Open(Json::value_t::array); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(Json::string_t& k) {
    auto& members = open_.back()->get_ref<Json::object_t&>();
    auto [it, fresh] = members.try_emplace(std::move(k));
    if (!fresh) throw DuplicateKey{it->first};
    slot_ = &it->second;
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    errorPosition_ = position;
    errorText_ = e.what();
    return false;
  }

  std::size_t errorPosition_ = 0;
  std::string errorText_;

 private:
  template <class V>
  Json* Place(V&& v) {
    if (open_.empty()) {
      root_ = Json(std::forward<V>(v));
      return &root_;
    }
    Json& container = *open_.back();
    if (container.is_array()) return &container.get_ref<Json::array_t&>().emplace_back(std::forward<V>(v));
    *slot_ = Json(std::forward<V>(v));
    return slot_;
  }
  template <class V>
  bool Add(V&& v) {
    Place(std::forward<V>(v));
    return true;
  }
  bool Open(Json::value_t kind) {
    if (open_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) throw TooDeep{};
    // Pointers stay valid: nothing is added to a container while one inside it is open.
    open_.push_back(Place(kind));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  Json& root_;
  std::vector<Json*> open_;
  Json* slot_ = nullptr;  // the value of the last key read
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

Json ParseSceneJson(std::string_view text, const std::string& file) {
  Json document;
  DocumentBuilder builder(document);
  bool parsed = false;
  try {
    parsed = Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const DuplicateKey& d) {
    throw SceneLoadError(file + ": the key " + Quote(d.key) + " appears twice in one JSON object; keep one of them");
  } catch (const TooDeep&) {
    throw SceneLoadError(file + ": invalid JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  }
  if (!parsed) {
    // The position counts the characters read, the offending one included.
    const std::size_t at = builder.errorPosition_ == 0 ? 0 : builder.errorPosition_ - 1;
    const TextPosition p = PositionOf(text, at);
    throw SceneLoadError(file + ": line " + std::to_string(p.line) + ", column " + std::to_string(p.column) +
                         ": invalid JSON: " + ParserDetail(builder.errorText_));
  }
  return document;
}

std::string Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return value.dump();
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array of " + std::to_string(value.size());
    case Json::value_t::object: return "an object";
    default: return "an unreadable value";
  }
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
