// How outputs fail, run against the built program: a failed or interrupted
// output never costs the previous file, leaves no temporary file, and is
// reported on its own line; the other output is still made.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef ESCAPE_MAIN
#error "ESCAPE_MAIN must name the built program"
#endif

namespace {

// Four paths on a 2 by 2 array, one per line, each from a ball to the border. Their lengths are 2,
// 2, 2 and 3.
const char kExample[] = "(2,2),(2,0)\n(2,4),(0,4)\n(4,2),(6,2)\n(4,4),(5,4),(5,6)\n";
// The route file expected for kExample. A path is cut at the midpoints of its first and last
// segments: (4,4),(5,4),(5,6) gives an input piece ending at 4.5 4, a line through the corner 5 4,
// and an output piece meeting it at 5 5. A path of one segment has no line piece, as its two ends
// meet at the same midpoint.
const char kExampleRoutes[] =
    "width 0.15\ninput 2 2 0.25 2 2 2 1\noutput 2 0 0.25 2 0 2 1\n"
    "input 2 4 0.25 2 4 1 4\noutput 0 4 0.25 0 4 1 4\n"
    "input 4 2 0.25 4 2 5 2\noutput 6 2 0.25 6 2 5 2\n"
    "input 4 4 0.25 4 4 4.5 4\nline 4.5 4 5 4 5 5\noutput 5 6 0.25 5 6 5 5\n";

// Restrictions for one run, applied in the child between fork and execv, so the test process
// itself keeps its own limits and user.
struct Limits {
  rlim_t file_bytes = RLIM_INFINITY;
  rlim_t address_bytes = RLIM_INFINITY;
  bool as_nobody = false;  // the superuser writes anywhere: drop to nobody
};

// Gives each test a fresh directory holding example.txt and runs the built program inside it. A
// test puts previous files in place, runs or interrupts the program, then compares the files, the
// error text and any leftover hidden names.
class OutputFailureTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so this has to be a writable array and not a pointer to
    // a literal.
    char name[] = "/tmp/output_failure_test.XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    // mkdtemp creates the directory for its owner alone; a run that has dropped to nobody must
    // still create out.txt and err.txt here.
    chmod(dir_.c_str(), 0777);
    put("example.txt", kExample);
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // The temporary stream is closed at the end of the statement, so the text is on file before a
  // following run starts.
  void put(const std::string& name, const std::string& text) { std::ofstream(path(name), std::ios::binary) << text; }
  // A missing file reads as an empty string, so comparing with "" does not prove that the file
  // exists.
  std::string get(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Names in a directory of the fixture that begin with a dot: temporary
  // files left behind.
  std::vector<std::string> hidden(const std::string& sub = "") const {
    std::vector<std::string> names;
    DIR* d = opendir((dir_ + sub).c_str());
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != ".." && n[0] == '.') names.push_back(n);
    }
    closedir(d);
    return names;
  }

  // Starts the program in the fixture directory, standard output and error
  // to out.txt and err.txt, without a display, with default signal actions.
  pid_t start(const std::string& args, const Limits& limits = Limits()) {
    // From here to execv the child leaves only through _exit, which skips the exit handlers and
    // buffered output copied from the test process. Statuses 120 to 123 tell which preparation
    // step failed and lie outside those the program returns itself.
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(dir_.c_str()) != 0) _exit(120);
    // execv keeps ignored signals ignored and blocked ones blocked. A test started under nohup,
    // for instance, would otherwise pass on an ignored SIGHUP and the signal tests would see no
    // effect.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (limits.as_nobody && geteuid() == 0) {
      // The order matters: once the user id is dropped, the process may no longer change its
      // groups.
      if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(121);
    }
    int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0) _exit(122);
    dup2(out, 1), dup2(err, 2), dup2(in, 0);
    // Soft and hard limits are set alike, so the program cannot raise them again without
    // privileges. They survive execv.
    rlimit file = {limits.file_bytes, limits.file_bytes}, address = {limits.address_bytes, limits.address_bytes};
    rlimit no_core = {0, 0};  // SIGQUIT dumps core
    setrlimit(RLIMIT_CORE, &no_core);
    setrlimit(RLIMIT_FSIZE, &file);
    setrlimit(RLIMIT_AS, &address);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::vector<std::string> words = {ESCAPE_MAIN};
    // Arguments are split at white space with no quoting, so a file name containing a space cannot
    // be passed.
    std::istringstream split(args);
    for (std::string w; split >> w;) words.push_back(w);
    std::vector<char*> argv;
    // Pointers are taken only after words is complete, because a later push_back could move the
    // strings.
    for (std::string& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    // No PATH search is made, and a relative ESCAPE_MAIN would be looked up in the fixture
    // directory entered above.
    execv(argv[0], argv.data());
    _exit(123);
  }
  int wait_for(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
  // Exit status of a finished run, -1 when it did not exit normally.
  int run(const std::string& args, const Limits& limits = Limits()) {
    // A run killed by a signal gives -1, which keeps a crash apart from each status the tests
    // expect.
    int status = wait_for(start(args, limits));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Runs `args` and sends `sig` as soon as a temporary file whose name
  // begins with `prefix` appears (seen through inotify), while tens of
  // megabytes are still to be written; again when the run finished first.
  // Returns the wait status of the interrupted run.
  int signal_while_writing(const std::string& args, const std::string& prefix, int sig) {
    int status = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
      int watch = inotify_init1(IN_CLOEXEC);
      EXPECT_GE(watch, 0);
      // The watch is in place before the program starts, so the file's creation cannot be missed.
      // It covers this directory only, not those below it.
      EXPECT_GE(inotify_add_watch(watch, dir_.c_str(), IN_CREATE), 0);
      pid_t pid = start(args);
      bool seen = false;
      alignas(inotify_event) char buffer[4096];
      pollfd p = {watch, POLLIN, 0};
      // Waits up to 60 seconds for each batch of events. On a timeout the loop ends with seen
      // still false, no signal is sent, and the run is left to finish.
      while (!seen && poll(&p, 1, 60000) > 0) {
        ssize_t n = read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
          auto* e = reinterpret_cast<inotify_event*>(buffer + at);
          if (e->len > 0 && std::string(e->name).rfind(prefix, 0) == 0) seen = true;
          // Events vary in length: len counts the name with its padding, so the next event starts
          // that far beyond the fixed part.
          at += ssize_t(sizeof(inotify_event) + e->len);
        }
      }
      if (seen) kill(pid, sig);
      status = wait_for(pid);
      close(watch);
      EXPECT_TRUE(seen) << "no temporary file " << prefix << "* appeared";
      // Only a run that exited with 0 despite the signal is tried again; a death by signal or a
      // failure status goes straight back to the caller.
      if (!seen || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return status;
    }
    ADD_FAILURE() << "the run always finished before signal " << sig;
    return status;
  }

  std::string dir_;
};

// Both outputs hit the limit, and both must be reported while both old files survive.
TEST_F(OutputFailureTest, FileSizeLimitKeepsThePreviousFiles) {
  // BMP: an encoder whose writes the image library does not check.
  for (std::string ext : {".png", ".bmp", ".gds", ".oas", ".dxf"}) {
    put("pic" + ext, "previous picture");
    put("routes.txt", "previous routes");
    Limits limits;
    // Passing this size raises SIGXFSZ, which ends a process by default; the expected status 2
    // therefore also shows that the program outlives it and reports the write error.
    limits.file_bytes = 4096;
    EXPECT_EQ(run("-x 30 -o pic" + ext + " -p routes.txt --no-window", limits), 2) << ext;
    EXPECT_EQ(get("err.txt"), "cannot write image file pic" + ext + ": File too large\n"
                              "cannot write route file routes.txt: File too large\n");
    EXPECT_EQ(get("pic" + ext), "previous picture");
    EXPECT_EQ(get("routes.txt"), "previous routes");
    EXPECT_EQ(hidden(), std::vector<std::string>());
  }
}

// Writes to /dev/full fail with ENOSPC, which imitates a full disk. The route file must still come
// out whole.
TEST_F(OutputFailureTest, AFullDiskKeepsThePreviousLayout) {
  for (std::string ext : {".gds", ".oas", ".dxf"}) {
    ASSERT_EQ(symlink("/dev/full", path("full" + ext).c_str()), 0);
    EXPECT_EQ(run("-x 2 -i example.txt -o full" + ext + " -p routes.txt --no-window"), 2) << ext;
    EXPECT_EQ(get("err.txt"), "cannot write image file full" + ext + ": No space left on device\n");
    EXPECT_EQ(get("routes.txt"), kExampleRoutes);
    EXPECT_EQ(hidden(), std::vector<std::string>());
  }
}

// Tried both ways round: first the picture fails and the routes are written, then the routes fail
// and the picture is written.
TEST_F(OutputFailureTest, OneFailedOutputDoesNotStopTheOther) {
  ASSERT_EQ(symlink("/dev/full", path("full.png").c_str()), 0);
  ASSERT_EQ(symlink("/dev/full", path("full.txt").c_str()), 0);
  EXPECT_EQ(run("-x 2 -i example.txt -o full.png -p routes.txt --no-window"), 2);
  EXPECT_EQ(get("err.txt"), "cannot write image file full.png: No space left on device\n");
  EXPECT_EQ(get("routes.txt"), kExampleRoutes);
  EXPECT_EQ(run("-x 2 -i example.txt -o pic.bmp -p full.txt --no-window"), 2);
  EXPECT_EQ(get("err.txt"), "cannot write route file full.txt: No space left on device\n");
  // BM are the first two bytes of a BMP file, enough to show that a picture was made.
  EXPECT_EQ(get("pic.bmp").substr(0, 2), "BM");
  EXPECT_EQ(hidden(), std::vector<std::string>());
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro, Clang through __has_feature. That test is nested
// because a preprocessor without __has_feature could not parse the call on the same line.
#define ESCAPE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ESCAPE_UNDER_ASAN 1
#endif
#endif

TEST_F(OutputFailureTest, APictureThatCannotBeAllocatedStillLeavesTheRouteFile) {
#ifdef ESCAPE_UNDER_ASAN
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit allows";
#endif
  // 3 x 1000 nodes: a 2000 x 500500 canvas, 3 GB, beyond a 2 GB address space.
  Limits limits;
  // 2,048,000,000 bytes, against 2000 x 500500 x 3 = 3,003,000,000 for the canvas alone.
  limits.address_bytes = rlim_t(2000000) * 1024;
  EXPECT_EQ(run("-x 3 -y 1000 -o thin.png -p thin.txt --no-window", limits), 2);
  EXPECT_EQ(get("err.txt"),
            "cannot make an image for thin.png: the image of 2000x500500 pixels does not fit in memory; "
            "use a smaller --img-size\n");
  EXPECT_EQ(hidden(), std::vector<std::string>());
  // The same problem without a limit or a picture gives the route file to compare with.
  EXPECT_EQ(run("-x 3 -y 1000 -p unlimited.txt --no-window"), 0);
  EXPECT_EQ(get("thin.txt"), get("unlimited.txt"));
  // Rules out a match between two empty or missing files.
  EXPECT_GT(get("thin.txt").size(), 100000u);
}

TEST_F(OutputFailureTest, ASignalWhileWritingRemovesTheTemporaryFile) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    put("routes.txt", "previous routes");
    const int status = signal_while_writing("-x 200 -p routes.txt --no-window", ".routes.txt.", sig);
    // Ended by that very signal: a shell reports 128 + its number.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig << " status " << status;
    // Unchanged text shows that the old file is not touched until the new one is complete.
    EXPECT_EQ(get("routes.txt"), "previous routes") << sig;
    EXPECT_EQ(hidden(), std::vector<std::string>()) << sig;
  }
}

TEST_F(OutputFailureTest, ASignalWhileTheSecondOutputIsWrittenKeepsBothPreviousFiles) {
  // The picture is written first and complete by then; it must not have
  // replaced its previous file yet.
  put("pic.png", "previous picture");
  put("routes.txt", "previous routes");
  // The prefix is the route file's, so the signal waits until that second output has been started.
  const int status = signal_while_writing("-x 200 --img-size 300 -o pic.png -p routes.txt --no-window",
                                          ".routes.txt.", SIGINT);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
  // Compared whole, reported short: a new picture would be a screenful.
  EXPECT_TRUE(get("pic.png") == "previous picture") << "the picture was replaced";
  EXPECT_EQ(get("routes.txt"), "previous routes");
  EXPECT_EQ(hidden(), std::vector<std::string>());
}

TEST_F(OutputFailureTest, ASignalWhileALayoutIsWrittenKeepsBothPreviousFiles) {
  for (std::string ext : {".gds", ".oas", ".dxf"}) {
    put("pic" + ext, "previous layout");
    put("routes.txt", "previous routes");
    // Here the signal is triggered by the layout's own temporary file, not the route file's.
    const int status = signal_while_writing("-x 200 -o pic" + ext + " -p routes.txt --no-window", ".pic" + ext + ".", SIGINT);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << ext << " status " << status;
    EXPECT_EQ(get("pic" + ext), "previous layout");
    EXPECT_EQ(get("routes.txt"), "previous routes");
    EXPECT_EQ(hidden(), std::vector<std::string>());
  }
}

// Putting a new file in the old one's place could lose its mode or turn a link into a plain file.
// Mode 0640 must survive, pic.png must remain a link, and the new picture must land in
// sub/real.png.
TEST_F(OutputFailureTest, ReplacedFilesKeepPermissionsAndLinks) {
  put("routes.txt", "previous routes");
  chmod(path("routes.txt").c_str(), 0640);
  ASSERT_EQ(mkdir(path("sub").c_str(), 0755), 0);
  put("sub/real.png", "previous picture");
  ASSERT_EQ(symlink("sub/real.png", path("pic.png").c_str()), 0);
  EXPECT_EQ(run("-x 2 -i example.txt -o pic.png -p routes.txt --no-window"), 0);
  EXPECT_EQ(get("routes.txt"), kExampleRoutes);
  struct stat st;
  ASSERT_EQ(stat(path("routes.txt").c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions with the set-id and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, mode_t(0640));
  ASSERT_EQ(lstat(path("pic.png").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(get("sub/real.png").substr(0, 4), "\x89PNG");
  EXPECT_EQ(hidden(), std::vector<std::string>());
  // The link's target lies in sub, so leftovers are looked for there as well.
  EXPECT_EQ(hidden("/sub"), std::vector<std::string>());
}

TEST_F(OutputFailureTest, ReadOnlyFilesAndDirectoriesAreRefusedBeforeSolving) {
  put("ro.txt", "previous routes");
  chmod(path("ro.txt").c_str(), 0444);
  ASSERT_EQ(mkdir(path("ro").c_str(), 0555), 0);
  Limits nobody;
  // Permission bits do not stop the superuser, so without this a test run as root would see both
  // writes succeed.
  nobody.as_nobody = true;
  int status = run("-x 3 -p ro.txt -o ro/pic.png --no-window", nobody);
  // 123 means that execv failed, for example because nobody may not enter the build directory.
  if (status == 123) GTEST_SKIP() << "the program cannot be run as nobody from where it was built";
  EXPECT_EQ(status, 2);
  // The solver's banner is printed before solving, so empty output shows that the run stopped
  // earlier.
  EXPECT_EQ(get("out.txt"), "");
  EXPECT_EQ(get("err.txt"), "cannot write image file ro/pic.png: Permission denied\n"
                            "cannot write route file ro.txt: Permission denied\n");
  EXPECT_EQ(get("ro.txt"), "previous routes");
}

TEST_F(OutputFailureTest, StandardOutputAsTheRouteFile) {
  // Into a regular file and into a pipe: the route file follows the text.
  EXPECT_EQ(run("-x 2 -i example.txt -p /dev/stdout --no-window"), 0);
  // The 9 equals the example's total length, 2 + 2 + 2 + 3, and the last newline is the one the
  // driver prints after its outputs. Opening /dev/stdout anew on a regular file starts at offset 0
  // on Linux, so the 9 surviving shows that the earlier text was not overwritten.
  EXPECT_EQ(get("out.txt"), std::string("9\n") + kExampleRoutes + "\n");
  std::string piped = "cd " + dir_ + " && " ESCAPE_MAIN " -x 2 -i example.txt -p /dev/stdout --no-window | cat > piped.txt";
  // The shell returns the status of cat, the last command, so the program's result is judged by
  // piped.txt alone.
  EXPECT_EQ(std::system(piped.c_str()), 0);
  EXPECT_EQ(get("piped.txt"), std::string("9\n") + kExampleRoutes + "\n");
  EXPECT_EQ(hidden(), std::vector<std::string>());
}

}  // namespace
