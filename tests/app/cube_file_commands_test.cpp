// Open Cube and Save Cube As through their menu commands, with the file dialogs answered as a
// person would: the file's bytes, the ".qbf" name rule, the round trip and the refusals.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/cube_model.h"
#include "platform/headless/headless_backend.h"
#include "program_session.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"

namespace {

namespace fs = std::filesystem;
using quorb::testing::ProgramSession;

std::vector<unsigned char> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// While it lives, no file of this process may grow past `bytes`, and a write past that fails
// as on a full disk (instead of raising SIGXFSZ).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    signalBefore_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, before_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, signalBefore_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  void (*signalBefore_)(int) = SIG_DFL;
};

// A path of exactly `length` characters under `dir`, its folders made, so that every name in
// it stays within what a file system allows.
fs::path PathOfLength(const fs::path& dir, std::size_t length) {
  fs::path path = dir;
  while (length - path.string().size() > 201) path /= std::string(200, 'd');
  fs::create_directories(path);
  return path / std::string(length - path.string().size() - 1, 'c');
}

class CubeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.Start()) << program.Errors();
    // The title then shows no loading progress.
    program.Run("wait-ready");
    dir = fs::temp_directory_path() /
          ("quorb-cube-files-" + std::string(::testing::UnitTest::GetInstance()
                                                 ->current_test_info()
                                                 ->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Saves under `name`, answering the question before a file is replaced with `replace` ("yes"
  // or "no"), or with no answer when it is null.
  std::string Save(const std::string& name, const char* replace = nullptr) {
    std::string lines = "dialog save " + (dir / name).string();
    if (replace != nullptr) lines += std::string("; dialog replace ") + replace;
    return program.Run(lines + "; command 40019");
  }
  std::string Open(const fs::path& path) {
    return program.Run("dialog open " + path.string() + "; command 40018");
  }

  ProgramSession program;
  fs::path dir;
};

TEST_F(CubeFileTest, SavingTheStartCubeWritesTheExactBytes) {
  Save("cube");
  std::vector<unsigned char> expected;
  for (int i = 0; i < 9; ++i) {
    for (unsigned char face = 0; face < 6; ++face) expected.push_back(face);
  }
  for (const int b : {0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF,
                                0xFF, 0x00, 0x80, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF,
                                0xFF, 0xFF}) {
    expected.push_back(static_cast<unsigned char>(b));
  }
  EXPECT_EQ(Bytes(dir / "cube.qbf"), expected);
  EXPECT_EQ(program.Print("title"), "Quorb Cube");
}

TEST_F(CubeFileTest, SavingAppendsTheExtensionUnlessTheNameEndsInItExactly) {
  struct Case {
    const char* chosen;
    const char* written;
  };
  const Case cases[] = {
      {"cube", "cube.qbf"}, {"named.qbf", "named.qbf"}, {"upper.QBF", "upper.QBF.qbf"}};
  for (const Case& c : cases) {
    Save(c.chosen);
    EXPECT_EQ(fs::file_size(dir / c.written), 78u) << c.chosen;
  }
  EXPECT_FALSE(fs::exists(dir / "cube"));
  EXPECT_FALSE(fs::exists(dir / "upper.QBF"));
  EXPECT_EQ(program.Print("messages"), "");
}

TEST_F(CubeFileTest, OpeningASavedCubeRestoresStickersAndColours) {
  program.Run("command 40006");
  quorb::g_faceColors[2] = 0xFF123456u;
  const quorb::CubeStickers mixed = quorb::CubeModel;
  const quorb::FaceColorTable colors = quorb::g_faceColors;
  Save("kept");
  program.Run("command 40005");
  quorb::g_faceColors = quorb::kDefaultFaceColors;
  Open(dir / "kept.qbf");
  EXPECT_EQ(quorb::CubeModel, mixed);
  EXPECT_EQ(quorb::g_faceColors, colors);
  EXPECT_EQ(program.Print("messages"), "");

  // Both dialogs share their settings: each starts with the name chosen last.
  const auto dialogs = quorb::platform::headless::Install().dialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].kind, quorb::platform::DialogKind::kSaveFile);
  EXPECT_EQ(dialogs[0].title, "Save Cube As");
  EXPECT_EQ(dialogs[1].kind, quorb::platform::DialogKind::kOpenFile);
  EXPECT_EQ(dialogs[1].title, "Open Cube");
  EXPECT_EQ(dialogs[1].initialPath, (dir / "kept.qbf").string());
  for (const auto& dialog : dialogs) {
    ASSERT_EQ(dialog.filters.size(), 2u);
    EXPECT_EQ(dialog.filters[0].name, "Cube files (*.qbf)");
    EXPECT_EQ(dialog.filters[0].patterns, "*.qbf;");
    EXPECT_EQ(dialog.filters[1].name, "All files");
    EXPECT_EQ(dialog.filters[1].patterns, "*");
  }
}

// The question names the file that would be written, ".qbf" added; only a yes replaces it, and
// a file that is not a cube at all is kept byte for byte.
TEST_F(CubeFileTest, ASaveOverAnExistingFileAsksFirstAndOnlyYesReplacesIt) {
  struct Case {
    const char* chosen;
    const char* replace;  // null: no answer given
    bool replaced;
  };
  const Case cases[] = {
      {"cube", nullptr, false}, {"cube", "no", false},         {"cube", "yes", true},
      {"cube.qbf", "no", false}, {"cube.qbf", nullptr, false}, {"cube.qbf", "yes", true},
  };
  Save("fresh");
  const std::vector<unsigned char> startCube = Bytes(dir / "fresh.qbf");
  const std::vector<unsigned char> notACube = {'k', 'e', 'e', 'p', ' ', 'm', 'e', '\n'};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chosen) + ", " + (c.replace != nullptr ? c.replace : "no answer"));
    WriteBytes(dir / "cube.qbf", notACube);
    quorb::platform::headless::Install().clearRecords();
    Save(c.chosen, c.replace);
    EXPECT_EQ(program.Run("messages"), "Confirm Save As\tcube.qbf already exists. Replace it?\n");
    EXPECT_EQ(Bytes(dir / "cube.qbf"), c.replaced ? startCube : notACube);
    EXPECT_EQ(quorb::CubeModel, quorb::SolvedCube());
    EXPECT_FALSE(fs::exists(dir / "cube.qbf.qbf"));
  }
  // A folder is not asked about: it cannot be replaced, and the save says so.
  fs::create_directory(dir / "folder.qbf");
  quorb::platform::headless::Install().clearRecords();
  Save("folder");
  EXPECT_EQ(program.Run("messages"), "Save Cube\tThe cube file cannot be written.\n");
}

TEST_F(CubeFileTest, AReplaceAnswerFollowsTheSaveLineItAnswersFor) {
  EXPECT_NE(program.RunFailing("dialog replace yes").find("dialog replace follows"),
            std::string::npos);
  program.Run("dialog color 102030");
  EXPECT_NE(program.RunFailing("dialog replace yes").find("dialog replace follows"),
            std::string::npos);
}

// The dialogs share one name: after a refused Open it is the refused file's folder alone, so
// that Save does not offer to write over the file it could not read. A file that opens stays
// offered.
TEST_F(CubeFileTest, ASaveAfterARefusedOpenDoesNotOfferTheRefusedName) {
  std::vector<unsigned char> badSticker(78, 0);
  badSticker[5] = 9;
  WriteBytes(dir / "bad.qbf", badSticker);
  WriteBytes(dir / "empty.qbf", {});
  fs::create_directory(dir / "sub");
  const fs::path refused[] = {dir / "bad.qbf", dir / "empty.qbf", dir / "sub" / "missing.qbf"};
  for (const fs::path& path : refused) {
    SCOPED_TRACE(path.string());
    Save("good");
    quorb::platform::headless::Install().clearRecords();
    Open(path);
    program.Run("dialog cancel; command 40019");
    const auto dialogs = quorb::platform::headless::Install().dialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].kind, quorb::platform::DialogKind::kSaveFile);
    EXPECT_EQ(dialogs[1].initialPath, path.parent_path().string() + "/");
  }
  std::vector<unsigned char> kept = badSticker;
  kept[5] = 1;
  WriteBytes(dir / "kept.qbf", kept);
  quorb::platform::headless::Install().clearRecords();
  Open(dir / "kept.qbf");
  program.Run("dialog cancel; command 40019");
  const auto dialogs = quorb::platform::headless::Install().dialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[1].initialPath, (dir / "kept.qbf").string());
}

TEST_F(CubeFileTest, RefusedFilesChangeNothingAndSaySo) {
  std::vector<unsigned char> badSticker(78, 0);
  badSticker[20] = 7;
  WriteBytes(dir / "bad.qbf", badSticker);
  WriteBytes(dir / "empty.qbf", {});
  ASSERT_EQ(::mkfifo((dir / "pipe.qbf").c_str(), 0666), 0);
  fs::create_directory(dir / "folder.qbf");
  struct Case {
    const char* name;
    fs::path path;
    const char* box;
  };
  const Case cases[] = {
      {"a sticker byte above 6", dir / "bad.qbf",
       "Open Cube\tThis is not a cube file: a sticker has a colour the cube does not know. "
       "Nothing was changed."},
      {"no such file", dir / "missing.qbf", "Open Cube\tThe cube file cannot be opened."},
      {"an empty file", dir / "empty.qbf",
       "Open Cube\tThis is not a cube file: it is empty. Nothing was changed."},
      {"a named pipe, which no one writes", dir / "pipe.qbf",
       "Open Cube\tThe cube file cannot be opened."},
      {"a folder", dir / "folder.qbf", "Open Cube\tThe cube file cannot be opened."},
  };
  program.Run("command 40006");
  quorb::g_faceColors[3] = 0xFF010203u;
  const quorb::CubeStickers mixed = quorb::CubeModel;
  const quorb::FaceColorTable colors = quorb::g_faceColors;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    quorb::platform::headless::Install().clearRecords();
    Open(c.path);
    EXPECT_EQ(quorb::CubeModel, mixed);
    EXPECT_EQ(quorb::g_faceColors, colors);
    EXPECT_EQ(program.Print("messages"), c.box);
  }
}

TEST_F(CubeFileTest, ASaveThatCannotBeWrittenSaysSo) {
  program.Run("dialog save " + (dir / "no" / "such" / "cube").string() + "; command 40019");
  EXPECT_EQ(program.Print("messages"), "Save Cube\tThe cube file cannot be written.");
  EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST_F(CubeFileTest, ASaveThatFailsPartWayKeepsTheOldFileAndSaysSo) {
  struct Case {
    const char* name;
    std::vector<unsigned char> old;  // empty: no file there before
  };
  const Case cases[] = {
      {"a new file", {}},
      {"an old cube", std::vector<unsigned char>(78, 1)},
      {"a longer file", std::vector<unsigned char>(100, 0xAB)},
  };
  program.Run("command 40006");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!c.old.empty()) WriteBytes(dir / "cube.qbf", c.old);
    quorb::platform::headless::Install().clearRecords();
    {
      const FileSizeLimit halfACube(40);
      Save("cube", "yes");
    }
    const std::string question =
        c.old.empty() ? "" : "Confirm Save As\tcube.qbf already exists. Replace it?\n";
    EXPECT_EQ(program.Run("messages"), question + "Save Cube\tThe cube file cannot be written.\n");
    const auto entries = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
    if (c.old.empty()) {
      EXPECT_EQ(entries, 0);
    } else {
      EXPECT_EQ(Bytes(dir / "cube.qbf"), c.old);
      EXPECT_EQ(entries, 1);
    }
  }
}

// The shared name buffer holds 511 characters and its terminating zero; a longer chosen path is
// told, not taken as a Cancel.
TEST_F(CubeFileTest, APathTooLongForTheNameBufferIsTold) {
  struct Case {
    const char* name;
    const char* dialog;
    const char* command;
    const char* caption;
  };
  const Case cases[] = {
      {"Save Cube As", "save", "40019", "Save Cube"},
      {"Open Cube", "open", "40018", "Open Cube"},
  };
  program.Run("command 40006");
  const quorb::CubeStickers mixed = quorb::CubeModel;
  for (const std::size_t length : {512u, 700u}) {
    const fs::path chosen = PathOfLength(dir, length);
    ASSERT_EQ(chosen.string().size(), length);
    // Opened, it would change every sticker.
    WriteBytes(chosen, std::vector<unsigned char>(54, 2));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(length) + " characters");
      quorb::platform::headless::Install().clearRecords();
      program.Run(std::string("dialog ") + c.dialog + " " + chosen.string() + "; command " +
                  c.command);
      EXPECT_EQ(
          program.Print("messages"),
          std::string(c.caption) + "\tThe path is too long: choose one of at most 511 characters.");
      EXPECT_EQ(quorb::CubeModel, mixed);
      EXPECT_FALSE(fs::exists(chosen.string() + ".qbf"));
    }
  }
}

TEST_F(CubeFileTest, ACancelledDialogDoesNothing) {
  WriteBytes(dir / "other.qbf", std::vector<unsigned char>(78, 1));
  program.Run("command 40006");
  const quorb::CubeStickers mixed = quorb::CubeModel;
  program.Run("dialog cancel; command 40018; dialog cancel; command 40019");
  // With no answer given, a dialog is cancelled too.
  program.Run("command 40018");
  EXPECT_EQ(quorb::CubeModel, mixed);
  EXPECT_EQ(program.Print("messages"), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// The shared name buffer holds 512 characters with its terminating zero: a chosen name that
// fills it is saved under the name with ".qbf", which the buffer itself cannot hold.
TEST_F(CubeFileTest, ANameFillingTheBufferIsSavedWithItsExtension) {
  fs::path folder = dir / std::string(200, 'a');
  const std::size_t used = folder.string().size() + 1;
  ASSERT_LT(used, 400u);
  folder /= std::string(511 - used - 101, 'b');
  fs::create_directories(folder);
  const fs::path chosen = folder / std::string(100, 'c');
  ASSERT_EQ(chosen.string().size(), 511u);
  program.Run("dialog save " + chosen.string() + "; command 40019");
  EXPECT_EQ(program.Print("messages"), "");
  EXPECT_EQ(fs::file_size(chosen.string() + ".qbf"), 78u);
  program.Run("dialog cancel; command 40018");
  const auto dialogs = quorb::platform::headless::Install().dialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[1].initialPath, chosen.string());
}

TEST_F(CubeFileTest, OpeningACubeEndsAPlayback) {
  Save("start");
  program.Run("wait-ready; command 40006; command 40020");
  ASSERT_GT(quorb::g_solutionPos, 0);
  Open(dir / "start.qbf");
  EXPECT_EQ(quorb::CubeModel, quorb::SolvedCube());
  EXPECT_EQ(quorb::g_solutionPos, 0);
  EXPECT_EQ(quorb::g_solver.SolutionText[0], '\0');
  EXPECT_EQ(program.Print("title"), "Quorb Cube");
}

}  // namespace
