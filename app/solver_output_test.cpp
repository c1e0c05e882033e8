// Every solver prints its progress and summary lines where set_output()
// says, and the same lines it prints to standard output without it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/backends.h"

namespace {

std::string read_all(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  return text;
}

std::shared_ptr<Route> make(const char* name) {
  std::string banner;
  return make_backend(name, banner);
}

// A size the interval table lacks makes the flow solvers print their
// search's probe lines too. The solvers as the driver makes them (the flow
// solvers' search bounded by the rule solver's interval).
TEST(SolverOutput, LinesGoWhereSetOutputSays) {
  const struct {
    const char* name;
  } solvers[] = {{"rule"}, {"flow"}, {"decircle"}};
  for (const auto& solver : solvers) {
    for (int n : {6, 650}) {
      const int m = n == 650 ? 3 : 5;
      std::shared_ptr<Route> plain = make(solver.name);
      plain->set_node(n, m);
      testing::internal::CaptureStdout();
      plain->compute(Route::StepCallback());
      const std::string expected = testing::internal::GetCapturedStdout();
      ASSERT_FALSE(expected.empty()) << solver.name;

      std::shared_ptr<Route> redirected = make(solver.name);
      std::FILE* file = std::tmpfile();
      ASSERT_NE(file, nullptr);
      redirected->set_output(file);
      redirected->set_node(n, m);
      testing::internal::CaptureStdout();
      redirected->compute(Route::StepCallback());
      EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << solver.name << " " << n << "x" << m;
      EXPECT_EQ(read_all(file), expected) << solver.name << " " << n << "x" << m;
      std::fclose(file);
    }
  }
}

}  // namespace
