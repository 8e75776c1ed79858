/*
 * Picks the vector width from the processor's features; 64 bytes take both AVX-512 features that
 * `Chars64` is built for.
 */
#include "platform/char_vectors.h"

#include "platform/cpu_features.h"

namespace tablewright {

VectorWidth widest_vectors() {
  const CpuFeatures& cpu = cpu_features();
  if (cpu.avx512f && cpu.avx512bw) return VectorWidth::bytes_64;
  return cpu.avx2 ? VectorWidth::bytes_32 : VectorWidth::bytes_16;
}

}  // namespace tablewright
