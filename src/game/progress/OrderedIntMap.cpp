/*
 * Pairs a vector, which keeps the order of first entry, with a hash index from key to vector
 * position; as nothing is removed, positions stay valid.
 */
#include "game/progress/OrderedIntMap.h"

const std::int32_t* OrderedIntMap::Find(std::string_view key) const {
  const auto found = _index.find(key);
  return found == _index.end() ? nullptr : &_entries[found->second].value;
}

std::int32_t OrderedIntMap::Get(std::string_view key, std::int32_t defaultValue) const {
  const std::int32_t* value = Find(key);
  return value != nullptr ? *value : defaultValue;
}

void OrderedIntMap::Set(std::string_view key, std::int32_t value) {
  if (const auto found = _index.find(key); found != _index.end()) {
    _entries[found->second].value = value;
    return;
  }
  _entries.push_back({std::string(key), value});
  // Runs after the push, so the third key gets position 2.
  _index.emplace(std::string(key), _entries.size() - 1);
}
