#pragma once

namespace tablewright {

/// The instructions of this processor that the readers have builds for, as the processor and
/// the operating system tell them; all false on a machine that is not x86-64.
struct CpuFeatures {
  bool bmi1 = false;      ///< ANDN, BEXTR, BLSR, TZCNT
  bool bmi2 = false;      ///< SHLX, SHRX, BZHI: shifts by a count in any register
  bool lzcnt = false;     ///< leading zeros counted in one instruction
  bool popcnt = false;    ///< the bits of a number counted in one instruction
  bool avx2 = false;      ///< 32-byte integer vectors, with the system saving their registers
  bool avx512f = false;   ///< 64-byte vectors, with the system saving their registers
  bool avx512bw = false;  ///< compares of 64 bytes at a time
};

/// The features of this processor, asked once for the whole run.
const CpuFeatures& cpu_features();

}  // namespace tablewright
