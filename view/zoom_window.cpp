#include "view/zoom_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <opencv2/imgproc.hpp>

namespace {

// The toolkit keeps pointers to argc and argv for its whole life.
int toolkit_argc = 3;
char toolkit_name[] = "escape-route";
char platform_option[] = "-platform";
// Without a reachable X display the toolkit falls back to drawing off
// screen instead of ending the process.
char platforms[] = "xcb;offscreen";
char* toolkit_argv[] = {toolkit_name, platform_option, platforms, nullptr};

// While connecting, the X plugin's complaint about an unreachable display
// is expected and answered by the caller's own line.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

bool connect_once() {
  if (QApplication::instance() != nullptr) return QGuiApplication::platformName() == "xcb";
  QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);  // one picture pixel per screen pixel
  QtMessageHandler previous = qInstallMessageHandler(quiet);
  new QApplication(toolkit_argc, toolkit_argv);  // lives as long as the process
  qInstallMessageHandler(previous);
  return QGuiApplication::platformName() == "xcb";
}

}  // namespace

bool window_system_ready() {
  static const bool ready = connect_once();
  return ready;
}

// The widget: paints the picture at (0, 0) and turns input into zoom steps.
class PictureWidget : public QWidget {
 public:
  explicit PictureWidget(ZoomWindow::Impl& owner) : owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  ZoomWindow::Impl& owner_;
};

struct ZoomWindow::Impl {
  ZoomView zoom;
  DrawView draw;
  PictureWidget widget;
  // What is shown, in the layout of the toolkit's 32-bit screen images
  // (B, G, R, unused bytes), which it copies to the screen as they are;
  // the library's conversion is faster than the toolkit's own.
  cv::Mat picture;
  QEventLoop* waiting = nullptr;
  bool closed = false;
  bool redraw_pending = false;
  End end = End::kDelay;

  Impl(ZoomView z, DrawView d) : zoom(std::move(z)), draw(std::move(d)), widget(*this) {}

  // Input changes the zoom at once but draws once its burst is handled: a
  // fast turn of the wheel draws the level it ends at, not each one between.
  void redraw_soon() {
    if (redraw_pending) return;
    redraw_pending = true;
    QTimer::singleShot(0, &widget, [this] {
      if (redraw_pending) redraw();
    });
  }
  void redraw() {
    redraw_pending = false;
    const cv::Size canvas = zoom.canvas();
    show(draw(canvas.width, canvas.height, zoom.view()));
  }
  void show(const cv::Mat& shown) {
    cv::cvtColor(shown, picture, cv::COLOR_BGR2BGRA);
    widget.repaint();
  }
  void finish(End how) {
    end = how;
    if (waiting != nullptr) waiting->quit();
  }
};

void PictureWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const cv::Mat& p = owner_.picture;
  // A canvas narrower than the window (rounding) leaves white around it.
  if (p.cols < width() || p.rows < height()) painter.fillRect(rect(), Qt::white);
  if (p.empty()) return;
  const QImage image(p.data, p.cols, p.rows, int(p.step), QImage::Format_RGB32);
  painter.drawImage(0, 0, image);
}

void PictureWidget::wheelEvent(QWheelEvent* event) {
  const QPoint at = event->position().toPoint();
  if (owner_.zoom.wheel(event->angleDelta().y(), cv::Point(at.x(), at.y()))) owner_.redraw_soon();
}

void PictureWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) owner_.zoom.press(cv::Point(event->x(), event->y()));
}

void PictureWidget::mouseMoveEvent(QMouseEvent* event) {
  if ((event->buttons() & Qt::LeftButton) && owner_.zoom.drag(cv::Point(event->x(), event->y())))
    owner_.redraw_soon();
}

void PictureWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && owner_.zoom.reset()) owner_.redraw_soon();
}

void PictureWidget::keyPressEvent(QKeyEvent*) { owner_.finish(ZoomWindow::End::kKey); }

void PictureWidget::closeEvent(QCloseEvent* event) {
  event->accept();
  owner_.closed = true;
  owner_.finish(ZoomWindow::End::kClosed);
}

ZoomWindow::ZoomWindow(const std::string& title, ZoomView zoom, DrawView draw)
    : impl_(new Impl(std::move(zoom), std::move(draw))) {
  const cv::Size size = impl_->zoom.window();
  impl_->widget.setFixedSize(size.width, size.height);
  impl_->widget.setWindowTitle(QString::fromStdString(title));
  impl_->widget.show();
  impl_->redraw();
}

ZoomWindow::~ZoomWindow() = default;

void ZoomWindow::set_title(const std::string& title) {
  impl_->widget.setWindowTitle(QString::fromStdString(title));
}

void ZoomWindow::set_draw(DrawView draw) { impl_->draw = std::move(draw); }

ZoomView& ZoomWindow::zoom() { return impl_->zoom; }

void ZoomWindow::redraw() { impl_->redraw(); }

void ZoomWindow::show(const cv::Mat& picture) { impl_->show(picture); }

bool ZoomWindow::closed() const { return impl_->closed; }

ZoomWindow::End ZoomWindow::wait(int delay_ms) {
  if (impl_->closed) return End::kClosed;
  impl_->end = End::kDelay;
  QEventLoop loop;
  QTimer timer;
  if (delay_ms > 0) {
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(delay_ms);
  }
  impl_->waiting = &loop;
  loop.exec();
  impl_->waiting = nullptr;
  return impl_->end;
}
