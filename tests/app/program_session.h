// Runs the program in this test's process on the headless window system, driven by script
// lines: the same messages a person causes, through the same path.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/types.h"
#include "script.h"
#include "script_session.h"

namespace quorb::testing {

class ProgramSession {
 public:
  ProgramSession();
  ~ProgramSession();

  bool Start() { return session_.Start(); }
  // Carries out the script lines ("; "-separated) and returns what they printed.
  std::string Run(const std::string& lines);
  // The same for one line that must fail; returns the error text.
  std::string RunFailing(const std::string& line);
  // One output line of a printing line, without its newline.
  std::string Print(const std::string& line);
  void Finish() { session_.Finish(); }
  bool Ended() const { return session_.Ended(); }

  // The main window's client picture as shown.
  struct Picture {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    std::uint32_t At(int x, int y) const {
      return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
    }
    // 0xRRGGBB, without the alpha byte.
    std::uint32_t Rgb(int x, int y) const { return At(x, y) & 0xFFFFFFu; }
    // Ink: every channel below 100.
    bool Dark(int x, int y) const {
      const std::uint32_t p = Rgb(x, y);
      return ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100;
    }
    // How many pixels of [x0, x1) x [y0, y1) are dark.
    int DarkIn(int x0, int y0, int x1, int y1) const;
  };
  Picture MainPicture() const;
  // How many times the main window's picture has reached the screen.
  int FramesShown() const;

  std::string Errors() const { return err_.str(); }

 private:
  std::ostringstream out_;
  std::ostringstream err_;
  script::Session session_;
};

// The colour channels of 0xAARRGGBB.
inline int Red(std::uint32_t pixel) {
  return static_cast<int>((pixel >> 16) & 0xFF);
}
inline int Green(std::uint32_t pixel) {
  return static_cast<int>((pixel >> 8) & 0xFF);
}
inline int Blue(std::uint32_t pixel) {
  return static_cast<int>(pixel & 0xFF);
}

// The client picture of any window as shown (expects the window to have one).
ProgramSession::Picture WindowPicture(platform::HWND window);

// A COLORREF as 0xRRGGBB, the form pictures hold.
std::uint32_t RgbOf(platform::COLORREF color);

// How many lines of text are exactly `line`.
int CountLines(const std::string& text, const std::string& line);

// How many pixels of the rectangle [x0, x1) x [y0, y1) are close to the colour 0xRRGGBB.
int CountColor(const ProgramSession::Picture& picture, int x0, int y0, int x1, int y1,
               std::uint32_t rgb, int tolerance = 40);

}  // namespace quorb::testing
