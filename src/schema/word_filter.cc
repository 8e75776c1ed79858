/*
 * Zeroes the filter's slots, keeping one allocation across calls.
 */
#include "schema/word_filter.h"

#include <algorithm>

namespace tablewright {

void WordFilter::clear() {
  constexpr std::size_t slot_count = std::size_t{1} << slot_bits;
  if (!slots_) {
    // make_unique value-initialises the array, so new slots start at zero.
    slots_ = std::make_unique<std::uint64_t[]>(slot_count);
    return;
  }
  std::fill_n(slots_.get(), slot_count, 0);
}

}  // namespace tablewright
