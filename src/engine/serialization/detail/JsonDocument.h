#pragma once
// A parsed JSON text as the scene loader reads it. The document keeps every value in one array,
// the members of a container side by side in it, and every string and key in a few blocks of its
// own, so that building one costs a handful of allocations instead of one or more per value.
// Members keep the order of the text. Built once by JsonDocumentBuilder, then only read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine::detail {

enum class JsonKind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

/// One value of a JsonDocument; valid while the document lives. Numbers are kinds as nlohmann
/// reads them: Integer holds the negative whole numbers of the text, Unsigned the others, Float
/// every number written with a fraction or an exponent and every whole number outside 64 bits.
class JsonValue {
 public:
  JsonKind Kind() const { return kind_; }
  bool IsNull() const { return kind_ == JsonKind::Null; }
  bool IsBoolean() const { return kind_ == JsonKind::Boolean; }
  bool IsNumber() const { return kind_ == JsonKind::Integer || kind_ == JsonKind::Unsigned || kind_ == JsonKind::Float; }
  bool IsString() const { return kind_ == JsonKind::String; }
  bool IsArray() const { return kind_ == JsonKind::Array; }
  bool IsObject() const { return kind_ == JsonKind::Object; }

  /// The value as its kind holds it; each is valid only for that kind.
  bool Boolean() const { return value_.boolean; }
  std::int64_t Integer() const { return value_.integer; }
  std::uint64_t Unsigned() const { return value_.unsignedInteger; }
  /// Any number as a double (whole numbers converted); 0 for what is not a number.
  double Number() const;
  /// The characters of a string (escapes resolved); empty for what is not a string.
  std::string_view String() const { return kind_ == JsonKind::String ? Text(value_.text) : std::string_view{}; }

  /// The name of this value inside its object (NUL-terminated in the document); empty elsewhere.
  std::string_view Key() const { return keyData_ ? std::string_view(keyData_, keySize_) : std::string_view{}; }
  /// The elements of an array, the members of an object (in text order); empty for the rest.
  std::span<const JsonValue> Members() const {
    return IsArray() || IsObject() ? std::span<const JsonValue>(value_.members.first, value_.members.size)
                                   : std::span<const JsonValue>{};
  }
  std::size_t Size() const { return Members().size(); }
  const JsonValue& operator[](std::size_t i) const { return value_.members.first[i]; }
  /// The member of an object named `key`; null when there is none or this is no object.
  const JsonValue* Find(std::string_view key) const;

 private:
  friend class JsonDocumentBuilder;
  struct Chars {
    const char* data;
    std::size_t size;
  };
  static std::string_view Text(Chars c) { return c.data ? std::string_view(c.data, c.size) : std::string_view{}; }

  union Payload {
    bool boolean;
    std::int64_t integer;
    std::uint64_t unsignedInteger;
    double floating;
    Chars text;
    struct {
      const JsonValue* first;
      std::size_t size;
    } members;
    struct {
      std::size_t first;
      std::size_t size;
    } pendingMembers;  // while building: members[first..first + size) of the document's array
  };

  // The key's length in 32 bits, so that the key, the kind and the payload take 32 bytes.
  const char* keyData_ = nullptr;
  std::uint32_t keySize_ = 0;
  JsonKind kind_ = JsonKind::Null;
  Payload value_{.integer = 0};
};

/// Owns the values of one parsed text; move-only, and moving keeps every JsonValue valid.
class JsonDocument {
 public:
  JsonDocument() = default;
  JsonDocument(JsonDocument&&) noexcept = default;
  JsonDocument& operator=(JsonDocument&&) noexcept = default;
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

  /// The top-level value (null for a document never built).
  const JsonValue& Root() const { return root_; }

 private:
  friend class JsonDocumentBuilder;
  JsonValue root_;
  std::vector<JsonValue> values_;
  std::vector<std::unique_ptr<char[]>> blocks_;
};

/// Thrown by JsonDocumentBuilder::Key: JSON keeps the last of two equal keys without a word, which
/// in a hand-edited file hides a mistake.
struct JsonKeyRepeated {
  std::string key;
};
/// Thrown by JsonDocumentBuilder when a container would open deeper than its limit.
struct JsonNestedTooDeep {};

/// Builds a document from parser events in text order: a value, or Open…Close around the values
/// of a container (each preceded by Key inside an object).
class JsonDocumentBuilder {
 public:
  /// `textSize` is the length of the text: its strings fit in as many bytes, which the first block
  /// takes, so one allocation holds them all. At most `maxDepth` containers may be open at once.
  JsonDocumentBuilder(std::size_t textSize, std::size_t maxDepth) : blockSize_(textSize), maxDepth_(maxDepth) {}

  void Null() { Add(JsonKind::Null, {.integer = 0}); }
  void Boolean(bool v);
  void Integer(std::int64_t v);
  void Unsigned(std::uint64_t v);
  void Float(double v);
  void String(std::string_view v);
  /// Names the next value of the open object; throws JsonKeyRepeated when the object already has
  /// a member of that name.
  void Key(std::string_view key);
  /// Throw JsonNestedTooDeep when the limit of open containers is reached.
  void OpenArray() { Open(JsonKind::Array); }
  void OpenObject() { Open(JsonKind::Object); }
  void Close();

  /// The document of every event so far; call once, after the last container closed.
  JsonDocument Finish();

 private:
  struct Container {
    JsonValue value;          // kind and key; its members are pending_[start..]
    std::size_t start;
    // Keys of a large object, so a repeated one is found without comparing against every member.
    std::unique_ptr<std::unordered_set<std::string_view>> keys;
  };

  void Add(JsonKind kind, JsonValue::Payload payload);  // a scalar, named by the pending key
  void Place(const JsonValue& v);
  void Open(JsonKind kind);
  JsonValue::Chars Keep(std::string_view text);

  JsonDocument document_;
  std::vector<JsonValue> pending_;  // the members of the open containers, innermost last
  std::vector<Container> open_;
  JsonValue::Chars key_{nullptr, 0};  // named by Key, for the next value
  std::size_t blockSize_;
  std::size_t maxDepth_;
  char* free_ = nullptr;
  std::size_t room_ = 0;
};

}  // namespace engine::detail
