#pragma once
// Extension operations over lists (std::vector) and sequences (any C++ range). Every operation is
// a free function that takes the extended list first, keeps no state between calls and leaves its
// arguments unchanged. The namespace stands in for a stateless class of class-wide operations, so a
// call reads `ListExtension::Random(shelves)`.
//
// Arguments: a list is taken by const reference, so "no list" cannot be passed at all. Random draws
// come from the shared engine::Random source, so tests choose them with Random::SetSource.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <ranges>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"

namespace ListExtension {

namespace detail {

// Lists index with 32-bit counts like the rest of the game; a bigger list is a caller's bug.
template <class T>
int CountOf(const std::vector<T>& list, const char* operation) {
  if (list.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw engine::ArgumentError(std::string("ListExtension::") + operation +
                                ": the list holds more than 2147483647 elements; split it first");
  }
  return static_cast<int>(list.size());
}

template <class T>
struct IsSmartPointer : std::false_type {};
template <class T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <class T, class D>
struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};

// A key or an inner sequence given through a pointer can be missing; a value never is.
template <class T>
concept NullableHandle = std::is_pointer_v<T> || IsSmartPointer<T>::value;

template <class T>
concept Printable = requires(std::ostream& os, const T& value) {
  os << value;
};

template <class K>
std::string DescribeKey(const K& key) {
  if constexpr (Printable<K>) {
    std::ostringstream text;
    text << "the key '" << key << "'";
    return text.str();
  } else {
    return "a key";
  }
}

// The inner sequence an element of SelectMany's source stands for: the element itself when it is a
// range, else what the pointer-like element refers to (null = missing).
template <class E>
concept InnerByHandle = !std::ranges::range<E> && requires(const E& e) {
  {static_cast<bool>(e)};
  {*e};
  requires std::ranges::forward_range<std::remove_reference_t<decltype(*e)>>;
};

template <class E>
concept InnerSequence = std::ranges::forward_range<const E> || InnerByHandle<E>;

template <InnerSequence E>
const auto& InnerOf(const E& element, std::size_t index) {
  if constexpr (InnerByHandle<E>) {
    if (!element) {
      throw engine::MissingReferenceError("ListExtension::SelectMany: inner sequence " + std::to_string(index) +
                                          " of the source is missing; store an empty sequence instead");
    }
    return *element;
  } else {
    return element;
  }
}

}  // namespace detail

/// Sum of the elements in index order in 32-bit two's-complement arithmetic (wraps, never traps); 0 when empty.
std::int32_t Sum(const std::vector<std::int32_t>& list);

/// Sum of the elements in index order, each addition rounded to single precision; 0.0f when empty.
float Sum(const std::vector<float>& list);

/// One element picked uniformly with one integer draw Range(0, Count); T{} (null, transparent black)
/// without any draw when the list is empty. Returns a copy; the list is not kept.
template <class T>
T Random(const std::vector<T>& list) {
  static_assert(std::is_default_constructible_v<T>, "ListExtension::Random needs T{} for an empty list");
  const int count = detail::CountOf(list, "Random");
  if (count == 0) return T{};
  return list[static_cast<std::size_t>(engine::Random::Range(0, count))];
}

/// One element chosen by weight: one float draw r in [0, Sum(prob)], then the first element whose
/// running-sum interval [acc, acc + prob[i]] holds r (boundaries go to the earlier element); the last
/// element when none does. Weights beyond the list's end only widen the draw. Throws
/// engine::ArgumentError for an empty list (before any draw) and when the walk needs a weight that
/// `prob` lacks (only a draw beyond the total or not-a-number weights get there).
template <class T>
T SelectWithProbably(const std::vector<T>& list, const std::vector<float>& prob) {
  const int count = detail::CountOf(list, "SelectWithProbably");
  if (count == 0) {
    throw engine::ArgumentError(
        "ListExtension::SelectWithProbably: the list is empty; pass at least one element to choose from");
  }
  const float total = Sum(prob);
  const float r = engine::Random::Range(0.0f, total);
  float acc = 0.0f;
  for (int i = 0; i < count; ++i) {
    if (static_cast<std::size_t>(i) >= prob.size()) {
      throw engine::ArgumentError("ListExtension::SelectWithProbably: element " + std::to_string(i) +
                                  " has no weight in prob (" + std::to_string(prob.size()) +
                                  " weights); give one weight per element");
    }
    const float next = acc + prob[static_cast<std::size_t>(i)];
    if (acc <= r && r <= next) return list[static_cast<std::size_t>(i)];
    acc = next;
  }
  return list[static_cast<std::size_t>(count - 1)];
}

/// The element at `index`, or `defaultValue` when `index` is below 0 or at/after the end. Returns a copy.
template <class T>
T GetOrNull(const std::vector<T>& source, std::int32_t index, T defaultValue) {
  if (index < 0 || static_cast<std::size_t>(index) >= source.size()) return defaultValue;
  return source[static_cast<std::size_t>(index)];
}

/// A new hash map of the pairs (std::pair or any tuple of two) of `source`, read in full before it
/// returns. Throws engine::ArgumentError, naming the key when it can be printed, when a key occurs
/// twice or a pointer key is null; then no map is returned.
template <std::ranges::input_range R>
auto ToDictionary(R&& source) {
  using Pair = std::ranges::range_value_t<R>;
  using K = std::remove_cvref_t<std::tuple_element_t<0, Pair>>;
  using V = std::remove_cvref_t<std::tuple_element_t<1, Pair>>;
  std::unordered_map<K, V> result;
  for (auto&& pair : source) {
    const auto& key = std::get<0>(pair);
    if constexpr (detail::NullableHandle<K>) {
      if (key == nullptr) {
        throw engine::ArgumentError(
            "ListExtension::ToDictionary: a pair of the source has a null key; every key must be set");
      }
    }
    if (!result.try_emplace(key, std::get<1>(pair)).second) {
      throw engine::ArgumentError("ListExtension::ToDictionary: " + detail::DescribeKey(key) +
                                  " occurs more than once in the source; each key may appear once");
    }
  }
  return result;
}

/// A deferred, flattened view of a sequence of sequences; see SelectMany below.
template <class Outer>
class SelectManyView {
  using OuterIterator = std::ranges::iterator_t<const Outer>;
  using OuterSentinel = std::ranges::sentinel_t<const Outer>;
  using Element = std::ranges::range_reference_t<const Outer>;
  static_assert(std::is_lvalue_reference_v<Element>,
                "ListExtension::SelectMany needs a source that holds its inner sequences (a container), "
                "not one that makes them on the fly");
  using ElementValue = std::remove_cvref_t<Element>;
  static_assert(detail::InnerSequence<ElementValue>,
                "ListExtension::SelectMany: each element must be a sequence or point to one");

  using Inner = std::remove_cvref_t<decltype(detail::InnerOf(std::declval<const ElementValue&>(), 0))>;
  using InnerIterator = std::ranges::iterator_t<const Inner>;
  using InnerSentinel = std::ranges::sentinel_t<const Inner>;

 public:
  class Iterator {
   public:
    using iterator_concept = std::input_iterator_tag;
    using value_type = std::ranges::range_value_t<const Inner>;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    std::ranges::range_reference_t<const Inner> operator*() const { return *inner_; }
    Iterator& operator++() {
      ++inner_;
      Settle();
      return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it.outer_ == it.outerEnd_; }

   private:
    friend class SelectManyView;
    Iterator(OuterIterator begin, OuterSentinel end) : outer_(begin), outerEnd_(end) {
      if (outer_ != outerEnd_) Enter();
      Settle();
    }
    void Enter() {
      const auto& inner = detail::InnerOf(*outer_, index_);
      inner_ = std::ranges::begin(inner);
      innerEnd_ = std::ranges::end(inner);
    }
    // Moves past exhausted (and empty) inner sequences; a missing one throws when it is reached.
    void Settle() {
      while (outer_ != outerEnd_ && inner_ == innerEnd_) {
        ++outer_;
        ++index_;
        if (outer_ != outerEnd_) Enter();
      }
    }

    OuterIterator outer_{};
    OuterSentinel outerEnd_{};
    InnerIterator inner_{};
    InnerSentinel innerEnd_{};
    std::size_t index_ = 0;
  };

  explicit SelectManyView(const Outer& source) : source_(&source) {}
  /// Starts one enumeration: walks the source as it is now. The source must outlive the view.
  Iterator begin() const { return Iterator(std::ranges::begin(*source_), std::ranges::end(*source_)); }
  std::default_sentinel_t end() const { return {}; }

 private:
  const Outer* source_ = nullptr;
};

/// A deferred flattening of `source`: nothing is read until an enumeration starts, and each
/// enumeration walks `source` again, inner sequences in order. An element may be a sequence or a
/// pointer to one; a null pointer throws engine::MissingReferenceError when the enumeration reaches
/// it. The view refers to `source`, which must outlive it (a temporary source is refused) and must
/// not change while an enumeration is under way.
template <std::ranges::forward_range Outer>
SelectManyView<Outer> SelectMany(const Outer& source) {
  return SelectManyView<Outer>(source);
}
template <std::ranges::forward_range Outer>
void SelectMany(const Outer&& source) = delete;

}  // namespace ListExtension
