// The window's wiring of input to zoom and waits, on the toolkit's
// off-screen platform (no X server): events are sent to the widget as the
// window system would deliver them.
#include "view/zoom_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The toolkit on its off-screen platform, made when a test first needs it
// (not when the tests are only listed).
void start_toolkit() {
  static int argc = 3;
  static char name[] = "zoom_window_test", option[] = "-platform", platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

QWidget* shown_widget() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) return w;
  return nullptr;
}

// Records what the window asks to be drawn.
struct Recorder {
  cv::Size canvas;
  cv::Rect view;
  cv::Mat picture;
  int draws = 0;
  ZoomWindow::DrawView draw() {
    return [this](int width, int height, cv::Rect v) -> const cv::Mat& {
      ++draws;
      canvas = cv::Size(width, height);
      view = v;
      picture = cv::Mat(v.size(), CV_8UC3, cv::Scalar(255, 255, 255));
      return picture;
    };
  }
};

ZoomView square_zoom() {
  return ZoomView([](int size) { return cv::Size(size, size); }, 200, 101, 101, int64_t(1) << 30);
}

// Sends `event` to the shown widget once the wait has begun.
void during_wait(std::function<void(QWidget*)> send) {
  QTimer::singleShot(0, [send] { send(shown_widget()); });
}

TEST(ZoomWidgetTest, InputZoomsPansAndResets) {
  start_toolkit();
  Recorder r;
  ZoomWindow window("Escape Route 1x1-3x3", square_zoom(), r.draw());
  QWidget* w = shown_widget();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Escape Route 1x1-3x3");
  EXPECT_EQ(w->size(), QSize(200, 200));
  EXPECT_EQ(r.view, cv::Rect(0, 0, 200, 200));

  QWheelEvent wheel(QPointF(50, 60), w->mapToGlobal(QPoint(50, 60)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &wheel);
  QApplication::sendEvent(w, &wheel);  // two notches at once: one drawing, of level 2
  QApplication::processEvents();
  EXPECT_EQ(r.canvas, cv::Size(800, 800));
  EXPECT_EQ(r.draws, 2);
  const cv::Rect zoomed = r.view;
  EXPECT_EQ(zoomed, window.zoom().view());
  ZoomView expected = square_zoom();
  expected.wheel(2 * ZoomView::kNotch, cv::Point(50, 60));
  EXPECT_EQ(zoomed, expected.view());

  QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent move(QEvent::MouseMove, QPointF(90, 80), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QApplication::sendEvent(w, &move);
  QApplication::processEvents();
  EXPECT_EQ(r.view, zoomed + cv::Point(10, 20));

  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &twice);
  QApplication::processEvents();
  EXPECT_EQ(r.canvas, cv::Size(200, 200));
  EXPECT_EQ(r.view, cv::Rect(0, 0, 200, 200));
}

TEST(ZoomWidgetTest, WaitsEndByDelayKeyOrClose) {
  start_toolkit();
  Recorder r;
  ZoomWindow window("t", square_zoom(), r.draw());
  EXPECT_EQ(window.wait(5), ZoomWindow::End::kDelay);

  during_wait([](QWidget* w) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(w, &key);
  });
  EXPECT_EQ(window.wait(0), ZoomWindow::End::kKey);
  EXPECT_FALSE(window.closed());

  during_wait([](QWidget* w) { w->close(); });
  EXPECT_EQ(window.wait(0), ZoomWindow::End::kClosed);
  EXPECT_TRUE(window.closed());
  EXPECT_EQ(window.wait(0), ZoomWindow::End::kClosed);  // no wait on a closed window
}

}  // namespace
