/*
 * Keeps a list of the window titles set while it is installed and passes each backend call on to
 * the headless backend. Only setTitle adds to the list; Titles and Clear work on it under the same
 * mutex, so a test may look while another thread sets a title.
 */
#include "title_log.h"

#include "platform/headless/headless_backend.h"

namespace quorb::testing {

// The members are all built before the body runs, so calls can be recorded and forwarded as soon
// as SetBackend makes this object current.
TitleLog::TitleLog() : next_(platform::headless::Install()) {
  platform::SetBackend(this);
}

TitleLog::~TitleLog() {
  platform::SetBackend(&next_);
}

// Returns a copy, so the caller can go through it without the lock. A window that was given no
// title yields an empty list.
std::vector<std::string> TitleLog::Titles(platform::HWND window) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> titles;
  for (const auto& [w, title] : titles_) {
    if (w == window) titles.push_back(title);
  }
  return titles;
}

void TitleLog::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  titles_.clear();
}

void TitleLog::createWindow(const platform::TopLevelWindowInfo& info) {
  next_.createWindow(info);
}
void TitleLog::destroyWindow(platform::HWND window) {
  next_.destroyWindow(window);
}
void TitleLog::showWindow(platform::HWND window, bool visible) {
  next_.showWindow(window, visible);
}
// The text is copied because a string_view does not own its characters. The inner block releases
// the mutex before forwarding, so the next backend is not called with the lock held.
void TitleLog::setTitle(platform::HWND window, std::string_view title) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    titles_.emplace_back(window, std::string(title));
  }
  next_.setTitle(window, title);
}
void TitleLog::placeWindow(platform::HWND window, const platform::RECT& windowRect,
                           const platform::RECT& clientRect) {
  next_.placeWindow(window, windowRect, clientRect);
}
void TitleLog::menuChanged(platform::HWND window, platform::HMENU menu) {
  next_.menuChanged(window, menu);
}
void TitleLog::present(platform::HWND window, const platform::Framebuffer& client) {
  next_.present(window, client);
}
void TitleLog::keepAlive() {
  next_.keepAlive();
}

void TitleLog::pumpInput(int timeoutMs) {
  next_.pumpInput(timeoutMs);
}
void TitleLog::wake() {
  next_.wake();
}
platform::DialogResult TitleLog::runDialog(const platform::DialogRequest& request) {
  return next_.runDialog(request);
}
bool TitleLog::openAddress(std::string_view address) {
  return next_.openAddress(address);
}
platform::SIZE TitleLog::screenSize() {
  return next_.screenSize();
}
void TitleLog::cursorMoved(platform::POINT screenPoint) {
  next_.cursorMoved(screenPoint);
}

}  // namespace quorb::testing
