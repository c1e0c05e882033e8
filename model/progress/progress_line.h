// A status line for long work, shown on standard error only when it is a
// terminal: one line, rewritten at most ten times a second, cleared when
// the work ends. Without a terminal it prints nothing and costs one test
// per call.
//
// Pieces of work nest (a search runs probes, a probe builds a model and
// runs a flow): every live ProgressLine is one level, and the line shows
// the texts of all levels, outermost first. Ending any level clears the
// line; the next update draws it again.
//
// Standard output keeps its bytes: the line lives on standard error. When
// both streams are the same terminal, the work may have left a line on
// standard output without its line end ("Checking ..."); a level names
// that text, and clearing the status line writes it back, so that the
// terminal reads as it would without the status line.
//
// One status line belongs to the run, shared by all its threads: any
// thread may open a level, set or show its text, hide the line and end its
// level, and all of that happens under one lock, the drawing included, so
// that two threads never interleave their writes on the terminal. due()
// takes no lock: it reads the time of the last drawing from an atomic, so
// that a worker's loop may ask at every step. Levels of different threads
// may end in any order; the line shows the live ones in the order they
// began. A level itself is used by one thread at a time (the one that
// made it, or one it is handed to).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class ProgressLine {
 public:
  // `stdout_line`: the text standard output shows on the current line, if
  // the work started after a partial line; inner levels inherit it.
  explicit ProgressLine(std::string stdout_line = std::string());
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // True when the line is shown at all and a tenth of a second has passed
  // since it was last drawn (or since the outermost level began): the
  // caller then formats its text and calls show(). Cheap enough for every
  // step of a loop that takes microseconds.
  bool due() const;
  // Sets this level's text and draws the line.
  void show(const std::string& text);
  // Sets this level's text without drawing (inner levels draw it).
  void set(const std::string& text);
  // Changes the text standard output shows on its partial line, for work
  // that prints progress of its own there ("\r2/4 done").
  void set_stdout_line(const std::string& text);
  // Erases the line (if drawn) before work writes to standard output on the
  // same terminal, without writing back standard output's partial line: the
  // work is about to rewrite it. Returns whether a line was erased; the
  // next show() draws it again.
  bool hide();
  // Seconds since this level began.
  double elapsed() const;

  // "5s", "2m05s", "3h20m": short enough for a status line.
  static std::string duration(double seconds);

  // For tests: draw on `terminal` (nullptr: standard error, if it is a
  // terminal), with `columns` characters per line, on this clock (seconds),
  // and restore partial standard output lines when `restore` holds. Only
  // while no level is live.
  static void use_terminal(std::FILE* terminal, int columns, double (*clock)(), bool restore);

 private:
  friend struct StatusLine;
  std::string stdout_line_;  // under the run's lock
  std::string text_;         // under the run's lock
  double start_;
  ProgressLine* outer_;  // the live levels, in the order they began
  ProgressLine* inner_ = nullptr;
};
