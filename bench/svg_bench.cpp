// The cost of the vector picture: formatting the SVG of a solved array
// into a sink that only counts the bytes (the disk is left out), at the
// default image size. Reports the size of the picture and the rate.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

#include "model/route.h"
#include "view/svg_picture.h"

namespace {

// Rule-based solutions, made once per size.
const Route& solved(int n) {
  static std::map<int, std::shared_ptr<Route>> cache;
  std::shared_ptr<Route>& r = cache[n];
  if (!r) {
    // The solver's progress lines go to standard output; keep them out of
    // the benchmark's table.
    std::FILE* saved = stdout;
    stdout = std::fopen("/dev/null", "w");
    r = get_rule_based_algo();
    r->set_node(n, n);
    r->compute(Route::StepCallback());
    std::fclose(stdout);
    stdout = saved;
  }
  return *r;
}

void BM_SvgPicture(benchmark::State& state) {
  const Route& route = solved(int(state.range(0)));
  int64_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    write_svg_picture(route, 2000, 2000, [&bytes](const char*, size_t n) {
      bytes += int64_t(n);
      return true;
    });
  }
  state.counters["svg_bytes"] = double(bytes);
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_SvgPicture)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
