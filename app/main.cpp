// The command-line driver: parses the options, runs one solver once, then
// writes the picture and the route file and shows the final window.
//
// Exit status: 0 after help, the size message or a finished run; 1 for a
// command line that cannot be used (outputs that clash included); 2 when the
// run fails (input file, memory) or an output could not be written; 3 when
// the solution leaves pins without a valid route (outputs still written);
// 4 when a loaded solution could not be checked in full; 255 for an
// unknown algorithm. SIGINT, SIGTERM, SIGHUP and SIGQUIT remove temporary
// output files and end the process by that signal (a shell shows 128 + its
// number).
#include <cstdint>
#include <cstdio>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <string>

#include <boost/program_options.hpp>
#include <opencv2/core.hpp>

#include "app/backends.h"
#include "app/canvas_size.h"
#include "app/map_problem.h"
#include "app/output_checks.h"
#include "app/save_outputs.h"
#include "app/unrouted_report.h"
#include "app/window_display.h"
#include "input/input_adapter.h"
#include "layers/layered_route.h"
#include "layout/layout_geometry.h"
#include "model/threads/helper_thread.h"
#include "model/geometry/route.h"
#include "output/signal_cleanup.h"
#include "view/visualization.h"
#include "window/display.h"

namespace po = boost::program_options;

namespace {

const int kUsageError = 1;
const int kRunFailure = 2;
// The solution leaves pins without a valid route; the outputs are written.
const int kUnroutedPins = 3;
// A loaded solution whose routes could not be compared with each other
// (not even in passes in the memory available); nothing else was found.
const int kNotChecked = 4;

// Settings the option library fills; defaults as the option table gives them.
struct Settings {
  int node_x = 0;
  int node_y = 0;
  std::string algo = "rule";
  std::string save_path;
  std::string input;
  std::string img_path;
  int img_size = 2000;
  int win_size = 650;
  int delay = 1;
};

po::options_description make_options(Settings& s) {
  po::options_description desc("Options");
  desc.add_options()
      ("help,h", "display this help and exit")
      ("node-num,x", po::value<int>(&s.node_x)->default_value(0), "number of nodes in x direction")
      ("node-num2,y", po::value<int>(&s.node_y)->default_value(0), "number of nodes in y direction")
      ("algo,a", po::value<std::string>(&s.algo)->default_value("rule"),
       "choose which kind of algorithm to solve\navailable: rule, flow, decircle")
      ("save-path,p", po::value<std::string>(&s.save_path), "file to save path")
      ("input,i", po::value<std::string>(&s.input), "file to read path")
      ("img-path,o", po::value<std::string>(&s.img_path),
       "save image to specified file, image won't be saved if this parameter is not specified")
      ("img-size", po::value<int>(&s.img_size)->default_value(2000), "size of saved image")
      ("win-size", po::value<int>(&s.win_size)->default_value(650), "size of window")
      ("no-window", "do not display the window")
      ("show-step", "display the process of computing")
      ("delay,d", po::value<int>(&s.delay)->default_value(1), "delay between two steps");
  return desc;
}

// One line naming what is wrong with otherwise parsable settings, or empty.
// Counts taken from the input file are not known yet.
std::string settings_problem(const Settings& s, bool counts_from_file) {
  if (!counts_from_file && (s.node_x < 1 || s.node_y < 1))
    return "node counts must be at least 1, got " + std::to_string(s.node_x) + " by " +
           std::to_string(s.node_y);
  if (s.img_size < 1) return "--img-size must be at least 1, got " + std::to_string(s.img_size);
  if (s.win_size < 1) return "--win-size must be at least 1, got " + std::to_string(s.win_size);
  if (s.delay < 0) return "--delay must be 0 or more, got " + std::to_string(s.delay);
  return std::string();
}

OutputNames output_names(const Settings& s, const po::variables_map& vm) {
  OutputNames names;
  if (vm.count("img-path")) names.image = s.img_path;
  if (vm.count("save-path")) names.routes = s.save_path;
  if (vm.count("input")) names.input = s.input;
  return names;
}

int run(int argc, char** argv) {
  Settings s;
  po::options_description desc = make_options(s);
  po::variables_map vm;
  po::parsed_options parsed = po::parse_command_line(argc, argv, desc);
  // Without positional options the library keeps stray words (and all
  // after "--") aside instead of refusing them; they are refused here.
  for (const std::string& word : po::collect_unrecognized(parsed.options, po::include_positional))
    throw po::error("unexpected argument " + word);
  po::store(parsed, vm);
  po::notify(vm);

  if (vm.count("help")) {
    std::cout << desc << std::endl;
    return 0;
  }
  // An input file that holds a ball map or a pin table is a problem to
  // solve; any other is a solution to load.
  std::shared_ptr<BallMap> map;
  if (vm.count("input")) map = read_problem_map(s.input);
  const bool loading = vm.count("input") && !map;
  // Only two zero counts ask for the size, unless a file to load gives
  // them; a single zero is the other count; a negative one is refused below.
  const bool counts_from_map = map && s.node_x == 0 && s.node_y == 0;
  if (counts_from_map) {
    s.node_x = map->node_x;
    s.node_y = map->node_y;
  }
  const bool counts_from_file = loading && s.node_x == 0 && s.node_y == 0;
  if (s.node_x == 0 && s.node_y == 0 && !counts_from_file) {
    std::cout << "Please input the size. See ./main -h for more help." << std::endl;
    return 0;
  }
  if (s.node_y == 0) s.node_y = s.node_x;
  if (s.node_x == 0) s.node_x = s.node_y;
  std::string problem = settings_problem(s, counts_from_file);
  if (problem.empty() && map) problem = map_counts_problem(*map, s.node_x, s.node_y, s.input);
  if (problem.empty() && map) s.algo = map_algo(*map, s.algo, !vm["algo"].defaulted(), problem);
  if (!problem.empty()) {
    std::cerr << problem << std::endl;
    return kUsageError;
  }

  // Outputs that clash or cannot be made are refused before any solving.
  OutputNames outputs = output_names(s, vm);
  if (map) outputs.input_kind = map->signal_names.empty() ? "ball map" : "pin table";
  std::string clash = output_clash(outputs);
  if (!clash.empty()) {
    std::cerr << clash << std::endl;
    return kUsageError;
  }
  std::string unwritable = unwritable_outputs(outputs);
  if (unwritable.empty())
    unwritable = unmakeable_image(outputs, image_canvas_size(s.img_size, s.node_x, s.node_y));
  if (unwritable.empty()) unwritable = unmakeable_layout(outputs, s.node_x, s.node_y);
  if (!unwritable.empty()) {
    std::cerr << unwritable << std::flush;
    return kRunFailure;
  }

  std::shared_ptr<Route> route;
  std::shared_ptr<RouteInputAdapterImpl> loaded;
  if (loading) {
    loaded = std::static_pointer_cast<RouteInputAdapterImpl>(get_input_adapter(s.input.c_str()));
    if (!counts_from_file) loaded->expect_nodes(s.node_x, s.node_y);
    route = loaded;
  } else {
    std::string banner;
    route = make_backend(s.algo, banner);
    // A map with a `layers` line is routed layer by layer by its solver
    // (the rule-based solver routes a full array on one layer).
    if (route && map && map->layers != 0) {
      if (std::shared_ptr<Route> layered = get_layered_algo(s.algo)) route = layered;
    }
    if (!route) {
      std::cerr << "Backend " << s.algo << " not recognoized!" << std::endl;
      return -1;
    }
    std::cout << banner << std::endl;
    route->set_node(s.node_x, s.node_y);
    route->ball_map = map;
  }

  // The display is probed only when a window will be shown.
  const bool wants_window = vm.count("show-step") || !vm.count("no-window");
  const bool can_show = wants_window && display_available();
  WindowDisplay windows(s.node_x, s.node_y, s.win_size, can_show);
  // A window that cannot be made is known before solving; it is skipped.
  if (wants_window) windows.warn_if_canvas_unusable();

  if (vm.count("show-step")) {
    route->compute(
        Route::StepCallback([&windows, &s, &route](const Route*) { windows.step(*route, s.delay); }));
  } else {
    route->compute(Route::StepCallback());
  }
  // A map's rules may leave room for fewer tracks than its interval puts between two balls.
  const std::string track_problem = layout::track_rule_problem(*route);
  if (!track_problem.empty()) std::cerr << track_problem << std::endl;
  // From here on the run is the one the file's counts would have named.
  if (counts_from_file) {
    s.node_x = route->node_x;
    s.node_y = route->node_y;
    windows.set_nodes(s.node_x, s.node_y);
  }

  // A solve is checked beside the outputs (writing the route file leaves a
  // core idle); its lines follow the outputs' as before. A loaded solution
  // is checked where it is read.
  std::ostringstream unrouted_lines;
  std::future<bool> unrouted_check;
  if (!loading) {
    unrouted_check = start_task([&route, &unrouted_lines] { return report_unrouted_pins(*route, unrouted_lines); });
  }

  // Every output is written before any replaces its previous file.
  RunOutputs written;
  bool outputs_ok = true;
  const CanvasSize image_size = image_canvas_size(s.img_size, s.node_x, s.node_y);
  if (outputs.image && outputs.routes)
    outputs_ok = written.save_image_and_routes(s.img_path, image_size, route, s.save_path);
  else if (outputs.image)
    outputs_ok = written.save_image(s.img_path, image_size, route);
  else if (outputs.routes)
    outputs_ok = written.save_routes(s.save_path, *route);
  outputs_ok = written.place_all() && outputs_ok;
  // The final window's whole picture is drawn while the check may still run,
  // and the cost line's sum of every route's length beside both.
  std::future<double> cost;
  if (!vm.count("no-window")) {
    cost = start_task([&route] { return route->length(); });
    windows.prepare_final(*route);
  }
  const bool pins_unrouted = unrouted_check.valid() && unrouted_check.get();
  std::cerr << unrouted_lines.str() << std::flush;
  if (!vm.count("no-window")) windows.final(*route, cost.get());
  std::cout << std::endl;
  const bool unrouted = loaded && (!loaded->problems.empty() || loaded->unescaped_balls > 0);
  if (unrouted) std::cerr << "the solution leaves pins without a valid route" << std::endl;
  const bool unchecked = loaded && !unrouted && !loaded->unchecked.empty();
  if (unchecked) std::cerr << "the solution was not fully checked" << std::endl;
  // A failed output outranks unrouted pins, which outrank a partial check.
  if (!outputs_ok) return kRunFailure;
  if (unrouted || pins_unrouted) return kUnroutedPins;
  return unchecked ? kNotChecked : 0;
}

}  // namespace

int main(int argc, char** argv) {
  install_signal_cleanup();
  try {
    return run(argc, argv);
  } catch (const po::error& e) {
    std::cerr << e.what() << std::endl;
    return kUsageError;
  } catch (const RouteError& e) {
    std::cout << std::endl;
    std::cerr << e.what() << std::endl;
    return kRunFailure;
  } catch (const std::bad_alloc&) {
    std::cout << std::endl;
    std::cerr << "out of memory: the problem is too large for this machine" << std::endl;
    return kRunFailure;
  } catch (const std::length_error&) {
    // A container asked for more elements than it can index.
    std::cout << std::endl;
    std::cerr << "out of memory: the problem is too large for this machine" << std::endl;
    return kRunFailure;
  } catch (const cv::Exception& e) {
    std::cout << std::endl;
    std::cerr << "window or image error: " << e.err << std::endl;
    return kRunFailure;
  } catch (const std::system_error& e) {
    // A thread or lock the system refused where the run cannot go on
    // without it (helper threads that cannot start fall back to this one).
    std::cout << std::endl;
    std::cerr << "system error: " << e.what() << std::endl;
    return kRunFailure;
  } catch (const std::exception& e) {
    // Any other failure, on this thread or handed over by a helper thread,
    // ends the run with its line instead of std::terminate.
    std::cout << std::endl;
    std::cerr << "internal error: " << e.what() << std::endl;
    return kRunFailure;
  }
}
