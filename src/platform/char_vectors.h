#pragma once

#include "platform/byte_vectors.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tablewright {

/// How many characters the machine compares at once.
enum class VectorWidth { bytes_16, bytes_32, bytes_64 };

/// The most this machine can, as the processor and the system tell.
VectorWidth widest_vectors();

/// A set of bytes as the vectors look it up, by the two halves of a byte: `low[l]` has bit h
/// set when the byte 16 * h + l is in the set, for h from 0 to 7, and `high[l]` for h from 8
/// to 15 (bit h - 8).
struct NibbleSet {
  std::array<unsigned char, 16> low{};
  std::array<unsigned char, 16> high{};

  /// Puts `c` into the set.
  void add(unsigned char c) {
    auto& table = c < 0x80 ? low : high;
    table[c & 0x0F] = static_cast<unsigned char>(table[c & 0x0F] | (1U << ((c >> 4) & 7)));
  }
  /// Whether `c` is in the set.
  [[nodiscard]] bool has(unsigned char c) const {
    const auto& table = c < 0x80 ? low : high;
    return ((table[c & 0x0F] >> ((c >> 4) & 7)) & 1U) != 0;
  }
};

// Each of the types below holds 64 characters in the vectors of one width. Every comparison
// gives a mask of 64 bits, bit i for character i. Bytes compare as signed: 0x80 to 0xFF are
// below zero. A reader writes its classification once, as a template over these types, and
// builds it once for each width (the two wider ones in functions of the matching target).

/// 64 characters in four of the compiler's 16-byte vectors, which every machine has.
struct Chars16 {
  std::array<Bytes, 4> parts;

  /// The 64 characters at `text`.
  static Chars16 load(const char* text) {
    Chars16 chars;
    std::memcpy(chars.parts.data(), text, sizeof chars.parts);
    return chars;
  }
  /// Where `mask_of` holds for a part, for the whole.
  template <class Test>
  [[nodiscard]] std::uint64_t mask_of(const Test& test) const {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      bits |= bits_of(test(parts[i])) << (16 * i);
    }
    return bits;
  }
  /// The characters equal to `value`.
  [[nodiscard]] std::uint64_t equal(char value) const {
    const auto v = static_cast<signed char>(value);
    return mask_of([v](Bytes bytes) { return bytes == v; });
  }
  /// The characters above `value`.
  [[nodiscard]] std::uint64_t above(char value) const {
    const auto v = static_cast<signed char>(value);
    return mask_of([v](Bytes bytes) { return bytes > v; });
  }
  /// The characters with the bits of `bits` set to one.
  [[nodiscard]] Chars16 with_bits(char bits) const {
    Chars16 chars = *this;
    for (Bytes& part : chars.parts) part |= static_cast<signed char>(bits);
    return chars;
  }
  /// The characters in `set`.
  [[nodiscard]] std::uint64_t in(const NibbleSet& set) const {
    std::array<unsigned char, 64> bytes{};
    std::memcpy(bytes.data(), parts.data(), bytes.size());
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      bits |= std::uint64_t{set.has(bytes[i])} << i;
    }
    return bits;
  }
};

#if defined(__x86_64__)

#define TABLEWRIGHT_AVX2 __attribute__((target("avx2")))

/// 64 characters in two 32-byte vectors, on the machines with AVX2.
struct Chars32 {
  __m256i low;
  __m256i high;

  TABLEWRIGHT_AVX2 static Chars32 load(const char* text) {
    // NOLINTBEGIN(*-reinterpret-cast)
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text)),
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + 32))};
    // NOLINTEND(*-reinterpret-cast)
  }
  TABLEWRIGHT_AVX2 static std::uint64_t bits(__m256i first, __m256i second) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(first)) |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(second))} << 32;
  }
  [[nodiscard]] TABLEWRIGHT_AVX2 std::uint64_t equal(char value) const {
    const __m256i v = _mm256_set1_epi8(value);
    return bits(_mm256_cmpeq_epi8(low, v), _mm256_cmpeq_epi8(high, v));
  }
  [[nodiscard]] TABLEWRIGHT_AVX2 std::uint64_t above(char value) const {
    const __m256i v = _mm256_set1_epi8(value);
    return bits(_mm256_cmpgt_epi8(low, v), _mm256_cmpgt_epi8(high, v));
  }
  [[nodiscard]] TABLEWRIGHT_AVX2 Chars32 with_bits(char bits) const {
    const __m256i v = _mm256_set1_epi8(bits);
    return {_mm256_or_si256(low, v), _mm256_or_si256(high, v)};
  }
  TABLEWRIGHT_AVX2 static __m256i in_part(__m256i bytes, const NibbleSet& set) {
    // NOLINTBEGIN(*-reinterpret-cast)
    const __m256i low_rows = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(set.low.data())));
    const __m256i high_rows = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(set.high.data())));
    // NOLINTEND(*-reinterpret-cast)
    const __m256i bit_of = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64,
                                            -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32,
                                            64, -128);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    // The shuffle gives zero where the index has its top bit set: keep the low half alone.
    const __m256i low_half = _mm256_and_si256(bytes, nibble);
    const __m256i high_half = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble);
    const __m256i rows = _mm256_blendv_epi8(_mm256_shuffle_epi8(low_rows, low_half),
                                            _mm256_shuffle_epi8(high_rows, low_half), bytes);
    const __m256i hit = _mm256_and_si256(rows, _mm256_shuffle_epi8(bit_of, high_half));
    return _mm256_xor_si256(_mm256_cmpeq_epi8(hit, _mm256_setzero_si256()),
                            _mm256_set1_epi8(-1));
  }
  [[nodiscard]] TABLEWRIGHT_AVX2 std::uint64_t in(const NibbleSet& set) const {
    return bits(in_part(low, set), in_part(high, set));
  }
};

#undef TABLEWRIGHT_AVX2

#define TABLEWRIGHT_AVX512 __attribute__((target("avx512f,avx512bw")))

/// 64 characters in one 64-byte vector, on the machines that compare 64 bytes into a mask.
struct Chars64 {
  __m512i bytes;

  // Every lane of 16 bytes: the broadcast without a mask leaves GCC's warnings to think that
  // the vector it starts from is read.
  static constexpr __mmask16 all_lanes = 0xFFFF;

  TABLEWRIGHT_AVX512 static Chars64 load(const char* text) { return {_mm512_loadu_si512(text)}; }
  [[nodiscard]] TABLEWRIGHT_AVX512 std::uint64_t equal(char value) const {
    return _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(value));
  }
  [[nodiscard]] TABLEWRIGHT_AVX512 std::uint64_t above(char value) const {
    return _mm512_cmpgt_epi8_mask(bytes, _mm512_set1_epi8(value));
  }
  [[nodiscard]] TABLEWRIGHT_AVX512 Chars64 with_bits(char bits) const {
    return {_mm512_or_si512(bytes, _mm512_set1_epi8(bits))};
  }
  [[nodiscard]] TABLEWRIGHT_AVX512 std::uint64_t in(const NibbleSet& set) const {
    // NOLINTBEGIN(*-reinterpret-cast)
    const __m512i low = _mm512_maskz_broadcast_i32x4(all_lanes, 
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(set.low.data())));
    const __m512i high = _mm512_maskz_broadcast_i32x4(all_lanes, 
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(set.high.data())));
    // NOLINTEND(*-reinterpret-cast)
    const __m512i bit_of = _mm512_maskz_broadcast_i32x4(all_lanes, 
        _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128));
    const __m512i nibble = _mm512_set1_epi8(0x0F);
    const __m512i low_half = _mm512_and_si512(bytes, nibble);
    const __m512i high_half = _mm512_and_si512(_mm512_srli_epi16(bytes, 4), nibble);
    const __m512i rows = _mm512_mask_blend_epi8(_mm512_movepi8_mask(bytes),
                                                _mm512_shuffle_epi8(low, low_half),
                                                _mm512_shuffle_epi8(high, low_half));
    return _mm512_test_epi8_mask(rows, _mm512_shuffle_epi8(bit_of, high_half));
  }
};

#undef TABLEWRIGHT_AVX512

#endif

}  // namespace tablewright
