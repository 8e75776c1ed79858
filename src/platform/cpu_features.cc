#include "platform/cpu_features.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace tablewright {
namespace {

#if defined(__x86_64__)

// The registers of one cpuid leaf; all zero where the processor has no such leaf.
struct Leaf {
  unsigned a = 0;
  unsigned b = 0;
  unsigned c = 0;
  unsigned d = 0;
};

Leaf leaf(unsigned number, unsigned sub = 0) {
  Leaf r;
  if (__get_cpuid_count(number, sub, &r.a, &r.b, &r.c, &r.d) == 0) return {};
  return r;
}

bool bit(unsigned word, unsigned at) { return ((word >> at) & 1U) != 0; }

// The register state the system saves on a switch of tasks (XCR0), or none where the system
// does not tell it: vectors whose registers it does not save cannot be used.
unsigned saved_state(const Leaf& one) {
  constexpr unsigned osxsave = 27;
  if (!bit(one.c, osxsave)) return 0;
  unsigned low = 0;
  unsigned high = 0;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return low;
}

CpuFeatures read_features() {
  const Leaf one = leaf(1);
  const Leaf seven = leaf(7);
  const Leaf extended = leaf(0x80000001);
  const unsigned state = saved_state(one);
  constexpr unsigned vector_state = 0x6;  // XMM and YMM registers
  constexpr unsigned wide_state = 0xE6;   // and the opmask and ZMM registers
  const bool vectors_saved = (state & vector_state) == vector_state;
  const bool wide_vectors_saved = (state & wide_state) == wide_state;
  CpuFeatures features;
  features.bmi1 = bit(seven.b, 3);
  features.bmi2 = bit(seven.b, 8);
  features.lzcnt = bit(extended.c, 5);
  features.popcnt = bit(one.c, 23);
  features.avx2 = vectors_saved && bit(seven.b, 5);
  features.avx512f = wide_vectors_saved && bit(seven.b, 16);
  features.avx512bw = wide_vectors_saved && bit(seven.b, 30);
  return features;
}

#else

CpuFeatures read_features() { return {}; }

#endif

}  // namespace

const CpuFeatures& cpu_features() {
  static const CpuFeatures features = read_features();
  return features;
}

}  // namespace tablewright
