#include "engine/serialization/detail/QuickJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine::detail {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the well-formed UTF-8 sequence that starts at `at` (lead byte 0x80 or above), or
// 0: the same table nlohmann checks (no overlong forms, no surrogates, nothing past U+10FFFF).
std::size_t Utf8Length(const char* at, const char* end) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(at[i]); };
  const auto in = [&](std::size_t i, unsigned lo, unsigned hi) {
    return at + i < end && byte(i) >= lo && byte(i) <= hi;
  };
  const unsigned lead = byte(0);
  if (lead >= 0xC2 && lead <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
  if (lead == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
  if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
    return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
  if (lead == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
  if (lead == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  if (lead >= 0xF1 && lead <= 0xF3) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  if (lead == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  return 0;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

class QuickParser {
 public:
  QuickParser(std::string_view text, JsonDocumentBuilder& builder)
      : at_(text.data()), end_(text.data() + text.size()), builder_(builder) {}

  bool Document() {
    SkipSpace();
    if (!Value()) return false;
    SkipSpace();
    return at_ == end_;
  }

 private:
  bool Value() {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{': return Container(true);
      case '[': return Container(false);
      case '"': {
        std::string_view s;
        if (!String(s)) return false;
        builder_.String(s);
        return true;
      }
      case 't': return Literal("true") && (builder_.Boolean(true), true);
      case 'f': return Literal("false") && (builder_.Boolean(false), true);
      case 'n': return Literal("null") && (builder_.Null(), true);
      default: return Number();
    }
  }

  // Events in nlohmann's order: a container opens on its bracket, before what follows is read.
  bool Container(bool object) {
    ++at_;
    if (object) builder_.OpenObject();
    else builder_.OpenArray();
    const char close = object ? '}' : ']';
    SkipSpace();
    if (Take(close)) return Closed();
    for (;;) {
      if (object && !Key()) return false;
      if (!Value()) return false;
      SkipSpace();
      if (Take(close)) return Closed();
      if (!Take(',')) return false;
      SkipSpace();
    }
  }

  // A member's key and its colon; the builder refuses a repeated key before the colon is read.
  bool Key() {
    std::string_view key;
    if (at_ == end_ || *at_ != '"' || !String(key)) return false;
    builder_.Key(key);
    SkipSpace();
    if (!Take(':')) return false;
    SkipSpace();
    return true;
  }

  bool Closed() {
    builder_.Close();
    return true;
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? as nlohmann reads it: a whole number without a
  // sign is unsigned, with one signed; one that overflows its type, or has a fraction or an
  // exponent, is a double. Out of the double range it is nlohmann's to report (or, for a number
  // too small, to read as nlohmann reads it).
  bool Number() {
    const char* start = at_;
    const bool negative = Take('-');
    if (Take('0')) {
    } else if (at_ != end_ && *at_ >= '1' && *at_ <= '9') {
      Digits();
    } else {
      return false;
    }
    bool whole = true;
    if (Take('.')) {
      whole = false;
      if (!Digits()) return false;
    }
    if (Take('e') || Take('E')) {
      whole = false;
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    if (whole && negative) {
      std::int64_t v = 0;
      if (const auto r = std::from_chars(start, at_, v); r.ec == std::errc{} && r.ptr == at_) {
        builder_.Integer(v);
        return true;
      }
    } else if (whole) {
      std::uint64_t v = 0;
      if (const auto r = std::from_chars(start, at_, v); r.ec == std::errc{} && r.ptr == at_) {
        builder_.Unsigned(v);
        return true;
      }
    }
    double d = 0;
    const auto r = std::from_chars(start, at_, d);
    if (r.ec != std::errc{} || r.ptr != at_ || !std::isfinite(d)) return false;
    builder_.Float(d);
    return true;
  }

  // A string from its opening quote: a view into the text when it has no escape, else decoded.
  bool String(std::string_view& out) {
    ++at_;
    const char* start = at_;
    while (at_ != end_) {
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        out = std::string_view(start, static_cast<std::size_t>(at_ - start));
        ++at_;
        return true;
      }
      if (c == '\\') break;
      if (!Plain()) return false;
    }
    decoded_.assign(start, at_);
    while (at_ != end_) {
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        out = decoded_;
        ++at_;
        return true;
      }
      if (c == '\\') {
        if (!Escape()) return false;
        continue;
      }
      const char* from = at_;
      if (!Plain()) return false;
      decoded_.append(from, at_);
    }
    return false;  // no closing quote
  }

  // Steps over one character that stands for itself in a string; false for a control character
  // or a byte that is not well-formed UTF-8.
  bool Plain() {
    const auto c = static_cast<unsigned char>(*at_);
    if (c < 0x20) return false;
    if (c < 0x80) {
      ++at_;
      return true;
    }
    const std::size_t n = Utf8Length(at_, end_);
    at_ += n;
    return n > 0;
  }

  bool Escape() {
    ++at_;
    if (at_ == end_) return false;
    switch (*at_++) {
      case '"': decoded_ += '"'; return true;
      case '\\': decoded_ += '\\'; return true;
      case '/': decoded_ += '/'; return true;
      case 'b': decoded_ += '\b'; return true;
      case 'f': decoded_ += '\f'; return true;
      case 'n': decoded_ += '\n'; return true;
      case 'r': decoded_ += '\r'; return true;
      case 't': decoded_ += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    char32_t c = 0;
    if (!Hex4(c)) return false;
    if (c >= 0xDC00 && c <= 0xDFFF) return false;  // a low surrogate without its high one
    if (c >= 0xD800 && c <= 0xDBFF) {
      char32_t low = 0;
      if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(decoded_, c);
    return true;
  }

  bool Hex4(char32_t& out) {
    if (end_ - at_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = *at_++;
      int v = 0;
      if (h >= '0' && h <= '9') v = h - '0';
      else if (h >= 'a' && h <= 'f') v = h - 'a' + 10;
      else if (h >= 'A' && h <= 'F') v = h - 'A' + 10;
      else return false;
      out = out * 16 + static_cast<char32_t>(v);
    }
    return true;
  }

  bool Literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  bool Digits() {
    const char* from = at_;
    while (at_ != end_ && IsDigit(*at_)) ++at_;
    return at_ != from;
  }

  bool Take(char c) {
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }

  void SkipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  const char* at_;
  const char* end_;
  JsonDocumentBuilder& builder_;
  std::string decoded_;  // the last string that had an escape
};

}  // namespace

bool ParseJsonQuickly(std::string_view text, JsonDocumentBuilder& builder) {
  // nlohmann steps over a UTF-8 byte-order mark at the start; that rare case is left to it.
  if (!text.empty() && static_cast<unsigned char>(text.front()) == 0xEF) return false;
  return QuickParser(text, builder).Document();
}

}  // namespace engine::detail
