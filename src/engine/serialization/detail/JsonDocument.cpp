#include "engine/serialization/detail/JsonDocument.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace engine::detail {

static_assert(sizeof(JsonValue) <= 32, "a document holds tens of thousands of values");

namespace {

// An object with this many members looks its keys up in a hash set: a hostile file with one
// huge object must not cost a comparison against every earlier key for each new one.
constexpr std::size_t kHashedFrom = 16;
// Strings fit in the first block (sized for the whole text); this is only a floor for tiny texts.
constexpr std::size_t kMinBlock = 256;

// Key comparison, the loader's inner loop: most keys differ in length or in their first byte,
// which settles it without a call to memcmp.
bool SameKey(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.empty() || (a[0] == b[0] && std::memcmp(a.data(), b.data(), a.size()) == 0));
}

}  // namespace

double JsonValue::Number() const {
  switch (kind_) {
    case JsonKind::Integer: return static_cast<double>(value_.integer);
    case JsonKind::Unsigned: return static_cast<double>(value_.unsignedInteger);
    case JsonKind::Float: return value_.floating;
    default: return 0;
  }
}

const JsonValue* JsonValue::Find(std::string_view key) const {
  if (!IsObject()) return nullptr;
  for (const JsonValue& member : Members())
    if (SameKey(member.Key(), key)) return &member;
  return nullptr;
}

void JsonDocumentBuilder::Boolean(bool v) { Add(JsonKind::Boolean, {.boolean = v}); }
void JsonDocumentBuilder::Integer(std::int64_t v) { Add(JsonKind::Integer, {.integer = v}); }
void JsonDocumentBuilder::Unsigned(std::uint64_t v) { Add(JsonKind::Unsigned, {.unsignedInteger = v}); }
void JsonDocumentBuilder::Float(double v) { Add(JsonKind::Float, {.floating = v}); }
void JsonDocumentBuilder::String(std::string_view v) { Add(JsonKind::String, {.text = Keep(v)}); }

void JsonDocumentBuilder::Key(std::string_view key) {
  Container& object = open_.back();
  const std::span<const JsonValue> members = std::span<const JsonValue>(pending_).subspan(object.start);
  const bool repeated = object.keys ? object.keys->contains(key)
                                    : std::any_of(members.begin(), members.end(),
                                                  [&](const JsonValue& m) { return SameKey(m.Key(), key); });
  if (repeated) throw JsonKeyRepeated{std::string(key)};
  if (key.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("a JSON key of 4 GiB or more");
  key_ = Keep(key);
  const std::string_view kept(key_.data, key_.size);
  if (object.keys) {
    object.keys->insert(kept);
  } else if (members.size() + 1 >= kHashedFrom) {
    object.keys = std::make_unique<std::unordered_set<std::string_view>>();
    for (const JsonValue& m : members) object.keys->insert(m.Key());
    object.keys->insert(kept);
  }
}

void JsonDocumentBuilder::Open(JsonKind kind) {
  if (open_.size() >= maxDepth_) throw JsonNestedTooDeep{};
  Container c{JsonValue{}, pending_.size(), nullptr};
  c.value.kind_ = kind;
  c.value.keyData_ = key_.data;
  c.value.keySize_ = static_cast<std::uint32_t>(key_.size);
  key_ = {nullptr, 0};
  open_.push_back(std::move(c));
}

void JsonDocumentBuilder::Close() {
  Container c = std::move(open_.back());
  open_.pop_back();
  // The members move to their final place side by side; the container is then a member of its
  // own parent like any value.
  std::vector<JsonValue>& values = document_.values_;
  const std::size_t first = values.size();
  const auto start = pending_.begin() + static_cast<std::ptrdiff_t>(c.start);
  values.insert(values.end(), start, pending_.end());
  c.value.value_.pendingMembers = {first, pending_.size() - c.start};
  pending_.erase(start, pending_.end());
  Place(c.value);
}

void JsonDocumentBuilder::Add(JsonKind kind, JsonValue::Payload payload) {
  JsonValue v;
  v.kind_ = kind;
  v.value_ = payload;
  v.keyData_ = key_.data;
  v.keySize_ = static_cast<std::uint32_t>(key_.size);
  key_ = {nullptr, 0};
  Place(v);
}

void JsonDocumentBuilder::Place(const JsonValue& v) {
  if (open_.empty()) document_.root_ = v;
  else pending_.push_back(v);
}

JsonValue::Chars JsonDocumentBuilder::Keep(std::string_view text) {
  const std::size_t need = text.size() + 1;  // with its NUL
  if (need > room_) {
    const std::size_t size = std::max({blockSize_, need, kMinBlock});
    document_.blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    free_ = document_.blocks_.back().get();
    room_ = size;
    blockSize_ = kMinBlock;
  }
  std::memcpy(free_, text.data(), text.size());
  free_[text.size()] = '\0';
  const JsonValue::Chars kept{free_, text.size()};
  free_ += need;
  room_ -= need;
  return kept;
}

JsonDocument JsonDocumentBuilder::Finish() {
  // The array no longer grows: the members' places can become pointers.
  const JsonValue* base = document_.values_.data();
  auto link = [base](JsonValue& v) {
    if (!v.IsArray() && !v.IsObject()) return;
    const auto [first, size] = v.value_.pendingMembers;
    v.value_.members = {base + first, size};
  };
  for (JsonValue& v : document_.values_) link(v);
  link(document_.root_);
  return std::move(document_);
}

}  // namespace engine::detail
