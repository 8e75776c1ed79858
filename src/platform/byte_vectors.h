#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tablewright {

/// Sixteen bytes at a time with the compiler's vectors, which every machine has in some form:
/// each comparison gives 0 or -1 in every byte.
using Bytes = signed char __attribute__((vector_size(16)));

/// Bit i of the result is set when byte i of `bytes`, a result of comparisons, is -1.
inline std::uint64_t bits_of(Bytes bytes) {
#if defined(__SSE2__)
  return static_cast<std::uint16_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(bytes)));
#else
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < sizeof bytes; ++i) bits |= std::uint64_t{bytes[i] != 0} << i;
  return bits;
#endif
}

}  // namespace tablewright
