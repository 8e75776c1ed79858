#include "platform/cpu_features.h"

#include <gtest/gtest.h>

namespace tablewright {
namespace {

#if defined(__x86_64__)
// The compilers' own query of the processor reads the same bits, and where it reads the system's
// saved state too (the vectors), the same state.
TEST(CpuFeatures, AgreesWithTheCompilersQuery) {
  const CpuFeatures& cpu = cpu_features();
  const struct {
    const char* name;
    bool ours;
    bool compilers;
  } features[] = {
      {"bmi", cpu.bmi1, __builtin_cpu_supports("bmi") != 0},
      {"bmi2", cpu.bmi2, __builtin_cpu_supports("bmi2") != 0},
      {"popcnt", cpu.popcnt, __builtin_cpu_supports("popcnt") != 0},
      {"avx2", cpu.avx2, __builtin_cpu_supports("avx2") != 0},
      {"avx512f", cpu.avx512f, __builtin_cpu_supports("avx512f") != 0},
      {"avx512bw", cpu.avx512bw, __builtin_cpu_supports("avx512bw") != 0},
  };
  for (const auto& feature : features) {
    SCOPED_TRACE(feature.name);
    EXPECT_EQ(feature.ours, feature.compilers);
  }
}
#endif

}  // namespace
}  // namespace tablewright
