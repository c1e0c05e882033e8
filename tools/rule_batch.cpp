// Prints the batch table of the rule-based solver for a range of node_x:
// one line "node_x<TAB>node_y<TAB>interval" for every 3 <= node_y <= node_x.
// Rows are independent, so a table generator can run `rule_batch N N` for
// each row on its own. --threads N sets the threads of each solve (default:
// the usable ones; the lines are the same for any number).
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "rule/rule_based.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: rule_batch [--engine reference|fast] [--threads N] FIRST LAST\n");
  return 1;
}

bool parse_count(const char* text, int& value) {
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < 0 || v > INT_MAX) return false;
  value = int(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  RuleEngine engine = RuleEngine::fast;
  int threads = 0;  // the usable threads
  int arg = 1;
  while (arg < argc && argv[arg][0] == '-' && argv[arg][1] == '-') {
    if (arg + 1 >= argc) return usage();
    std::string flag = argv[arg], value = argv[arg + 1];
    if (flag == "--engine" && value == "reference") {
      engine = RuleEngine::reference;
    } else if (flag == "--engine" && value == "fast") {
      engine = RuleEngine::fast;
    } else if (flag == "--engine") {
      std::fprintf(stderr, "rule_batch: unknown engine '%s' (reference or fast)\n", value.c_str());
      return 1;
    } else if (flag == "--threads") {
      if (!parse_count(value.c_str(), threads) || threads < 1) {
        std::fprintf(stderr, "rule_batch: --threads needs a whole number of at least 1\n");
        return 1;
      }
    } else {
      return usage();
    }
    arg += 2;
  }
  if (argc - arg != 2) return usage();
  int first, last;
  if (!parse_count(argv[arg], first) || !parse_count(argv[arg + 1], last)) {
    std::fprintf(stderr, "rule_batch: FIRST and LAST must be whole numbers of at least 0\n");
    return 1;
  }
  try {
    RouteRuleBasedImpl solver(engine);
    if (threads > 0) solver.set_threads(threads);
    solver.compute_batch(first, last);
  } catch (const RouteError& e) {
    std::fprintf(stderr, "rule_batch: %s\n", e.what());
    return 2;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "rule_batch: out of memory\n");
    return 2;
  }
  return 0;
}
