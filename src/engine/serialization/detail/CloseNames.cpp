/*
 * Picks the candidates nearest to a mistyped word and words them as a hint to append to a message.
 * CloseNames filters by length, ranks the rest by EditDistance and returns views into the
 * candidates' text, which must outlive them.
 */
#include "engine/serialization/detail/CloseNames.h"

#include <algorithm>
#include <cctype>

#include "engine/serialization/detail/JsonText.h"

namespace engine::detail {
namespace {

constexpr std::size_t kLongest = 64;

// Levenshtein distance ignoring case, kept in a single row; diagonal saves the upper-left value
// that the previous step overwrote.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string_view> CloseNames(std::string_view word, const std::vector<std::string_view>& candidates,
                                         std::size_t limit) {
  std::vector<std::pair<std::size_t, std::string_view>> scored;
  if (word.empty() || word.size() > kLongest) return {};
  // One edit per three characters, but at least one: 4 characters allow 1 edit, 12 allow 4.
  const std::size_t allowed = std::max<std::size_t>(1, word.size() / 3);
  for (std::string_view c : candidates) {
    if (c.size() > kLongest || c == word) continue;
    // The distance is never below the length difference, so this skips the costly comparison
    // without losing a match.
    const std::size_t gap = c.size() > word.size() ? c.size() - word.size() : word.size() - c.size();
    if (gap > allowed) continue;
    const std::size_t d = EditDistance(word, c);
    if (d <= allowed) scored.emplace_back(d, c);
  }
  // Sorting by distance, then name, also puts duplicates side by side, as unique needs.
  std::sort(scored.begin(), scored.end());
  scored.erase(std::unique(scored.begin(), scored.end()), scored.end());
  std::vector<std::string_view> out;
  for (const auto& [d, c] : scored) {
    if (out.size() == limit) break;
    out.push_back(c);
  }
  return out;
}

std::string DidYouMean(std::string_view word, const std::vector<std::string_view>& candidates, bool quote) {
  const auto close = CloseNames(word, candidates);
  if (close.empty()) return {};
  std::string out = " (did you mean ";
  for (std::size_t i = 0; i < close.size(); ++i) {
    // Three names read as "a, b or c".
    if (i > 0) out += i + 1 == close.size() ? " or " : ", ";
    out += quote ? Quote(close[i]) : std::string(close[i]);
  }
  return out + "?)";
}

}  // namespace engine::detail
