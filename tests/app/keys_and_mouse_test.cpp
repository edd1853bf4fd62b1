// Help, Keys and Mouse: its rows against the README's table of keys and mouse (the same rows,
// in any order), and the window as a person uses it: F1 or the menu opens it with its text, Esc,
// Enter and the close box close it.
#include "windows/keys_and_mouse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/window.h"
#include "program_session.h"

namespace {

using quorb::testing::ProgramSession;

// A table cell as a person reads it: code spans and "\|" escapes taken out, blanks trimmed.
std::string CellText(const std::string& cell) {
  std::string text;
  for (std::size_t at = 0; at < cell.size(); ++at) {
    if (cell[at] == '`') continue;
    if (cell.compare(at, 2, "\\|") == 0) ++at;
    text.push_back(cell[at]);
  }
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The two cells of a row, split at the "|" that is no "\|".
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::string cell;
  for (std::size_t at = 1; at < row.size(); ++at) {
    if (row[at] == '|' && row[at - 1] != '\\') {
      cells.push_back(CellText(cell));
      cell.clear();
    } else {
      cell.push_back(row[at]);
    }
  }
  return cells;
}

// "keys | meaning" for each row of the README's table of keys and mouse.
std::vector<std::string> ReadmeRows() {
  std::ifstream file(QUORB_SOURCE_DIR "/README.md");
  EXPECT_TRUE(file) << "cannot read " << QUORB_SOURCE_DIR "/README.md";
  std::vector<std::string> rows;
  std::string row;
  while (std::getline(file, row) && row != "| keys or mouse | what it does |") {
  }
  while (std::getline(file, row) && row.starts_with("|")) {
    if (row.starts_with("|---")) continue;
    const std::vector<std::string> cells = Cells(row);
    if (cells.size() != 2) {
      ADD_FAILURE() << "a row without two cells: " << row;
      continue;
    }
    rows.push_back(cells[0] + " | " + cells[1]);
  }
  return rows;
}

std::vector<std::string> WindowRows() {
  std::vector<std::string> rows;
  for (const quorb::KeysAndMouseRow& row : quorb::KeysAndMouseRows()) {
    rows.push_back(row.keys + " | " + row.meaning);
  }
  return rows;
}

// Each row of `from` that `to` lacks.
std::vector<std::string> Missing(std::vector<std::string> from, std::vector<std::string> to) {
  std::sort(from.begin(), from.end());
  std::sort(to.begin(), to.end());
  std::vector<std::string> missing;
  std::set_difference(from.begin(), from.end(), to.begin(), to.end(), std::back_inserter(missing));
  return missing;
}

class KeysAndMouseTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program.Start()) << program.Errors(); }
  ProgramSession program;
};

TEST_F(KeysAndMouseTest, TheReadmeTableHasTheWindowsRowsAndNoOthers) {
  const std::vector<std::string> readme = ReadmeRows();
  ASSERT_FALSE(readme.empty()) << "no table of keys and mouse in the README";
  const std::vector<std::string> window = WindowRows();
  for (const std::string& row : Missing(window, readme)) {
    ADD_FAILURE() << "the README lacks the row: | " << row << " |";
  }
  for (const std::string& row : Missing(readme, window)) {
    ADD_FAILURE() << "the window lacks the README's row: | " << row << " |";
  }
}

// The shortcuts are read from the accelerators and the menu, so each works as it is listed.
TEST_F(KeysAndMouseTest, TheShortcutsListedAreTheMenusKeys) {
  const std::vector<std::string> rows = WindowRows();
  const char* expected[] = {
      "Ctrl+O | File, Open Cube",
      "Ctrl+S | File, Save Cube As",
      "Ctrl+Q | File, Exit",
      "F1 | Help, Keys and Mouse",
      "Alt+F | opens the File menu, on the desktop",
      "Alt+H | opens the Help menu, on the desktop",
  };
  for (const char* row : expected) {
    EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
  }
}

struct OpenCase {
  const char* name;
  const char* open;
};

TEST_F(KeysAndMouseTest, F1OrTheMenuOpensTheWindowWithItsText) {
  const OpenCase cases[] = {{"F1", "press F1"}, {"Help, Keys and Mouse", "command 40051"}};
  for (const OpenCase& c : cases) {
    program.Run(c.open);
    ASSERT_EQ(program.Print("windows").substr(0, 14), "Keys and Mouse") << c.name << ": in front";
    const quorb::platform::HWND window = quorb::platform::FindWindow(nullptr, "Keys and Mouse");
    ASSERT_NE(window, nullptr) << c.name;
    const ProgramSession::Picture picture = quorb::testing::WindowPicture(window);
    // Text in the keys' column and in the meanings' column, from the top to the bottom.
    EXPECT_GT(picture.DarkIn(0, 0, 200, 40), 20) << c.name;
    EXPECT_GT(picture.DarkIn(220, 0, picture.width, 40), 20) << c.name;
    EXPECT_GT(picture.DarkIn(0, picture.height - 40, 200, picture.height), 20) << c.name;
    // The whole window stands on the screen.
    quorb::platform::RECT rect;
    quorb::platform::GetWindowRect(window, &rect);
    EXPECT_GE(rect.top, 0) << c.name;
    EXPECT_LE(rect.bottom, quorb::platform::GetSystemMetrics(quorb::platform::SM_CYSCREEN));
    // On this screen it fits its text: there is nothing further down to scroll to.
    program.Run("target Keys and Mouse; press End; press PageDown");
    EXPECT_EQ(quorb::testing::WindowPicture(window).pixels, picture.pixels) << c.name;
    program.Run("close; target main");
  }
}

struct CloseCase {
  const char* name;
  const char* close;
};

TEST_F(KeysAndMouseTest, EscEnterAndTheCloseBoxCloseIt) {
  const CloseCase cases[] = {
      {"Esc", "press Esc"}, {"Enter", "press Enter"}, {"close box", "close"}};
  for (const CloseCase& c : cases) {
    program.Run("press F1");
    program.Run(std::string("target Keys and Mouse; ") + c.close + "; target main");
    EXPECT_EQ(quorb::testing::CountLines(program.Run("windows"), "Keys and Mouse"), 0) << c.name;
    EXPECT_EQ(quorb::g_keysAndMouseWindow, nullptr) << c.name;
  }
  // Closed, it opens again.
  program.Run("press F1");
  EXPECT_EQ(quorb::testing::CountLines(program.Run("windows"), "Keys and Mouse"), 1);
}

TEST_F(KeysAndMouseTest, KeysTypedInTheWindowDoNotReachTheCube) {
  const std::string cube = program.Print("cube");
  program.Run("press F1; target Keys and Mouse; key 1; key r; press Down; target main");
  EXPECT_EQ(program.Print("cube"), cube);
}

}  // namespace
