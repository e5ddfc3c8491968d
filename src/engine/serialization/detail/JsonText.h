#pragma once
// JSON text as the scene loader reads it: parsing with positions in the messages, and the few
// words that describe a value or quote a name from the file inside an error message.
#include <string>
#include <string_view>

#include "engine/serialization/detail/JsonDocument.h"

namespace engine::detail {

/// Parses `text` into a document. Throws SceneLoadError for a syntax error (with the line and the
/// byte column, both from 1), a key repeated inside one JSON object, or nesting deeper than
/// kMaxJsonDepth. The returned document owns its values.
JsonDocument ParseSceneJson(std::string_view text, const std::string& file);

/// Containers may nest this deep in the text; scene files need a fraction of it.
constexpr int kMaxJsonDepth = 512;

/// Of the members of `object` whose key `known` refuses, the one whose key sorts first (byte by
/// byte), or null: a message naming one unknown key names the same one whatever order they stand in.
template <class Known>
const JsonValue* FirstUnknownMember(const JsonValue& object, Known&& known) {
  const JsonValue* first = nullptr;
  for (const JsonValue& member : object.Members())
    if (!known(member.Key()) && (!first || member.Key() < first->Key())) first = &member;
  return first;
}

/// The kind of `value` as an error message says it: "a string", "an array of 2", "an object",
/// "null", "true"; numbers as written ("2.5").
std::string Describe(const JsonValue& value);

/// `text` in double quotes with control characters, quotes and backslashes escaped, cut at a
/// character boundary after 60 bytes (then ending in "...") so a hostile file cannot flood a log.
std::string Quote(std::string_view text);

/// 1-based line and column (in bytes) of the byte at `offset` (0-based) of `text`.
struct TextPosition {
  std::size_t line = 1;
  std::size_t column = 1;
};
TextPosition PositionOf(std::string_view text, std::size_t offset);

}  // namespace engine::detail
