#pragma once
// The text form of the progress store, kept under "Settings" in the persistent store: one compact
// JSON object whose members are the keys, in the store's order, each with a JSON integer.
//
// Reading accepts exactly
//   - one JSON object whose members all hold JSON integers (no fraction, no exponent, not quoted)
//     within the signed 32-bit range, with JSON whitespace allowed around and inside it;
//   - the literal null, which stands for an empty store.
// Everything else is refused: text that is not JSON (the empty text too), any other top-level
// value, a member holding anything but such an integer, text after the object, and a NUL byte
// anywhere. A member that repeats a key is not refused: its last value wins and the key keeps the
// place of its first appearance, so no progress is thrown away over a text we never write.
//
// Writing escapes keys the standard JSON way (quote, backslash and control characters escaped,
// other characters passed through as UTF-8). A key that is not valid UTF-8 cannot be JSON; each
// invalid byte sequence is written as U+FFFD, so the text stays readable and the rest of the store
// survives (that key reads back changed, and two such keys may then read back as one).
//
// Neither function logs: the caller decides what a refused text means for the game.
#include <string>
#include <string_view>

#include "game/progress/OrderedIntMap.h"

enum class SettingsParseOutcome {
  Map,      ///< the text held an object: `settings` holds its members
  Null,     ///< the text was the literal null: an empty store
  Invalid,  ///< the text was refused: `settings` is empty and `error` says why
};

struct SettingsParseResult {
  SettingsParseOutcome outcome = SettingsParseOutcome::Invalid;
  OrderedIntMap settings;
  std::string error;  ///< for diagnostics: what was wrong and where
};

/// Reads the persisted text of the progress store; `text` is not kept.
SettingsParseResult ParseSettings(std::string_view text);

/// The persisted text of `settings`: compact, keys in the store's order, "{}" when empty.
std::string EncodeSettings(const OrderedIntMap& settings);
