/*
 * Checks the refusals made before solving: unsupported extensions, outputs that name one file,
 * places that cannot be written, and pictures or layouts of impossible size. The plain tests work
 * on names and numbers alone, while those on OutputChecksFiles get a fresh directory under /tmp
 * with regular files, a subdirectory, a symbolic link and a hard link. Many expectations compare
 * whole lines, line end included, so a change of wording has to be made here too.
 */
#include "app/output_checks.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

TEST(OutputChecksTest, ImageFormatsByExtension) {
  struct Case {
    const char* name;
    bool supported;
  };
  // The image library reads the extension after the last dot, up to the
  // first character that is not a letter or digit, as imwrite does.
  const Case cases[] = {
      {"a.png", true},  {"a.PNG", true},   {"dir/a.bmp", true}, {"a.jpg", true},      {"a.ppm", true},
      {"a.tif", true},  {"a.bmpx", false}, {"a", false},        {"dir.png/a", true}, {"a.", false},
      {"", false},      {"a.txt", false},
      // Layouts, written by the program itself, in any case.
      {"a.gds", true},  {"a.OAS", true},   {"b c.Dxf", true},   {"a.gds2", false},    {"gds", false},
  };
  // The name is printed on failure, as the loop would otherwise not tell which row went wrong.
  for (const Case& c : cases) EXPECT_EQ(image_format_supported(c.name), c.supported) << c.name;
}

class OutputChecksFiles : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique suffix into this array, so it has to be a writable copy and not a
    // pointer to the literal.
    char name[] = "/tmp/output_checks_test.XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    ASSERT_EQ(mkdir(path("sub").c_str(), 0755), 0);
    std::ofstream(path("input.txt")) << "(2,2),(2,0)\n";
    std::ofstream(path("old.png")) << "x";
    // The target is relative, so it is looked up from the directory that holds the link, not from
    // the test's working directory.
    ASSERT_EQ(symlink("input.txt", path("link_to_input").c_str()), 0);
    // Two names for one inode: comparing resolved paths would miss that they are the same file.
    ASSERT_EQ(link(path("old.png").c_str(), path("hard.png").c_str()), 0);
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  // Builds the names of one case: null leaves a file out, a leading slash keeps an absolute path
  // such as /dev/null, and other names are placed in the fixture directory. The input is placed
  // there in either case.
  OutputNames names(const char* image, const char* routes, const char* input) const {
    OutputNames n;
    if (image) n.image = image[0] == '/' ? image : path(image);
    if (routes) n.routes = routes[0] == '/' ? routes : path(routes);
    if (input) n.input = path(input);
    return n;
  }

  std::string dir_;
};

TEST_F(OutputChecksFiles, OutputsThatAreTheSameFileOrTheInputClash) {
  struct Case {
    const char* image;
    const char* routes;
    const char* input;
    bool clash;
  };
  // In the rows without a clash, a.png and sub/a.png share their last part but not their
  // directory, and missing.txt has no inode to compare.
  const Case cases[] = {
      {"same.png", "same.png", nullptr, true},        // a new name, twice
      {"same.png", "sub/../same.png", nullptr, true},  // the same new name, spelt apart
      {"old.png", "hard.png", nullptr, true},         // hard links of one file
      {"a.png", "input.txt", "input.txt", true},
      {"a.png", "link_to_input", "input.txt", true},  // through a link
      {"input.txt", nullptr, "link_to_input", true},
      {"a.png", "b.txt", "input.txt", false},
      {"a.png", "sub/a.png", nullptr, false},
      {"/dev/null", "/dev/null", nullptr, false},  // written directly: no clash
      {nullptr, "r.txt", "missing.txt", false},
  };
  for (const Case& c : cases) {
    // Only whether a line comes back matters in the loop; two of the wordings are compared in full
    // after it.
    std::string line = output_clash(names(c.image, c.routes, c.input));
    EXPECT_EQ(!line.empty(), c.clash) << (c.image ? c.image : "-") << " " << (c.routes ? c.routes : "-");
  }
  EXPECT_EQ(output_clash(names("same.png", "same.png", nullptr)),
            "image file " + path("same.png") + " and route file " + path("same.png") + " are the same file");
  EXPECT_EQ(output_clash(names(nullptr, "input.txt", "input.txt")),
            "route file " + path("input.txt") + " would overwrite the path list file " + path("input.txt"));
}

TEST_F(OutputChecksFiles, UnwritableOutputsAreNamedWithTheirReason) {
  EXPECT_EQ(unwritable_outputs(names("a.png", "r.txt", nullptr)), "");
  // /dev/null has no extension that an image writer knows, so the format check refuses it without
  // a system reason; as a route file it passes.
  EXPECT_EQ(unwritable_outputs(names("/dev/null", "/dev/null", nullptr)),
            "cannot write image file /dev/null (unwritable path or unknown image format)\n");
  // Both lines come back, image first: a refused image does not end the check of the route file.
  EXPECT_EQ(unwritable_outputs(names("nodir/a.png", "nodir/r.txt", nullptr)),
            "cannot write image file " + path("nodir/a.png") + ": No such file or directory\n"
            "cannot write route file " + path("nodir/r.txt") + ": No such file or directory\n");
  EXPECT_EQ(unwritable_outputs(names("a.bmpx", "sub", nullptr)),
            "cannot write image file " + path("a.bmpx") + " (unwritable path or unknown image format)\n"
            "cannot write route file " + path("sub") + ": Is a directory\n");
  EXPECT_EQ(unwritable_outputs(names(nullptr, "input.txt/r.txt", nullptr)),
            "cannot write route file " + path("input.txt/r.txt") + ": Not a directory\n");
}

TEST(OutputChecksTest, ImagesThatCannotBeMadeAreNamed) {
  OutputNames png, svg, none;
  png.image = "a.png";
  svg.image = "a.SVG";
  // 100000 x 100000 is 10^10 pixels, far beyond 2^30, while 2000 x 1000 is 2 million; thin has a
  // height of 0.
  const CanvasSize huge = {100000, 100000}, thin = {2000, 0}, fine = {2000, 1000};
  EXPECT_EQ(unmakeable_image(png, huge),
            "cannot make an image for a.png: the image of 100000x100000 pixels exceeds the limit of "
            "2^30 (1073741824) pixels; use a smaller --img-size\n");
  EXPECT_EQ(unmakeable_image(png, thin),
            "cannot make an image for a.png: the image would be 0 pixels high; use a larger --img-size\n");
  EXPECT_EQ(unmakeable_image(png, fine), "");
  // The vector picture has no pixels to count, only its canvas; no image,
  // nothing to refuse.
  EXPECT_EQ(unmakeable_image(svg, huge), "");
  EXPECT_EQ(unmakeable_image(svg, thin),
            "cannot make an image for a.SVG: the image would be 0 pixels high; use a larger --img-size\n");
  EXPECT_EQ(unmakeable_image(none, huge), "");
}

TEST(OutputChecksTest, LayoutsWhoseGridCannotFitAreNamed) {
  OutputNames gds, oas, dxf, png;
  gds.image = "a.gds";
  oas.image = "a.OAS";
  dxf.image = "a.dxf";
  png.image = "a.png";
  // Interval 1 gives 2147483 + 2 grid points: (grid - 1) x 1000 passes 2^31 - 1.
  EXPECT_EQ(unmakeable_layout(gds, 2147483, 1),
            "cannot make a layout for a.gds: 2147483 x 1 pins need a grid of at least 2147485x3: GDSII "
            "coordinates are 32-bit integers of 1/1000 grid unit, at most 2147483 grid units\n");
  // The same count along y must be refused as well; only the part that names the format is
  // compared.
  EXPECT_NE(unmakeable_layout(oas, 1, 2147483).find("OASIS coordinates"), std::string::npos);
  // The largest count that fits: the grid has 2147484 points, and 2147483 x 1000 = 2147483000 is
  // still below 2^31 - 1 = 2147483647.
  EXPECT_EQ(unmakeable_layout(gds, 2147482, 1), "");
  // DXF writes decimal numbers; counts from the file (0) are not known yet.
  EXPECT_EQ(unmakeable_layout(dxf, 2147483, 1), "");
  EXPECT_EQ(unmakeable_layout(png, 2147483, 1), "");
  EXPECT_EQ(unmakeable_layout(gds, 0, 0), "");
  // A layout has no canvas to refuse.
  EXPECT_EQ(unmakeable_image(gds, CanvasSize{2000, 0}), "");
}

TEST_F(OutputChecksFiles, ReadOnlyPlacesAreRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser may write anywhere";
  ASSERT_EQ(chmod(path("old.png").c_str(), 0444), 0);
  // The directory stays empty, so TearDown can remove it in spite of its mode.
  ASSERT_EQ(chmod(path("sub").c_str(), 0555), 0);
  // The file itself is read-only here although its directory could take a replacement; in the next
  // line it is the directory that refuses a new name.
  EXPECT_NE(unwritable_outputs(names("old.png", nullptr, nullptr)), "");
  EXPECT_NE(unwritable_outputs(names(nullptr, "sub/r.txt", nullptr)), "");
}

}  // namespace
