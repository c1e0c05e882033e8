// The step picture against full drawings of the same steps, on real solves.
#include "window/step_picture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "testing/test_routes.h"
#include "view/visualization.h"

namespace {

int differing_pixels(const cv::Mat& a, const cv::Mat& b) { return cv::countNonZero(a.reshape(1) != b.reshape(1)); }

struct Display {
  cv::Size canvas;
  cv::Rect view;
  // How the picture learns what changed: the solver's list, else by
  // comparing points.
  enum Changes { kListed, kCompared } changes = kListed;
  // Routes drawn through codes (added ones laid over the picture), or
  // every change by redrawing tiles, as past the codes' range.
  bool coded = true;
};

// Solves with a step callback that updates one step picture per display
// and checks every step's picture against the full drawing, cropped. The
// first display zooms in at the third step.
int check_steps(std::shared_ptr<Route> solver, int n, int m, const std::vector<Display>& displays,
                std::shared_ptr<BallMap> map = nullptr) {
  std::vector<StepPicture> pictures;
  for (const Display& d : displays)
    pictures.emplace_back(d.coded ? StepPicture::kMaxIds : 0);
  for (size_t d = 0; d < displays.size(); ++d)
    pictures[d].set_view(displays[d].canvas.width, displays[d].canvas.height, displays[d].view);
  // The displays that compare see the routes without the solver's list:
  // a copy whose changed routes get new point blocks, as a solver's do.
  FixedRoute unlisted;
  std::vector<cv::Mat> before(displays.size());
  int steps = 0;
  std::FILE* saved = stdout;
  stdout = std::fopen("/dev/null", "w");
  solver->set_node(n, m);
  solver->ball_map = map;
  unlisted.ball_map = map;
  solver->compute([&](const Route* route) {
    ++steps;
    unlisted.node_x = route->node_x;
    unlisted.node_y = route->node_y;
    unlisted.grid_x = route->grid_x;
    unlisted.grid_y = route->grid_y;
    unlisted.paths.resize(route->paths.size());
    for (size_t id = 0; id < route->paths.size(); ++id)
      if (!(unlisted.paths[id] == route->paths[id])) unlisted.paths[id] = Path(route->paths[id]);
    for (size_t d = 0; d < displays.size(); ++d) {
      pictures[d].update(displays[d].changes == Display::kListed ? *route : unlisted);
      // Outside the area it names as changed, the picture is the last one.
      if (!before[d].empty()) {
        cv::Mat kept = before[d].clone(), now = pictures[d].picture().clone();
        for (const cv::Rect& r : pictures[d].changed_area()) {
          kept(r).setTo(cv::Scalar::all(0));
          now(r).setTo(cv::Scalar::all(0));
        }
        EXPECT_EQ(differing_pixels(kept, now), 0) << "step " << steps << " display " << d;
      }
      // A zoom in the middle of the run: the next steps draw onto a new view.
      const bool zoomed = d == 0 && steps >= 3;
      if (steps == 3 && d == 0)
        pictures[d].set_view(displays[d].canvas.width * 2, displays[d].canvas.height * 2,
                             displays[d].view + displays[d].view.tl());
      Visualization whole(zoomed ? displays[d].canvas.width * 2 : displays[d].canvas.width,
                          zoomed ? displays[d].canvas.height * 2 : displays[d].canvas.height);
      whole.draw_route(std::shared_ptr<Route>(std::shared_ptr<Route>(), const_cast<Route*>(route)));
      const cv::Rect v = zoomed ? displays[d].view + displays[d].view.tl() : displays[d].view;
      EXPECT_EQ(differing_pixels(pictures[d].picture(), whole.canvas(v)), 0) << "step " << steps << " display " << d;
      before[d] = pictures[d].picture().clone();
    }
  });
  std::fclose(stdout);
  stdout = saved;
  return steps;
}

// Thin lines in the whole view, thick ones zoomed into a corner; each way
// of finding the changed routes.
TEST(StepPictureTest, RuleStagesEqualFullDrawings) {
  EXPECT_GT(check_steps(get_rule_based_algo(), 9, 7,
                        {{{150, 120}, {10, 20, 100, 90}},
                         {{650, 520}, {0, 0, 650, 520}},
                         {{4000, 3200}, {3000, 2500, 650, 600}},
                         {{650, 520}, {0, 0, 650, 520}, Display::kCompared},
                         {{4000, 3200}, {3000, 2500, 650, 600}, Display::kCompared},
                         {{650, 520}, {0, 0, 650, 520}, Display::kListed, false}}),
            3);
}

TEST(StepPictureTest, FlowAugmentationsThatRerouteEqualFullDrawings) {
  EXPECT_GT(check_steps(get_network_flow_algo(), 5, 4,
                        {{{300, 250}, {20, 30, 200, 150}},
                         {{650, 542}, {0, 0, 650, 542}},
                         {{2000, 1700}, {1500, 0, 500, 400}},
                         {{650, 542}, {0, 0, 650, 542}, Display::kCompared},
                         {{2000, 1700}, {1500, 0, 500, 400}, Display::kCompared},
                         {{2000, 1700}, {1500, 0, 500, 400}, Display::kListed, false}}),
            10);
}

TEST(StepPictureTest, DecirclePhasesEqualFullDrawings) {
  EXPECT_GT(check_steps(get_decircle_algo(), 5, 5,
                        {{{300, 300}, {0, 0, 300, 300}},
                         {{97, 97}, {0, 0, 97, 97}},
                         {{97, 97}, {0, 0, 97, 97}, Display::kCompared}}),
            1);
}

// A ball map's solve: its g balls and the positions without a ball.
TEST(StepPictureTest, BallMapStepsEqualFullDrawings) {
  auto map = map_of_rows({"oooo.o", "og.ooo", "oo.goo", "oooooo"});
  EXPECT_GT(check_steps(get_network_flow_algo(), 6, 4,
                        {{{300, 250}, {20, 30, 200, 150}},
                         {{650, 542}, {0, 0, 650, 542}},
                         {{650, 542}, {0, 0, 650, 542}, Display::kCompared},
                         {{2000, 1700}, {1500, 0, 500, 400}, Display::kListed, false}},
                        map),
            5);
}

TEST(StepPictureTest, AChangeRedrawsTheRoutesBelowItsOldPixels) {
  // Two routes cross; the later one moves away: the earlier one shows again.
  FixedRoute r;
  r.set_node(2, 1);
  r.grid_x = 9;
  r.grid_y = 6;
  r.paths = {make_path({{3, 3}, {3, 0}}), make_path({{6, 3}, {6, 2}, {0, 2}})};
  StepPicture step;
  step.set_view(90, 60, cv::Rect(0, 0, 90, 60));
  step.update(r);
  r.paths[1] = make_path({{6, 3}, {8, 3}});
  step.update(r);
  Visualization whole(90, 60);
  whole.draw_route(std::shared_ptr<Route>(std::shared_ptr<Route>(), &r));
  EXPECT_EQ(differing_pixels(step.picture(), whole.canvas), 0);
}

}  // namespace
