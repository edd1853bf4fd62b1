/*
 * Feeds script lines to one script session that writes into two in-memory streams, and reads
 * window pixels back for tests to compare. Run and RunFailing parse the text first and then
 * execute the parsed lines, so the program's state carries over from call to call. Run empties the
 * output stream before executing and RunFailing the error stream, which is why each returns just
 * its own call's text. The picture helpers copy a window's client pixels and count them over
 * rectangles whose right and bottom edges are excluded.
 */
#include "program_session.h"

#include <cstdlib>

#include "platform/headless/headless_backend.h"
#include "platform/window.h"
#include "state/program_objects.h"

namespace quorb::testing {

// The class declares both streams before the session, so they exist before it starts using them
// and are destroyed after it.
ProgramSession::ProgramSession() : session_(out_, err_) {}

ProgramSession::~ProgramSession() {
  session_.Finish();
}

std::string ProgramSession::Run(const std::string& lines) {
  const script::ParseResult parsed = script::ParseInlineScript(lines);
  EXPECT_EQ(parsed.error, "") << lines;
  out_.str("");
  for (const script::Line& line : parsed.lines) {
    // A line that fails is reported, but the lines after it still run.
    EXPECT_TRUE(session_.Execute(line)) << "line " << line.number << " of: " << lines << "\n"
                                        << err_.str();
  }
  return out_.str();
}

std::string ProgramSession::RunFailing(const std::string& line) {
  const script::ParseResult parsed = script::ParseInlineScript(line);
  EXPECT_EQ(parsed.error, "") << line;
  EXPECT_EQ(parsed.lines.size(), 1u) << line;
  err_.str("");
  // Guards the index below, and keeps a text that splits into several lines from running at all.
  if (parsed.lines.size() == 1) {
    EXPECT_FALSE(session_.Execute(parsed.lines[0])) << line;
  }
  return err_.str();
}

std::string ProgramSession::Print(const std::string& line) {
  std::string text = Run(line);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

ProgramSession::Picture ProgramSession::MainPicture() const {
  Picture picture;
  platform::CopyClientPixels(g_mainWindow, &picture.pixels, &picture.width, &picture.height);
  return picture;
}

int ProgramSession::Picture::DarkIn(int x0, int y0, int x1, int y1) const {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) count += Dark(x, y) ? 1 : 0;
  }
  return count;
}

ProgramSession::Picture WindowPicture(platform::HWND window) {
  ProgramSession::Picture picture;
  EXPECT_TRUE(platform::CopyClientPixels(window, &picture.pixels, &picture.width, &picture.height));
  return picture;
}

std::uint32_t RgbOf(platform::COLORREF color) {
  return (static_cast<std::uint32_t>(platform::GetRValue(color)) << 16) |
         (static_cast<std::uint32_t>(platform::GetGValue(color)) << 8) | platform::GetBValue(color);
}

int CountLines(const std::string& text, const std::string& line) {
  int count = 0;
  std::size_t at = 0;
  // A last line without a newline counts, while a final newline starts no further line: "a\n\n"
  // holds one empty line, not two.
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (text.compare(at, end - at, line) == 0) ++count;
    at = end + 1;
  }
  return count;
}

int ProgramSession::FramesShown() const {
  return platform::headless::Install().window(g_mainWindow).presents;
}

int CountColor(const ProgramSession::Picture& picture, int x0, int y0, int x1, int y1,
               std::uint32_t rgb, int tolerance) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t pixel = picture.At(x, y);
      // The limit is inclusive and applies to each channel by itself; alpha is ignored.
      if (std::abs(Red(pixel) - Red(rgb)) <= tolerance &&
          std::abs(Green(pixel) - Green(rgb)) <= tolerance &&
          std::abs(Blue(pixel) - Blue(rgb)) <= tolerance) {
        ++count;
      }
    }
  }
  return count;
}

}  // namespace quorb::testing
