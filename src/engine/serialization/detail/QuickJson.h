#pragma once
// A quick pass for the common case, a scene file that is valid JSON: one pass over the bytes,
// plain strings handed on as they stand in the text. It takes exactly what nlohmann's parser
// takes and reads the same values from it; wherever it is not sure (a syntax error, a byte-order
// mark, a number out of range, a NUL byte, which nlohmann takes for the end of the text) it gives
// up, and nlohmann reads the text again for the verdict and the message.
#include <string_view>

#include "engine/serialization/detail/JsonDocument.h"

namespace engine::detail {

/// Feeds the values of `text` to `builder` in text order; true once the whole text was one valid
/// JSON value, false as soon as something is not (what was fed so far is then to be dropped).
/// The builder's refusals (a repeated key, too deep a nesting) pass through, thrown at the same
/// place of the text as when nlohmann's events feed it.
bool ParseJsonQuickly(std::string_view text, JsonDocumentBuilder& builder);

}  // namespace engine::detail
