/*
 * Finds outputs that cannot succeed, returning the finished message or an empty string when there
 * is nothing to refuse. For clashes, names are reduced to file identities and those are compared,
 * so two spellings of one file still match. The other checks look first at the name and path, then
 * at what the picture size or node counts allow. The driver calls them in that order before
 * solving and stops at the first message.
 */
#include "app/output_checks.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <opencv2/imgcodecs.hpp>

#include "layout/layout_content.h"
#include "output/output_target.h"
#include "view/svg_picture.h"

namespace {

// What a name denotes: an existing file (device, inode) or a name to be
// created (its directory's device and inode, and the name).
struct FileIdentity {
  // While false, same() answers no whatever the other fields hold, so an output that was not asked
  // for or could not be resolved clashes with nothing.
  bool known = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string new_name;  // empty for an existing file
};

// Two new files match on their directory's numbers plus the name: a.png and ./a.png, neither
// existing, share both. An existing file has an empty new_name, so it never matches a file still
// to be created.
bool same(const FileIdentity& a, const FileIdentity& b) {
  return a.known && b.known && a.device == b.device && a.inode == b.inode && a.new_name == b.new_name;
}

FileIdentity output_identity(const std::string& path) {
  FileIdentity id;
  OutputTarget t;
  if (!resolve_output(path, t) || t.direct) return id;
  struct stat st;
  if (t.exists) {
    st = t.status;
  } else {
    // The file has no inode yet, so its directory's stands in and the last path component tells it
    // from its neighbours.
    if (stat(t.directory.c_str(), &st) != 0) return id;
    size_t slash = t.file.find_last_of('/');
    id.new_name = slash == std::string::npos ? t.file : t.file.substr(slash + 1);
  }
  id.known = true;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  return id;
}

FileIdentity input_identity(const std::string& path) {
  FileIdentity id;
  struct stat st;
  // stat follows links, so a link to the input is recognised. A pipe or device given as input
  // stays unknown, since it holds no file that could be overwritten.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return id;
  id.known = true;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  return id;
}

}  // namespace

bool image_format_supported(const std::string& path) {
  // Written by this program itself.
  if (is_svg_name(path) || layout::format_of(path) != layout::Format::kNone) return true;
  // An exception counts as no writer, which gives the output's own message instead of ending the
  // run in main's handler.
  try {
    return cv::haveImageWriter(path);
  } catch (const cv::Exception&) {
    return false;
  }
}

std::string output_clash(const OutputNames& n) {
  FileIdentity image, routes, input;
  if (n.image) image = output_identity(*n.image);
  if (n.routes) routes = output_identity(*n.routes);
  if (n.input) input = input_identity(*n.input);
  if (same(image, routes))
    return "image file " + *n.image + " and route file " + *n.routes + " are the same file";
  if (same(image, input)) return "image file " + *n.image + " would overwrite the " + n.input_kind + " " + *n.input;
  if (same(routes, input)) return "route file " + *n.routes + " would overwrite the " + n.input_kind + " " + *n.input;
  return std::string();
}

std::string unwritable_outputs(const OutputNames& n) {
  std::string lines;
  OutputTarget t;
  // The reason is the failing call's (no such directory, permission
  // denied, is a directory, ...).
  if (n.image && !image_format_supported(*n.image))
    lines += image_write_failure(*n.image) + "\n";
  else if (n.image && (!resolve_output(*n.image, t) || !output_writable(t)))
    lines += image_write_failure(*n.image, std::strerror(errno)) + "\n";
  // Independent of the image's test, so two bad outputs give two lines in one run. errno is read
  // straight after the failing call, before another call can change it.
  if (n.routes && (!resolve_output(*n.routes, t) || !output_writable(t)))
    lines += route_file_write_failure(*n.routes, std::strerror(errno)) + "\n";
  return lines;
}

std::string unmakeable_image(const OutputNames& n, CanvasSize size) {
  // A layout has no canvas.
  if (!n.image || layout::format_of(*n.image) != layout::Format::kNone) return std::string();
  // The pixel limit is the raster's: a vector picture allocates no pixels.
  std::string problem = is_svg_name(*n.image) ? empty_canvas_problem(size, "the image", "--img-size")
                                              : canvas_problem(size, "the image", "--img-size");
  if (problem.empty()) return std::string();
  return image_make_failure(*n.image, problem) + "\n";
}

std::string unmakeable_layout(const OutputNames& n, int node_x, int node_y) {
  // Counts still at 0 come from a file not yet loaded, so there is nothing to judge.
  if (!n.image || node_x < 1 || node_y < 1) return std::string();
  const layout::Format f = layout::format_of(*n.image);
  if (f == layout::Format::kNone) return std::string();
  const std::string problem = layout::node_count_problem(f, node_x, node_y);
  return problem.empty() ? problem : layout_make_failure(*n.image, problem) + "\n";
}

std::string layout_make_failure(const std::string& path, const std::string& problem) {
  return "cannot make a layout for " + path + ": " + problem;
}

std::string image_make_failure(const std::string& path, const std::string& problem) {
  return "cannot make an image for " + path + ": " + problem;
}

// Without a reason the text names both possible causes; unwritable_outputs uses that form for an
// unsupported extension, where no system call has failed.
std::string image_write_failure(const std::string& path, const std::string& reason) {
  if (!reason.empty()) return "cannot write image file " + path + ": " + reason;
  return "cannot write image file " + path + " (unwritable path or unknown image format)";
}

std::string route_file_write_failure(const std::string& path, const std::string& reason) {
  if (!reason.empty()) return "cannot write route file " + path + ": " + reason;
  return "cannot write route file " + path;
}
