// The run's windows: the step display (--show-step) and the final window.
//
// Every display prints "\rPaused, cost = %lf" with the route's length, then
// shows the route in a zoomable window titled "Escape Route NXxNY-GXxGY",
// whose window size follows the array (window_canvas_size). Steps share one
// window and one picture, which keep the user's zoom and offset and are
// redrawn only where the route changed. A step window the user closes ends
// the step display for the rest of the run (the cost lines go on); the
// final window still appears. The final window of a map routed layer by
// layer steps through its board layers with the l key. A window destroyed by the window system ends
// its wait like a closed one; a lost connection to the display ends every
// wait and window of the run, with one line on standard error.
#pragma once

#include <memory>
#include <string>

#include "app/step_cost.h"
#include "model/geometry/step_change_finder.h"
#include "model/geometry/route.h"
#include "window/board_layer_view.h"
#include "window/window_pictures.h"

class WindowDisplay {
 public:
  // `display_reachable`: the X display answered the probe.
  WindowDisplay(int node_x, int node_y, int window_size, bool display_reachable);
  ~WindowDisplay();

  // The counts the title and the window size follow (a loaded file's, once
  // it is read).
  void set_nodes(int node_x, int node_y);
  // Prints the line of a window canvas that cannot be made, now rather than
  // at the first display (which then stays silent about it).
  void warn_if_canvas_unusable();
  // One step: shows the route as it stands and waits `delay` ms (0: until
  // a key), letting the user zoom and pan meanwhile.
  void step(const Route& route, int delay);
  // Draws the final window's whole picture ahead of final(), on this
  // thread while other work (the pin check) runs on another, when a window
  // can be shown; silent.
  void prepare_final(const Route& route);
  // The final window, after the cost line with `cost` (the route's
  // length): waits until a key is pressed or it is closed.
  void final(const Route& route, double cost);

 private:
  struct Steps;
  // Shows the step's picture; between the change finder's find and finish.
  void draw_step(const Route& route);
  bool can_show();
  void note_if_lost();
  std::string canvas_problem_line() const;
  void warn_once(const std::string& why);
  std::string title(const Route& route) const;
  // For a map routed layer by layer: the l key steps the window through
  // every layer at once, then each board layer alone ("... layer 2 of 3"
  // in the title), and round again, keeping the zoom.
  void step_through_layers(ZoomWindow& window, const Route& route, WindowPictures& pictures,
                           BoardLayerPictures& layers) const;
  static void print_cost(double cost);

  // The changes of each step and the one copy of the solution that the
  // cost line and the step picture share; declared before the picture,
  // which refers to it.
  StepChangeFinder changes_;
  int node_x_, node_y_, window_size_;
  bool display_reachable_;
  bool warned_ = false;
  bool steps_closed_ = false;
  std::unique_ptr<Steps> steps_;
  std::unique_ptr<WindowPictures> final_pictures_;
  StepCost step_cost_;
};
