#pragma once
// A map from string key to 32-bit integer that remembers the order in which keys first entered
// it: the shape of the progress store. Keys compare exactly (case-sensitive, byte-wise); any
// string, the empty one too, is a key. Nothing is ever removed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class OrderedIntMap {
 public:
  struct Entry {
    std::string key;
    std::int32_t value = 0;
    friend bool operator==(const Entry&, const Entry&) = default;
  };
  using const_iterator = std::vector<Entry>::const_iterator;

  /// The value stored under `key`, or nullptr; the pointer is valid until the next Set.
  const std::int32_t* Find(std::string_view key) const;
  /// The value stored under `key`, or `defaultValue`; never adds the key.
  std::int32_t Get(std::string_view key, std::int32_t defaultValue) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  /// Stores `value`; a new key goes to the end, an existing key keeps its place.
  void Set(std::string_view key, std::int32_t value);

  std::size_t Count() const { return _entries.size(); }
  bool Empty() const { return _entries.empty(); }
  /// Entries in key order; iterators are invalidated by a Set that adds a key.
  const_iterator begin() const { return _entries.begin(); }
  const_iterator end() const { return _entries.end(); }

  /// Same keys with the same values in the same order.
  friend bool operator==(const OrderedIntMap& a, const OrderedIntMap& b) { return a._entries == b._entries; }

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  std::vector<Entry> _entries;
  std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> _index;  // key -> position in _entries
};
