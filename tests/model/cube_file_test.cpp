/*
 * Exercises saving and loading a cube file, which holds 54 sticker bytes and then six colours of
 * four bytes each, 78 bytes in all. The fixture gives each test a folder of its own, so the tests
 * can also check that a save leaves no other file beside its target. Calls that might block, or
 * that need a process-wide size limit or another user, run in a forked child through InChild. Only
 * an exit status comes back from there, so results are compared as integers through AsStatus, and
 * codes such as 100 and 101 report that the child's own setup or checks failed.
 */
#include "model/cube_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quorb {
namespace {

// Each entry is 0xAARRGGBB, indexed by sticker value. The seventh, index 6, colours Empty
// stickers, and a file stores only the first six.
constexpr ColorTable kStartColors = {0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFFFF8000,
                                     0xFF00FF00, 0xFFFFFF00, 0xFFC000C0};

class CubeFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test runs going on at the same time out of
    // each other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("quorb-cube-file-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  // Runs after a failed ASSERT in the test body too, so a failing test leaves no folder behind.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  // Reads through stream buffer iterators, which skip no whitespace bytes. A file that cannot be
  // opened yields an empty vector, so comparing with the expected bytes also catches a file that
  // was not written.
  static std::vector<std::uint8_t> contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Opening for output truncates, so the file ends up holding exactly these bytes whatever it held
  // before. The stream closes on return, which makes the bytes visible to the next call.
  static void writeBytes(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  // The names in a folder: a save leaves no temporary file behind.
  static std::set<std::string> names(const std::filesystem::path& folder) {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      found.insert(entry.path().filename().string());
    return found;
  }

  std::filesystem::path folder_;
};

// Runs `body` in a child process, where a file-size limit or a hang cannot touch the tests,
// and returns its exit status; a child that hangs is ended after a few seconds (kHung).
constexpr int kHung = -1;
// The body's result must lie in 0 to 255, because an exit status carries only eight bits. The
// negative values are therefore free for the helper itself: -1 for a hang, -2 when fork or waitpid
// fails, -3 when another signal ended the child.
int InChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and does not flush the output buffers copied from the parent,
  // which could otherwise print pending test output twice.
  if (child == 0) {
    ::alarm(5);
    ::_exit(body());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -2;
  // The alarm is not handled in the child, so its default action kills the process, and that
  // signal is how a hang is told from an ordinary exit.
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return kHung;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

// Gives the parent's expected value the same form as the status coming back from InChild.
int AsStatus(CubeFileResult result) {
  return static_cast<int>(result);
}

// The save under a file-size limit of `limit` bytes, which makes a write past it fail as on a
// full disk.
int WriteUnderLimit(const std::string& file, rlim_t limit) {
  // By default SIGXFSZ kills the process that writes past the limit. With the signal ignored, the
  // write returns an error instead, and the save has to notice and report it.
  return InChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    // A write that starts below the limit may be cut short rather than refused: of 78 bytes under
    // a limit of 40, the first 40 can be stored before an error appears.
    const rlimit fileSize{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return 100;
    return AsStatus(WriteCubeFile(file, SolvedCube(), kStartColors));
  });
}

// Copies the fixed-size encoding into a vector, so that it compares directly with contents() and
// can be lengthened by a tail.
std::vector<std::uint8_t> Encoded(const CubeStickers& stickers, const ColorTable& colors) {
  const CubeFileBytes bytes = EncodeCubeFile(stickers, colors);
  return {bytes.begin(), bytes.end()};
}

TEST(CubeFilePathTest, AppendsTheExtensionUnlessTheNameEndsInExactlyIt) {
  struct Case {
    const char* chosen;
    const char* written;
  };
  // The match is case-sensitive and looks only at the end of the name, so "cube.QBF" gains a
  // second extension. A name that is nothing but ".qbf" already ends in it and stays.
  const Case cases[] = {
      {"cube", "cube.qbf"},           {"cube.qbf", "cube.qbf"}, {"cube.QBF", "cube.QBF.qbf"},
      {"a.qbf.txt", "a.qbf.txt.qbf"}, {"qbf", "qbf.qbf"},       {".qbf", ".qbf"},
  };
  for (const Case& c : cases) EXPECT_EQ(CubeFilePath(c.chosen), c.written) << c.chosen;
}

TEST_F(CubeFileTest, TheSolvedCubeInStartColoursIsTheDocumentedBytes) {
  ASSERT_EQ(WriteCubeFile(path("solved.qbf"), SolvedCube(), kStartColors), CubeFileResult::kOk);
  std::vector<std::uint8_t> expected;
  // A sticker's index is face + 6 * column + 18 * row, so on a solved cube the value is the index
  // modulo 6, and the 54 bytes are 0 to 5 repeated nine times.
  for (int i = 0; i < 9; ++i) {
    for (std::uint8_t face = 0; face < 6; ++face) expected.push_back(face);
  }
  // Colours are stored lowest byte first, as blue, green, red, alpha: 0xFFFF8000, the fourth,
  // becomes 00 80 FF FF.
  const std::vector<std::uint8_t> colors = {0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                            0x00, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0xFF,
                                            0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF};
  expected.insert(expected.end(), colors.begin(), colors.end());
  EXPECT_EQ(contents(path("solved.qbf")), expected);
}

TEST_F(CubeFileTest, SavedCubeAndColoursComeBackUnchanged) {
  CubeStickers stickers = SolvedCube();
  // 6 is the Empty colour and the highest sticker value a file may hold; 7 is refused in a later
  // test.
  stickers[7] = 6;
  stickers[40] = 2;
  ColorTable colors = kStartColors;
  colors[3] = 0xFF123456;
  ASSERT_EQ(WriteCubeFile(path("c.qbf"), stickers, colors), CubeFileResult::kOk);

  // Starts out different from the saved cube, so a read that reports success without storing
  // anything cannot pass.
  CubeStickers readStickers{};
  ColorTable readColors = kStartColors;
  readColors[6] = 0xFF010203;  // the Empty colour is not in the file and keeps its value
  ASSERT_EQ(ReadCubeFile(path("c.qbf"), readStickers, readColors), CubeFileResult::kOk);
  EXPECT_EQ(readStickers, stickers);
  for (int c = 0; c < kStoredColorCount; ++c)
    EXPECT_EQ(readColors[static_cast<std::size_t>(c)], colors[static_cast<std::size_t>(c)]) << c;
  EXPECT_EQ(readColors[6], 0xFF010203u);
}

TEST_F(CubeFileTest, AShortFileReplacesOnlyTheBytesItHolds) {
  // The 54 sticker bytes leave six bytes for colours: all four of colour 0 and the low two of
  // colour 1.
  std::vector<std::uint8_t> bytes(54, 3);
  const std::vector<std::uint8_t> colorBytes = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
  bytes.insert(bytes.end(), colorBytes.begin(), colorBytes.end());  // 60 bytes
  writeBytes(path("short.qbf"), bytes);
  CubeStickers stickers = SolvedCube();
  ColorTable colors = kStartColors;
  ASSERT_EQ(ReadCubeFile(path("short.qbf"), stickers, colors), CubeFileResult::kOk);
  for (std::uint8_t s : stickers) EXPECT_EQ(s, 3);
  EXPECT_EQ(colors[0], 0x44332211u);
  EXPECT_EQ(colors[1], 0xFFFF6655u);  // blue and green from the file, red and alpha kept
  for (std::size_t c = 2; c < colors.size(); ++c) EXPECT_EQ(colors[c], kStartColors[c]) << c;

  // Two bytes end inside the stickers, so sticker 2 onwards keeps what the caller passed in.
  writeBytes(path("tiny.qbf"), {5, 4});
  stickers = SolvedCube();
  ASSERT_EQ(ReadCubeFile(path("tiny.qbf"), stickers, colors), CubeFileResult::kOk);
  EXPECT_EQ(stickers[0], 5);
  EXPECT_EQ(stickers[1], 4);
  EXPECT_EQ(stickers[2], SolvedCube()[2]);
}

TEST_F(CubeFileTest, AStickerThatNamesNoColourRefusesTheWholeFile) {
  std::vector<std::uint8_t> bytes(78, 1);
  // The bad value sits in the last sticker. A reader that stored stickers while checking them
  // would already have changed the earlier ones by the time it got here.
  bytes[53] = 7;
  writeBytes(path("bad.qbf"), bytes);
  CubeStickers stickers = SolvedCube();
  ColorTable colors = kStartColors;
  EXPECT_EQ(ReadCubeFile(path("bad.qbf"), stickers, colors), CubeFileResult::kBadSticker);
  EXPECT_EQ(stickers, SolvedCube());
  EXPECT_EQ(colors, kStartColors);
}

TEST_F(CubeFileTest, SavingOverALongerFileKeepsItsLengthAndTail) {
  writeBytes(path("long.qbf"), std::vector<std::uint8_t>(100, 0xAB));
  ASSERT_EQ(WriteCubeFile(path("long.qbf"), SolvedCube(), kStartColors), CubeFileResult::kOk);
  // The cube covers bytes 0 to 77, and byte 77 is the alpha of the sixth colour. Bytes 78 to 99
  // must still be the old 0xAB.
  const std::vector<std::uint8_t> bytes = contents(path("long.qbf"));
  ASSERT_EQ(bytes.size(), 100u);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[77], 0xFF);
  EXPECT_EQ(bytes[78], 0xAB);
  EXPECT_EQ(bytes[99], 0xAB);
}

TEST_F(CubeFileTest, AFileThatCannotBeOpenedChangesAndWritesNothing) {
  CubeStickers stickers = SolvedCube();
  ColorTable colors = kStartColors;
  EXPECT_EQ(ReadCubeFile(path("missing.qbf"), stickers, colors), CubeFileResult::kCannotOpen);
  EXPECT_EQ(stickers, SolvedCube());
  EXPECT_EQ(colors, kStartColors);
  EXPECT_EQ(WriteCubeFile(path("no/such/folder/c.qbf"), stickers, colors),
            CubeFileResult::kCannotOpen);
  // Looks at the first missing folder of the path, since creating the parents would have to begin
  // there.
  EXPECT_FALSE(std::filesystem::exists(path("no")));
}

TEST_F(CubeFileTest, ASaveThatFailsPartWayLeavesTheOldFileAsItWas) {
  struct Case {
    const char* name;
    std::optional<std::vector<std::uint8_t>> old;  // none: no file there before
    rlim_t limit;
  };
  // The limits stop the save at different points: before the first byte, inside the cube's 78
  // bytes, and at 90, after the whole cube but within the 22 old tail bytes that a complete save
  // carries over.
  const Case cases[] = {
      {"a new file, no byte writable", std::nullopt, 0},
      {"a new file, half the cube writable", std::nullopt, 40},
      {"an old cube, half the new one writable", std::vector<std::uint8_t>(78, 1), 40},
      {"a longer file, part of its tail writable", std::vector<std::uint8_t>(100, 0xAB), 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = path("cube.qbf");
    // Clears the file of the previous case, so that the cases without an old file really start
    // with none.
    std::filesystem::remove(file);
    if (c.old) writeBytes(file, *c.old);
    EXPECT_EQ(WriteUnderLimit(file, c.limit), AsStatus(CubeFileResult::kCannotWrite));
    if (c.old) {
      EXPECT_EQ(contents(file), *c.old);
      // The single name also rules out a partly written temporary file left in the folder.
      EXPECT_EQ(names(folder_), std::set<std::string>{"cube.qbf"});
    } else {
      EXPECT_EQ(names(folder_), std::set<std::string>{});
    }
  }
}

TEST_F(CubeFileTest, SavingThroughALinkReplacesTheFileItLeadsTo) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::vector<std::string> links;  // each leads to the next; the last one to the file
    bool fileThere;
  };
  const Case cases[] = {
      {"a relative link to an existing file", {"../real/cube.qbf"}, true},
      {"an absolute link to a file not there yet", {"@real/new.qbf"}, false},
      {"a link to a link", {"second.qbf", "../real/cube.qbf"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_ / "links");
    fs::remove_all(folder_ / "real");
    fs::create_directories(folder_ / "links");
    fs::create_directories(folder_ / "real");
    // "@" stands for this test's folder, so the link is absolute.
    const auto linkText = [&](const std::string& text) {
      return text[0] == '@' ? (folder_ / text.substr(1)).string() : text;
    };
    // The first link is the one saved through, and each further link takes its name from the text
    // of the one before. For "second.qbf" and "../real/cube.qbf" that makes cube.qbf lead to
    // second.qbf, and second.qbf to the real file.
    std::vector<std::string> linkNames = {"cube.qbf"};
    for (std::size_t i = 1; i < c.links.size(); ++i) linkNames.push_back(c.links[i - 1]);
    for (std::size_t i = 0; i < c.links.size(); ++i)
      fs::create_symlink(linkText(c.links[i]), folder_ / "links" / linkNames[i]);
    // A relative link text counts from the folder holding the link. An absolute text replaces the
    // left side of the slash operator, so one expression finds the target in both forms.
    const fs::path file = folder_ / "links" / linkText(c.links.back());
    constexpr std::size_t kOldSize = 100;  // its bytes after the 78th are 0xCD
    std::vector<std::uint8_t> old(78, 1);
    old.resize(kOldSize, 0xCD);
    if (c.fileThere) writeBytes(file.string(), old);

    ASSERT_EQ(WriteCubeFile(path("links/cube.qbf"), SolvedCube(), kStartColors),
              CubeFileResult::kOk);
    std::vector<std::uint8_t> expected = Encoded(SolvedCube(), kStartColors);
    // An existing target keeps its 22 bytes after the cube, while a target created by the save
    // ends at byte 78.
    if (c.fileThere) expected.resize(kOldSize, 0xCD);
    EXPECT_EQ(contents(file.string()), expected);
    // Renaming a new file onto the link's own path would turn the link into a regular file, so
    // each link must still be a link with its old text.
    for (std::size_t i = 0; i < c.links.size(); ++i) {
      const fs::path link = folder_ / "links" / linkNames[i];
      EXPECT_TRUE(fs::is_symlink(link)) << linkNames[i];
      EXPECT_EQ(fs::read_symlink(link).string(), linkText(c.links[i])) << linkNames[i];
    }
    // Checks both folders, since a temporary file could be left beside the link as well as beside
    // its target.
    EXPECT_EQ(names(folder_ / "links"), std::set<std::string>(linkNames.begin(), linkNames.end()));
    EXPECT_EQ(names(folder_ / "real"), std::set<std::string>{file.filename().string()});
  }
}

TEST_F(CubeFileTest, ASavedFileKeepsItsPermissions) {
  // The set-group-ID bit in 02640 is the reason for comparing under 07777 rather than 0777. The
  // trace prints modes in decimal, so 0600 shows as 384.
  for (const mode_t mode : {0600u, 0640u, 0604u, 0755u, 02640u}) {
    SCOPED_TRACE(mode);
    const std::string file = path("kept.qbf");
    writeBytes(file, std::vector<std::uint8_t>(78, 1));
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    ASSERT_EQ(WriteCubeFile(file, SolvedCube(), kStartColors), CubeFileResult::kOk);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode);
    EXPECT_EQ(contents(file), Encoded(SolvedCube(), kStartColors));
  }
}

TEST_F(CubeFileTest, ANewFileTakesItsPermissionsFromTheUmask) {
  // Each mask gets a file name of its own, so each save creates a file instead of keeping an older
  // one's mode. The number in the name is decimal: 022 gives new18.qbf.
  for (const mode_t mask : {022u, 027u, 077u}) {
    SCOPED_TRACE(mask);
    const std::string file = path("new" + std::to_string(mask) + ".qbf");
    // The umask belongs to the whole process, so it is put back before the first ASSERT that could
    // leave the test.
    const mode_t before = ::umask(mask);
    const CubeFileResult result = WriteCubeFile(file, SolvedCube(), kStartColors);
    ::umask(before);
    ASSERT_EQ(result, CubeFileResult::kOk);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // For example, 0666 without 022 is 0644, and without 077 it is 0600.
    EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask);
  }
}

// Writing in place could not replace a read-only file; renaming over it must not either, in a
// folder where the rename itself would be allowed.
TEST_F(CubeFileTest, AFileThisUserMayNotWriteIsNotReplaced) {
  const std::string file = path("locked.qbf");
  const std::vector<std::uint8_t> old(78, 1);
  writeBytes(file, old);
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  // The child may run as another user, who must be able to create and rename files here. Otherwise
  // the refusal could come from the folder and say nothing about the file's own mode.
  ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
  EXPECT_EQ(InChild([&] {
              // Root may write any file: save as an ordinary user instead.
              constexpr uid_t kNobody = 65534;
              // The group has to change first, because after setuid the process no longer has the
              // right to change it. This happens in the child, so the test process keeps its
              // identity.
              if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
                return 101;
              }
              return AsStatus(WriteCubeFile(file, SolvedCube(), kStartColors));
            }),
            AsStatus(CubeFileResult::kCannotOpen));
  EXPECT_EQ(contents(file), old);
  EXPECT_EQ(names(folder_), std::set<std::string>{"locked.qbf"});
}

// One kind of path that is no regular file; make creates it inside the given folder and returns
// its path, or an empty string on failure.
struct NotARegularFile {
  const char* name;
  std::function<std::string(const std::filesystem::path& folder)> make;
};

const NotARegularFile kNotRegularFiles[] = {
    {"a named pipe",
     [](const std::filesystem::path& folder) {
       // Opening a pipe that has nothing at its other end can block for good, which is why the
       // tests using this table call through InChild.
       const std::string fifo = (folder / "pipe.qbf").string();
       return ::mkfifo(fifo.c_str(), 0666) == 0 ? fifo : std::string();
     }},
    {"a folder",
     [](const std::filesystem::path& folder) {
       std::filesystem::create_directory(folder / "folder.qbf");
       return (folder / "folder.qbf").string();
     }},
};

TEST_F(CubeFileTest, OnlyARegularFileIsOpened) {
  std::vector<std::pair<std::string, std::string>> files;  // name, path
  for (const NotARegularFile& kind : kNotRegularFiles)
    files.emplace_back(kind.name, kind.make(folder_));
  // The devices are added here and not to kNotRegularFiles, because OnlyARegularFileIsReplaced
  // saves to and then removes each entry of that table. Reading /dev/zero would never reach an
  // end.
  files.emplace_back("the null device", "/dev/null");
  files.emplace_back("the zero device", "/dev/zero");
  for (const auto& [name, file] : files) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(InChild([&] {
                CubeStickers stickers = SolvedCube();
                ColorTable colors = kStartColors;
                const CubeFileResult result = ReadCubeFile(file, stickers, colors);
                // The child's copies are invisible to the parent, so the comparison happens here,
                // and 100 reports a refused read that still changed its arguments.
                return stickers == SolvedCube() && colors == kStartColors ? AsStatus(result) : 100;
              }),
              AsStatus(CubeFileResult::kCannotOpen));
  }
}

TEST_F(CubeFileTest, OnlyARegularFileIsReplaced) {
  for (const NotARegularFile& kind : kNotRegularFiles) {
    SCOPED_TRACE(kind.name);
    const std::string file = kind.make(folder_);
    ASSERT_FALSE(file.empty());
    const std::filesystem::file_type type = std::filesystem::status(file).type();
    EXPECT_EQ(InChild([&] { return AsStatus(WriteCubeFile(file, SolvedCube(), kStartColors)); }),
              AsStatus(CubeFileResult::kCannotOpen));
    EXPECT_EQ(std::filesystem::status(file).type(), type);
    // Removes an empty folder as well as a pipe, so the next kind starts clean and any name still
    // found was left by the save.
    std::filesystem::remove(file);
    EXPECT_EQ(names(folder_), std::set<std::string>{});
  }
}

TEST_F(CubeFileTest, AnEmptyFileIsRefusedAndChangesNothing) {
  writeBytes(path("empty.qbf"), {});
  CubeStickers stickers = SolvedCube();
  // Moves one sticker and one colour off their start values, so a refusal that reset the cube to
  // solved would show up too.
  stickers[9] = 4;
  ColorTable colors = kStartColors;
  colors[2] = 0xFF102030;
  const CubeStickers stickersBefore = stickers;
  const ColorTable colorsBefore = colors;
  EXPECT_EQ(ReadCubeFile(path("empty.qbf"), stickers, colors), CubeFileResult::kEmpty);
  EXPECT_EQ(stickers, stickersBefore);
  EXPECT_EQ(colors, colorsBefore);
}

TEST(CubeBytesTest, BytesAfterThe78thAreNoPartOfTheCube) {
  CubeStickers saved = SolvedCube();
  saved[0] = 5;
  ColorTable savedColors = kStartColors;
  savedColors[5] = 0xFF445566;
  std::vector<std::uint8_t> bytes = Encoded(saved, savedColors);
  // The buffer grows to 108 bytes, of which only the first 78 may be looked at.
  bytes.insert(bytes.end(), 30, 0xEE);  // a sticker byte 0xEE would be refused
  CubeStickers stickers{};
  ColorTable colors = kStartColors;
  ASSERT_EQ(ReadCubeBytes(bytes, stickers, colors), CubeFileResult::kOk);
  EXPECT_EQ(stickers, saved);
  EXPECT_EQ(colors, savedColors);
}

}  // namespace
}  // namespace quorb
