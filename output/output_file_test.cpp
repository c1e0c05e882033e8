/*
 * Runs OutputFile on real files in a fresh directory under /tmp, which is deleted after each test.
 * The tests follow an output through open(), write(), complete() and place(), or through abort()
 * and failures, and then read back the contents, the permission bits and the directory listing.
 * The listing is what reveals a temporary file left behind. Devices and the program's own
 * descriptors, which are written without a temporary file, have tests of their own, the latter in
 * a forked child.
 */
#include "output/output_file.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class OutputFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // An array, not a pointer to a literal: mkdtemp writes the chosen name over the X's.
    char name[] = "/tmp/output_file_test.XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void put(const std::string& name, const std::string& text) {
    std::ofstream(path(name), std::ios::binary) << text;
  }
  std::string get(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Hidden names are kept, since the temporary files start with a dot. Sorted, because readdir
  // promises no order.
  std::vector<std::string> entries(const std::string& sub = "") const {
    std::vector<std::string> names;
    DIR* d = opendir((dir_ + sub).c_str());
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
  }
  // The mask keeps the set-id and sticky bits too, so one set by mistake fails the comparison.
  mode_t mode(const std::string& name) const {
    struct stat st;
    EXPECT_EQ(stat(path(name).c_str(), &st), 0);
    return st.st_mode & 07777;
  }
  // Stops at the first step that fails; the destructor of `out` then drops whatever was begun.
  static bool write_all(const std::string& target, const std::string& text) {
    OutputFile out;
    return out.open(target) && out.write(text.data(), text.size()) && out.commit();
  }

  std::string dir_;
};

TEST_F(OutputFileTest, CompletedFilesReplaceTheirTargetsOnlyWhenPlacedTogether) {
  put("a.txt", "previous a");
  put("b.txt", "previous b");
  OutputFile a, b;
  ASSERT_TRUE(a.open(path("a.txt")) && a.write("new a", 5) && a.complete());
  ASSERT_TRUE(b.open(path("b.txt")) && b.write("new b", 5) && b.complete());
  // complete() has closed both temporary files, but only place() renames them.
  EXPECT_EQ(get("a.txt"), "previous a");
  EXPECT_EQ(get("b.txt"), "previous b");
  OutputFile* both[] = {&a, &b};
  ASSERT_TRUE(place_together(both, 2));
  EXPECT_EQ(get("a.txt"), "new a");
  EXPECT_EQ(get("b.txt"), "new b");
  EXPECT_EQ(entries(), (std::vector<std::string>{"a.txt", "b.txt"}));
  // Placed once only; an output never completed is not placed, and a
  // completed one dropped instead leaves its previous file.
  EXPECT_FALSE(a.place());
  OutputFile c;
  ASSERT_TRUE(c.open(path("a.txt")) && c.write("x", 1));
  EXPECT_FALSE(c.place());
  // The refused place() went through fail() and so abort(), which dropped the temporary file.
  // open() clears the error and starts afresh, so the same object can be used again.
  ASSERT_TRUE(c.open(path("a.txt")) && c.write("x", 1) && c.complete());
  c.abort();
  EXPECT_EQ(get("a.txt"), "new a");
  EXPECT_EQ(entries(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// A rename that fails among several costs only its own output: the others
// are placed, and its temporary file is gone.
TEST_F(OutputFileTest, ARenameThatFailsTogetherDropsOnlyItsOutput) {
  put("a.txt", "previous a");
  OutputFile a, b;
  ASSERT_TRUE(b.open(path("b")) && b.write("new b", 5) && b.complete());
  ASSERT_TRUE(a.open(path("a.txt")) && a.write("new a", 5) && a.complete());
  // b's target has become a directory meanwhile.
  ASSERT_EQ(mkdir(path("b").c_str(), 0755), 0);
  put("b/inside", "x");
  // The output that will fail stands first, so that a's new contents show the loop going on after
  // a failure.
  OutputFile* both[] = {&b, &a};
  EXPECT_FALSE(place_together(both, 2));
  // rename() refuses to put a file over a directory (EISDIR). The number is kept in
  // place_together's list until the change is over, and only then becomes b's error text.
  EXPECT_EQ(b.error(), "Is a directory");
  EXPECT_EQ(a.error(), "");
  EXPECT_EQ(get("a.txt"), "new a");
  EXPECT_EQ(entries(), (std::vector<std::string>{"a.txt", "b"}));
}

TEST_F(OutputFileTest, NewFileAppearsOnlyAtCommit) {
  OutputFile out;
  ASSERT_TRUE(out.open(path("new.txt")));
  ASSERT_TRUE(out.write("abc", 3));
  // While written, the data sits in a hidden temporary file beside it.
  std::vector<std::string> during = entries();
  ASSERT_EQ(during.size(), 1u);
  // rfind with position 0 is a prefix test; the random suffix after it differs from run to run.
  EXPECT_EQ(during[0].rfind(".new.txt.", 0), 0u) << during[0];
  ASSERT_TRUE(out.write("def", 3));
  ASSERT_TRUE(out.commit());
  EXPECT_EQ(entries(), std::vector<std::string>{"new.txt"});
  EXPECT_EQ(get("new.txt"), "abcdef");
  EXPECT_EQ(out.written(), 6u);
  // The umask can be read only by setting it, so it is set and put back at once.
  mode_t mask = umask(022);
  umask(mask);
  EXPECT_EQ(mode("new.txt"), mode_t(0666 & ~mask));  // as a plain open creates it
}

TEST_F(OutputFileTest, ReplacedFileKeepsItsPermissionBits) {
  put("old.txt", "previous");
  // 0640 is neither mkstemp's 0600 nor the 0644 of a new file under umask 022, so finding it
  // afterwards shows that the bits came from the replaced file.
  chmod(path("old.txt").c_str(), 0640);
  ASSERT_TRUE(write_all(path("old.txt"), "new"));
  EXPECT_EQ(get("old.txt"), "new");
  EXPECT_EQ(mode("old.txt"), mode_t(0640));
  EXPECT_EQ(entries(), std::vector<std::string>{"old.txt"});
}

TEST_F(OutputFileTest, AbortOrDestructionKeepsThePreviousFile) {
  put("old.txt", "previous");
  {
    // Ends without commit(), so the destructor has to remove the temporary file.
    OutputFile out;
    ASSERT_TRUE(out.open(path("old.txt")));
    ASSERT_TRUE(out.write("partial", 7));
  }
  EXPECT_EQ(get("old.txt"), "previous");
  OutputFile out;
  ASSERT_TRUE(out.open(path("old.txt")));
  ASSERT_TRUE(out.write("partial", 7));
  out.abort();
  // abort() has closed the descriptor, so complete() fails with EBADF and place() is not reached.
  EXPECT_FALSE(out.commit());
  EXPECT_EQ(get("old.txt"), "previous");
  EXPECT_EQ(entries(), std::vector<std::string>{"old.txt"});
}

TEST_F(OutputFileTest, SymbolicLinksAreFollowed) {
  ASSERT_EQ(mkdir(path("sub").c_str(), 0755), 0);
  put("sub/target.txt", "previous");
  ASSERT_EQ(symlink("sub/target.txt", path("link.txt").c_str()), 0);  // relative to its directory
  ASSERT_EQ(symlink("link.txt", path("link2.txt").c_str()), 0);       // a chain
  ASSERT_EQ(symlink("sub/missing.txt", path("dangling.txt").c_str()), 0);
  // Goes link2.txt, link.txt, sub/target.txt. The temporary file is made in sub, beside the final
  // target, and renamed there; a rename over link2.txt itself would turn the link into a regular
  // file.
  ASSERT_TRUE(write_all(path("link2.txt"), "new"));
  ASSERT_TRUE(write_all(path("dangling.txt"), "created"));
  struct stat st;
  ASSERT_EQ(lstat(path("link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(lstat(path("link2.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(get("sub/target.txt"), "new");
  EXPECT_EQ(get("sub/missing.txt"), "created");
  // The temporary files were made in sub, so leftovers would be here and not in the top directory.
  EXPECT_EQ(entries("/sub"), (std::vector<std::string>{"missing.txt", "target.txt"}));
}

TEST_F(OutputFileTest, FailuresLeaveNothingBehind) {
  ASSERT_EQ(symlink("loop", path("loop").c_str()), 0);
  ASSERT_EQ(mkdir(path("dir").c_str(), 0755), 0);
  // Each fails in open() at a different point: no directory to hold the temporary file, a link
  // that leads to itself until the hop limit gives ELOOP, and a directory, which counts as a
  // direct target but cannot be opened for writing.
  const char* bad[] = {"nodir/a.txt", "loop", "dir"};
  for (const char* name : bad) {
    OutputFile out;
    EXPECT_FALSE(out.open(path(name)) && out.write("x", 1) && out.commit()) << name;
    EXPECT_FALSE(out.error().empty()) << name;
  }
  EXPECT_EQ(entries(), (std::vector<std::string>{"dir", "loop"}));
}

TEST_F(OutputFileTest, DevicesAreWrittenDirectly) {
  EXPECT_TRUE(write_all("/dev/null", "discarded"));
  // A full device refuses the bytes: reported, also through a link.
  ASSERT_EQ(symlink("/dev/full", path("full.png").c_str()), 0);
  for (std::string target : {std::string("/dev/full"), path("full.png")}) {
    OutputFile out;
    // Opening /dev/full succeeds; only the write fails, with ENOSPC.
    ASSERT_TRUE(out.open(target)) << out.error();
    EXPECT_FALSE(out.write("x", 1) && out.commit()) << target;
    EXPECT_EQ(out.error(), "No space left on device");
  }
  struct stat st;
  ASSERT_EQ(lstat(path("full.png").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(OutputFileTest, OwnDescriptorsAreWrittenAfterTheirText) {
  // With standard output redirected to a regular file, /dev/stdout leads to
  // that file through /proc: the output follows what was printed before,
  // nothing is truncated or renamed over.
  for (const char* name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
    put("stdout.txt", "");
    pid_t child = fork();
    // The child has its own standard output to redirect, and leaves by _exit so that it neither
    // returns into the test runner nor flushes output buffered by the parent.
    if (child == 0) {
      if (!freopen(path("stdout.txt").c_str(), "w", stdout)) _exit(2);
      // Still in stdio's buffer, as the output is a regular file. It comes first only because
      // open() flushes stdout, and the duplicated descriptor shares the file offset, so the next
      // bytes follow it.
      std::printf("printed before\n");
      bool ok = write_all(name, "through the name\n");
      std::printf("printed after\n");
      // _exit does not flush stdio, so without this the last line would be lost.
      std::fflush(stdout);
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    EXPECT_EQ(get("stdout.txt"), "printed before\nthrough the name\nprinted after\n") << name;
    EXPECT_EQ(entries(), std::vector<std::string>{"stdout.txt"}) << name;
  }
}

TEST_F(OutputFileTest, CountsTheBytesWrittenSoFar) {
  OutputFile out;
  std::vector<uint64_t> seen;
  ASSERT_TRUE(out.open(path("p.txt")));
  ASSERT_TRUE(out.write("ab", 2));
  seen.push_back(out.written());
  ASSERT_TRUE(out.write("cde", 3));
  seen.push_back(out.written());
  ASSERT_TRUE(out.commit());
  EXPECT_EQ(seen, (std::vector<uint64_t>{2, 5}));
}

TEST_F(OutputFileTest, LargeOutputsWrittenPastThePageCacheKeepEveryByte) {
  // Past the direct threshold, in chunks that cut blocks and stages at odd
  // places, ending in a partial block; and a replaced file, so that the
  // large one also goes through the rename.
  const size_t total = size_t(OutputFile::kDirectFrom) + (size_t(9) << 20) + 12345;
  std::string text(total, '\0');
  // 131 * i alone repeats every 256 bytes, which would make all 4096-byte blocks alike. The i /
  // 4093 term shifts the pattern, so that blocks written in the wrong order show.
  for (size_t i = 0; i < total; ++i) text[i] = char((i * 131 + i / 4093) & 0xff);
  put("big.bin", "old");
  OutputFile out;
  ASSERT_TRUE(out.open(path("big.bin")));
  // One round is 10223153 bytes. In the seventh, the 5 MiB chunk starts at 65266519 and crosses
  // the threshold: 3241 bytes reach the block boundary at 65269760, and direct writing starts
  // there. The 11288633 bytes left fill the 8 MiB stage once and end in a partial block of 57
  // bytes.
  const size_t chunks[] = {1, 4095, 3 << 20, 777777, 5 << 20, 4096, 1 << 20};
  size_t at = 0;
  for (size_t k = 0; at < total; ++k) {
    const size_t n = std::min(chunks[k % 7], total - at);
    ASSERT_TRUE(out.write(text.data() + at, n)) << out.error();
    at += n;
    // Bytes still in the stage count as written.
    ASSERT_EQ(out.written(), at);
  }
  EXPECT_EQ(get("big.bin"), "old");
  ASSERT_TRUE(out.commit()) << out.error();
  // Not EXPECT_EQ, which would print both texts of 73 MiB on a mismatch.
  EXPECT_TRUE(get("big.bin") == text);
  EXPECT_EQ(entries(), (std::vector<std::string>{"big.bin"}));
}

}  // namespace
