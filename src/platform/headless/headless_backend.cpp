// The headless backend: a record of every top-level window, dialog and message box, with
// dialogs answered from a queue.
#include "platform/headless/headless_backend.h"

#include <algorithm>

#include "platform/gdi.h"
#include "platform/window.h"

namespace quorb::platform::headless {

// replace stays false here, so a save that asks about an existing file ends cancelled unless
// answerReplace changes this answer while it is still queued.
DialogAnswer DialogAnswer::Path(std::string path) {
  DialogAnswer answer;
  answer.kind = Kind::kPath;
  answer.path = std::move(path);
  return answer;
}

DialogAnswer DialogAnswer::Color(COLORREF color) {
  DialogAnswer answer;
  answer.kind = Kind::kColor;
  // Keeps the three colour bytes and clears the top one: 0x02FF8000 is stored as 0x00FF8000, so a
  // recorded colour compares equal to a plain one.
  answer.color = color & 0x00FFFFFFu;
  return answer;
}

DialogAnswer DialogAnswer::Text(std::string text) {
  DialogAnswer answer;
  answer.kind = Kind::kText;
  answer.text = std::move(text);
  return answer;
}

DialogAnswer DialogAnswer::Cancel() {
  // The default kind is kCancel, which matches no branch of runDialog, so the answer is used up
  // and the dialog's result is left unaccepted.
  return DialogAnswer{};
}

HeadlessBackend::HeadlessBackend(SIZE screen) : screen_(screen) {}

void HeadlessBackend::createWindow(const TopLevelWindowInfo& info) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Indexing makes the record on first use. visible and presents are not set here, so a new window
  // starts hidden with a count of zero until showWindow and present change them.
  WindowRecord& record = windows_[info.window];
  record.title = info.title;
  record.windowRect = info.windowRect;
  record.clientRect = info.clientRect;
}

void HeadlessBackend::destroyWindow(HWND window) {
  std::lock_guard<std::mutex> lock(mutex_);
  windows_.erase(window);
}

void HeadlessBackend::showWindow(HWND window, bool visible) {
  std::lock_guard<std::mutex> lock(mutex_);
  windows_[window].visible = visible;
}

void HeadlessBackend::setTitle(HWND window, std::string_view title) {
  std::lock_guard<std::mutex> lock(mutex_);
  windows_[window].title = std::string(title);
}

void HeadlessBackend::placeWindow(HWND window, const RECT& windowRect, const RECT& clientRect) {
  std::lock_guard<std::mutex> lock(mutex_);
  WindowRecord& record = windows_[window];
  record.windowRect = windowRect;
  record.clientRect = clientRect;
}

void HeadlessBackend::menuChanged(HWND window, HMENU menu) {
  // The menu's state is read from the window system itself (menu.h) when a script asks.
  (void)window;
  (void)menu;
}

void HeadlessBackend::present(HWND window, const Framebuffer& client) {
  (void)client;  // the pixels stay in the window system; screenshots copy them from there
  // Only the count changes, under the lock, so another thread can read it through window() while
  // the program draws.
  std::lock_guard<std::mutex> lock(mutex_);
  windows_[window].presents++;
}

void HeadlessBackend::pumpInput(int timeoutMs) {
  // Input comes from the driver on the program's own thread, so there is nothing to pump:
  // only another thread's message (through wake) or the time can end the wait.
  wakeSignal_.wait(timeoutMs);
}

void HeadlessBackend::keepAlive() {
  // Nothing is on a screen to repaint; a copy, so that the feed may replace itself.
  const std::function<void()> feed = busyInput_;
  // Runs without mutex_ held, so the feed may call methods that lock it, such as queueAnswer. An
  // empty function means there is nothing to feed.
  if (feed) feed();
}

void HeadlessBackend::setBusyInput(std::function<void()> feed) {
  busyInput_ = std::move(feed);
}

void HeadlessBackend::wake() {
  wakeSignal_.wake();
}

DialogResult HeadlessBackend::runDialog(const DialogRequest& request) {
  // Held for the whole call, so taking an answer and recording the dialog are one step to other
  // threads. Nothing waits here: the answer is either already queued or the dialog is cancelled.
  std::lock_guard<std::mutex> lock(mutex_);
  DialogResult result;
  if (request.kind == DialogKind::kMessageBox) {
    result.accepted = true;
    // A message box takes the default button for its type and uses up no queued answer; those stay
    // for the dialogs that follow.
    result.button = DefaultMessageBoxButton(request.type);
    messageBoxes_.push_back(MessageBoxRecord{request.owner, request.caption, request.text,
                                             request.type, result.button});
    return result;
  }
  DialogRecord record;
  record.kind = request.kind;
  record.title = request.title;
  record.initialPath = request.initialPath;
  record.initialColor = request.initialColor;
  record.filters = request.filters;
  // The custom colours are handed back as they came in, so a caller that stores them after a
  // colour dialog keeps its own, accepted or not.
  std::copy(std::begin(request.customColors), std::end(request.customColors),
            std::begin(result.customColors));
  if (!answers_.empty()) {
    // Copied before the pop, which destroys the queued element. The answer is spent even when its
    // kind does not fit: with a colour and then a path queued, a file dialog takes the colour and
    // is cancelled, and the path goes to the next dialog.
    const DialogAnswer answer = answers_.front();
    answers_.pop_front();
    const bool fileDialog =
        request.kind == DialogKind::kOpenFile || request.kind == DialogKind::kSaveFile;
    if (fileDialog && answer.kind == DialogAnswer::Kind::kPath) {
      result.accepted = true;
      result.path = answer.path;
      // Comes after accepted and path are set, because a "no" resets the whole result.
      askToReplace(request, answer, &result);
    } else if (request.kind == DialogKind::kChooseColor &&
               answer.kind == DialogAnswer::Kind::kColor) {
      result.accepted = true;
      result.color = answer.color;
    } else if (request.kind == DialogKind::kTextEntry &&
               answer.kind == DialogAnswer::Kind::kText) {
      result.accepted = true;
      result.text = answer.text;
    }
  }
  // Filled in only now, so that a save refused at the replace question is recorded as not accepted
  // and without a path.
  record.accepted = result.accepted;
  record.path = result.path;
  record.color = result.color;
  record.prompt = request.text;
  record.text = result.text;
  dialogs_.push_back(record);
  return result;
}

void HeadlessBackend::askToReplace(const DialogRequest& request, const DialogAnswer& answer,
                                   DialogResult* result) {
  // This path serves only the check and the question's wording; the result keeps the path exactly
  // as the answer gave it.
  const std::string saved = SavedFilePath(request, answer.path);
  if (!AsksToReplace(request, saved)) return;
  // Pushed directly, since runDialog already holds mutex_ and locking a std::mutex twice on one
  // thread is undefined. The question is recorded for a yes as well as for a no.
  messageBoxes_.push_back(MessageBoxRecord{request.owner, kReplaceFileCaption,
                                           ReplaceFileQuestion(saved), MB_YESNO | MB_ICONWARNING,
                                           answer.replace ? IDYES : IDNO});
  // Told no, the person leaves the dialog without a file.
  if (!answer.replace) *result = DialogResult{};
}

bool HeadlessBackend::openAddress(std::string_view address) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Nothing is opened: the address is only noted for openedAddresses, and the caller is told it
  // worked.
  addresses_.emplace_back(address);
  return true;
}

SIZE HeadlessBackend::screenSize() {
  std::lock_guard<std::mutex> lock(mutex_);
  return screen_;
}

void HeadlessBackend::queueAnswer(DialogAnswer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_.push_back(std::move(answer));
}

bool HeadlessBackend::answerReplace(bool replace) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only the newest answer can be changed, and only before a dialog takes it. With paths A and B
  // queued, answerReplace(true) affects B alone; if a colour was queued last, nothing changes.
  if (answers_.empty() || answers_.back().kind != DialogAnswer::Kind::kPath) return false;
  answers_.back().replace = replace;
  return true;
}

std::vector<MessageBoxRecord> HeadlessBackend::messageBoxes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // A copy made under the lock, so the caller can go through it while the program adds more.
  return messageBoxes_;
}

std::vector<DialogRecord> HeadlessBackend::dialogs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return dialogs_;
}

std::vector<std::string> HeadlessBackend::openedAddresses() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return addresses_;
}

WindowRecord HeadlessBackend::window(HWND window) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(window);
  return it == windows_.end() ? WindowRecord{} : it->second;
}

void HeadlessBackend::clearRecords() {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_.clear();
  messageBoxes_.clear();
  dialogs_.clear();
  addresses_.clear();
  // The windows still exist, so their titles, rectangles and visibility stay and only the counts
  // restart. The busy feed stays set too.
  for (auto& [handle, record] : windows_) record.presents = 0;
}

HeadlessBackend& Install() {
  // The initializer of a local static runs once, even with several threads calling, so SetBackend
  // is called a single time and has finished before any caller gets the reference.
  static HeadlessBackend* backend = [] {
    auto* created = new HeadlessBackend;  // lives as long as the program's windows
    SetBackend(created);
    return created;
  }();
  return *backend;
}

}  // namespace quorb::platform::headless
