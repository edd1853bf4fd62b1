// The script's view of the headless backend: installing it, the message boxes it recorded, and
// pictures written as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorb::script {

struct RecordedMessageBox {
  std::string caption;
  std::string text;
};

// Installs the process's one headless backend; later calls do nothing.
void InstallHeadlessHost();
// Every message box shown since the last clear, in order.
std::vector<RecordedMessageBox> RecordedMessageBoxes();
void ClearRecordedMessageBoxes();
// How the next common dialog is answered: with this path, or cancelled when it is empty.
void QueueDialogAnswer(const std::string& path);
// Pixels 0xAARRGGBB, rows from the top. False with the reason when the file cannot be written.
bool WritePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width,
              int height, std::string* problem);

}  // namespace quorb::script
