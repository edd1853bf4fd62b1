#include "model/cube_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quorb {
namespace {

constexpr ColorTable kStartColors = {0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFFFF8000,
                                     0xFF00FF00, 0xFFFFFF00, 0xFFC000C0};

class CubeFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("quorb-cube-file-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  static std::vector<std::uint8_t> contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void writeBytes(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path folder_;
};

TEST(CubeFilePathTest, AppendsTheExtensionUnlessTheNameEndsInExactlyIt) {
  struct Case {
    const char* chosen;
    const char* written;
  };
  const Case cases[] = {
      {"cube", "cube.qbf"},           {"cube.qbf", "cube.qbf"}, {"cube.QBF", "cube.QBF.qbf"},
      {"a.qbf.txt", "a.qbf.txt.qbf"}, {"qbf", "qbf.qbf"},       {".qbf", ".qbf"},
  };
  for (const Case& c : cases) EXPECT_EQ(CubeFilePath(c.chosen), c.written) << c.chosen;
}

TEST_F(CubeFileTest, TheSolvedCubeInStartColoursIsTheDocumentedBytes) {
  ASSERT_EQ(WriteCubeFile(path("solved.qbf"), SolvedCube(), kStartColors), CubeFileResult::ok);
  std::vector<std::uint8_t> expected;
  for (int i = 0; i < 9; ++i) {
    for (std::uint8_t face = 0; face < 6; ++face) expected.push_back(face);
  }
  const std::vector<std::uint8_t> colors = {0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                            0x00, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0xFF,
                                            0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF};
  expected.insert(expected.end(), colors.begin(), colors.end());
  EXPECT_EQ(contents(path("solved.qbf")), expected);
}

TEST_F(CubeFileTest, SavedCubeAndColoursComeBackUnchanged) {
  CubeStickers stickers = SolvedCube();
  stickers[7] = 6;
  stickers[40] = 2;
  ColorTable colors = kStartColors;
  colors[3] = 0xFF123456;
  ASSERT_EQ(WriteCubeFile(path("c.qbf"), stickers, colors), CubeFileResult::ok);

  CubeStickers readStickers{};
  ColorTable readColors = kStartColors;
  readColors[6] = 0xFF010203;  // the Empty colour is not in the file and keeps its value
  ASSERT_EQ(ReadCubeFile(path("c.qbf"), readStickers, readColors), CubeFileResult::ok);
  EXPECT_EQ(readStickers, stickers);
  for (int c = 0; c < kStoredColorCount; ++c)
    EXPECT_EQ(readColors[static_cast<std::size_t>(c)], colors[static_cast<std::size_t>(c)]) << c;
  EXPECT_EQ(readColors[6], 0xFF010203u);
}

TEST_F(CubeFileTest, AShortFileReplacesOnlyTheBytesItHolds) {
  std::vector<std::uint8_t> bytes(54, 3);
  const std::vector<std::uint8_t> colorBytes = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
  bytes.insert(bytes.end(), colorBytes.begin(), colorBytes.end());  // 60 bytes
  writeBytes(path("short.qbf"), bytes);
  CubeStickers stickers = SolvedCube();
  ColorTable colors = kStartColors;
  ASSERT_EQ(ReadCubeFile(path("short.qbf"), stickers, colors), CubeFileResult::ok);
  for (std::uint8_t s : stickers) EXPECT_EQ(s, 3);
  EXPECT_EQ(colors[0], 0x44332211u);
  EXPECT_EQ(colors[1], 0xFFFF6655u);  // blue and green from the file, red and alpha kept
  for (std::size_t c = 2; c < colors.size(); ++c) EXPECT_EQ(colors[c], kStartColors[c]) << c;

  writeBytes(path("tiny.qbf"), {5, 4});
  stickers = SolvedCube();
  ASSERT_EQ(ReadCubeFile(path("tiny.qbf"), stickers, colors), CubeFileResult::ok);
  EXPECT_EQ(stickers[0], 5);
  EXPECT_EQ(stickers[1], 4);
  EXPECT_EQ(stickers[2], SolvedCube()[2]);
}

TEST_F(CubeFileTest, AStickerThatNamesNoColourRefusesTheWholeFile) {
  std::vector<std::uint8_t> bytes(78, 1);
  bytes[53] = 7;
  writeBytes(path("bad.qbf"), bytes);
  CubeStickers stickers = SolvedCube();
  ColorTable colors = kStartColors;
  EXPECT_EQ(ReadCubeFile(path("bad.qbf"), stickers, colors), CubeFileResult::badSticker);
  EXPECT_EQ(stickers, SolvedCube());
  EXPECT_EQ(colors, kStartColors);
}

TEST_F(CubeFileTest, SavingOverALongerFileKeepsItsLengthAndTail) {
  writeBytes(path("long.qbf"), std::vector<std::uint8_t>(100, 0xAB));
  ASSERT_EQ(WriteCubeFile(path("long.qbf"), SolvedCube(), kStartColors), CubeFileResult::ok);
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
  EXPECT_EQ(ReadCubeFile(path("missing.qbf"), stickers, colors), CubeFileResult::cannotOpen);
  EXPECT_EQ(stickers, SolvedCube());
  EXPECT_EQ(colors, kStartColors);
  EXPECT_EQ(WriteCubeFile(path("no/such/folder/c.qbf"), stickers, colors),
            CubeFileResult::cannotOpen);
  EXPECT_FALSE(std::filesystem::exists(path("no")));
}

}  // namespace
}  // namespace quorb
