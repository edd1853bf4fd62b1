// Every title the program gives its windows, in order, for tests that follow a sequence of
// titles that a single look at the window would miss ("Finding Solution", the loading
// percentages). It stands between the program and the headless backend, passing everything on.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace quorb::testing {

class TitleLog final : public platform::Backend {
 public:
  // Installs itself for the windows created from now on; the destructor puts the headless
  // backend back. Must outlive the windows created meanwhile.
  TitleLog();
  ~TitleLog() override;
  TitleLog(const TitleLog&) = delete;
  TitleLog& operator=(const TitleLog&) = delete;

  // The titles given to the window so far, oldest first.
  std::vector<std::string> Titles(platform::HWND window) const;
  void Clear();

  void createWindow(const platform::TopLevelWindowInfo& info) override;
  void destroyWindow(platform::HWND window) override;
  void showWindow(platform::HWND window, bool visible) override;
  void setTitle(platform::HWND window, std::string_view title) override;
  void placeWindow(platform::HWND window, const platform::RECT& windowRect,
                   const platform::RECT& clientRect) override;
  void menuChanged(platform::HWND window, platform::HMENU menu) override;
  void present(platform::HWND window, const platform::Framebuffer& client) override;
  void pumpInput(int timeoutMs) override;
  void wake() override;
  void keepAlive() override;
  platform::DialogResult runDialog(const platform::DialogRequest& request) override;
  bool openAddress(std::string_view address) override;
  platform::SIZE screenSize() override;
  void cursorMoved(platform::POINT screenPoint) override;

 private:
  platform::Backend& next_;
  mutable std::mutex mutex_;
  std::vector<std::pair<platform::HWND, std::string>> titles_;
};

}  // namespace quorb::testing
