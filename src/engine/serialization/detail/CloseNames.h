#pragma once
// "Did you mean" for names typed into a scene file: component types, fields, keys and ids.
#include <string>
#include <string_view>
#include <vector>

namespace engine::detail {

/// Up to `limit` of `candidates` within a few edits of `word` (case ignored), closest first.
/// Words or candidates longer than 64 bytes are never compared, so the cost stays small.
std::vector<std::string_view> CloseNames(std::string_view word, const std::vector<std::string_view>& candidates,
                                         std::size_t limit = 3);

/// " (did you mean \"a\" or \"b\"?)" for the close names of `word`, or "" when there is none;
/// names are quoted unless `quote` is false (component types are written bare).
std::string DidYouMean(std::string_view word, const std::vector<std::string_view>& candidates, bool quote = true);

}  // namespace engine::detail
