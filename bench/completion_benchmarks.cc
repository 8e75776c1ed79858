// How the names offered at Tab are picked out as their number grows: every name matches, and
// each comes twice, as in a schema that defines its tables twice. The time of one pick must
// grow in step with the number of names (the fitted complexity is shown as "BigO").

#include "large_schema.h"
#include "platform/completions.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace tablewright::bench {
namespace {

void BM_MatchingNames(benchmark::State& state) {
  const auto tables = static_cast<std::size_t>(state.range(0));
  std::vector<std::string> names;
  names.reserve(2 * tables);
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t number = 1; number <= tables; ++number) names.push_back(table_name(number));
  }
  const std::string start = table_name(1).substr(0, 2);
  std::size_t matches = 0;
  for (auto _ : state) benchmark::DoNotOptimize(matches = matching_names(names, start).size());
  if (matches != tables) state.SkipWithError("the names did not all match, once each");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MatchingNames)
    ->Arg(30000)
    ->Arg(120000)
    ->Arg(480000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace tablewright::bench
