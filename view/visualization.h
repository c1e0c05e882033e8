// Draws one solution (routes, nodes, border points) onto a picture, to be
// encoded into an image file. Windows are not shown from here: the window,
// and the pictures of any crop and zoom it shows, are the program's own X
// code in window/, which draws what this class draws.
//
// The picture is pixel for pixel the one drawn with one library call per
// item (cv::line per route segment, cv::rectangle per node, cv::circle per
// border point, in that order), but one-pixel-thick lines (cell width below
// 3 pixels) are traced by ThinLinePainter and nodes filled by fill_box, at a
// small cost per segment; with many segments two threads share the routes.
// Cost: O(route points + pixels set) for thin lines.
#pragma once

#include <memory>
#include <vector>

#include <opencv2/core.hpp>

#include "model/geometry/route.h"

class Visualization {
 public:
  int width;
  int height;
  cv::Mat canvas;  // height rows by width columns, CV_8UC3, white at start

  Visualization(int width, int height);
  // Grid lines are not drawn: the picture carries none.
  void draw_grid(int grid_x, int grid_y);
  // Draws routes, then nodes, then border dots over the canvas. A route
  // holding fewer paths than nodes gets squares for the nodes it has paths
  // for only; a grid of fewer than one point per side draws nothing.
  void draw_route(std::shared_ptr<Route> route);
  // Writes the canvas in the format the file name's extension selects.
  // False when the image library cannot write it (unknown extension,
  // unwritable path).
  bool save(const char* file_name);
  // The bytes save() would write, encoded in memory, so that the caller
  // writes (and checks) them itself. False when no writer handles the file
  // name's extension or the encoder fails.
  bool encode(const char* file_name, std::vector<uchar>& bytes) const;
};
