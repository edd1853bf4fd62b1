// Feeds arbitrary text to the settings file's reader. Whatever the text, it must return without
// a crash or a sanitizer report, and leave only values the program can take: each menu choice
// one of its group's, the Teacher's step one that exists, the window on the screen (or as it
// was). What it read, written again, must read back the same without a problem.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/settings_choices.h"
#include "shell/settings_store.h"
#include "windows/teacher_window.h"

namespace {

constexpr quorb::platform::SIZE kScreen{1920, 1080};

quorb::RememberedSettings Start() {
  quorb::RememberedSettings settings;
  settings.timeLimitMs = 2000;
  settings.targetLength = 20;
  settings.window = {0, 0, 400, 438};
  return settings;
}

bool Usable(const quorb::RememberedSettings& settings) {
  for (const quorb::ChoiceSetting& setting : quorb::kChoiceSettings) {
    if (quorb::ChoiceOfValue(setting, settings.*setting.field) == nullptr) return false;
  }
  if (settings.teacherStep < 0 || settings.teacherStep > quorb::kLastTeacherStep) return false;
  const quorb::WindowPlacement& window = settings.window;
  const bool sizeFits = window.width >= quorb::kSmallestRememberedWindowSide &&
                        window.width <= kScreen.cx &&
                        window.height >= quorb::kSmallestRememberedWindowSide &&
                        window.height <= kScreen.cy;
  const bool placeFits = window.x >= 0 && window.y >= 0 && window.x + window.width <= kScreen.cx &&
                         window.y + window.height <= kScreen.cy;
  return sizeFits && placeFits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  quorb::RememberedSettings read = Start();
  const quorb::SettingsFileRead first = quorb::ReadSettingsText(text, kScreen, &read);
  if (!first.found) __builtin_trap();
  if (!Usable(read)) __builtin_trap();

  quorb::RememberedSettings again;
  const quorb::SettingsFileRead second =
      quorb::ReadSettingsText(quorb::SettingsFileText(read), kScreen, &again);
  if (!second.problems.empty()) __builtin_trap();
  if (!(again == read)) __builtin_trap();
  return 0;
}
