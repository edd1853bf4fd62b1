/*
 * Passes the script's requests on to the headless backend and turns its records into the script's
 * own types. Each function that needs the backend gets it from Install() again, so no pointer to
 * it is kept here.
 */
#include "headless_host.h"

#include "platform/headless/headless_backend.h"
#include "platform/headless/png_file.h"

namespace quorb::script {

void InstallHeadlessHost() {
  platform::headless::Install();
}

std::vector<RecordedMessageBox> RecordedMessageBoxes() {
  std::vector<RecordedMessageBox> boxes;
  for (const platform::headless::MessageBoxRecord& record :
       platform::headless::Install().messageBoxes()) {
    boxes.push_back({record.caption, record.text});
  }
  return boxes;
}

void ClearRecordedMessageBoxes() {
  platform::headless::Install().clearRecords();
}

void QueueDialogAnswer(const std::string& path) {
  platform::headless::Install().queueAnswer(
      path.empty() ? platform::headless::DialogAnswer::Cancel()
                   : platform::headless::DialogAnswer::Path(path));
}

bool WritePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width,
              int height, std::string* problem) {
  // Only the pointer goes on, not the vector's size, so width and height must match the pixels
  // held.
  if (platform::headless::WritePng(path, pixels.data(), width, height)) return true;
  if (problem != nullptr) *problem = "the file cannot be written";
  return false;
}

}  // namespace quorb::script
