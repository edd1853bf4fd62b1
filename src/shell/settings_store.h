// The settings file: a key file of groups and keys (see SettingsFileText for what it holds),
// read over the values the program starts with and written whole, atomically.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "state/remembered_settings.h"

namespace quorb {

inline constexpr const char* kColorsGroup = "Colors";
inline constexpr const char* kWindowGroup = "Window";
inline constexpr const char* kTeacherGroup = "Teacher";

// The smallest outer side a remembered window may have: a window smaller than this shows
// nothing a person would keep it for.
inline constexpr int kSmallestRememberedWindowSide = 100;

struct SettingsFileRead {
  bool found = false;                 // there is a file at the path
  std::vector<std::string> problems;  // what was ignored: the whole file, or key by key
};

// Reads the file at `path` over *settings: each key present with a usable value replaces its
// field, every other field keeps its value. A value is usable when it is one the program can
// take: a colour of six hex digits RRGGBB (or eight, AARRGGBB), one of a menu group's names,
// true or false for a checked item, a Teacher step that exists, and a window that fits on a
// `screen` of that size. A missing file is no problem; keys the program does not know are
// passed over.
SettingsFileRead ReadSettingsFile(const std::string& path, platform::SIZE screen,
                                  RememberedSettings* settings);
// The same for a file's text (`found` is then always true).
SettingsFileRead ReadSettingsText(std::string_view text, platform::SIZE screen,
                                  RememberedSettings* settings);

// The key file's text for `settings`, every value written.
std::string SettingsFileText(const RememberedSettings& settings);

// Writes SettingsFileText to `path` through a temporary file in the same folder and a rename,
// so that the file is whole at every moment; makes the folder when it is missing. False with
// the reason when the file cannot be written.
bool WriteSettingsFile(const std::string& path, const RememberedSettings& settings,
                       std::string* problem);

}  // namespace quorb
