/*
 * Settings are converted to and from text through GLib's key file. ReadSettingsFile fetches the
 * bytes and ReadSettingsText parses them, then passes one KeyReader through the colours, menu
 * choices, Teacher step and window; a field is overwritten only after its text has passed the
 * checks, and a rejected value adds a problem instead. WriteSettingsFile gets its text from
 * SettingsFileText, which walks the same key tables as the readers, so names written here are
 * names read back.
 */
#include "shell/settings_store.h"

#include <glib.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

#include "shell/settings_choices.h"
#include "windows/teacher_window.h"

namespace quorb {

namespace {

// Indexed by colour index, as g_faceColors is.
constexpr std::array<const char*, kColorCount> kColorKeys = {
    "Top", "Bottom", "Front", "Back", "Left", "Right", "Empty",
};

// The alpha byte at its full value; it is added to six-digit colours on reading and left out again
// on writing.
constexpr std::uint32_t kOpaque = 0xFF000000u;

// GLib puts a # directly before the text, so the leading blank separates the two.
constexpr const char* kHeaderComment =
    " Quorb Cube's settings, written by the program whenever one of them changes.";

constexpr const char* kNotAKeyFile = "it is not a file of [groups] and key=value lines";
constexpr const char* kCannotBeRead = "it cannot be read";
constexpr const char* kNotAColor = "not a colour RRGGBB";
constexpr const char* kNotAChoice = "not one of the menu's choices";
constexpr const char* kNotASwitch = "neither true nor false";
constexpr const char* kNotAStep = "no step of the Teacher";
constexpr const char* kNotAWholeNumber = "not a whole number";
constexpr const char* kOutsideTheScreen = "outside the screen";

struct KeyFileDeleter {
  void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFilePointer = std::unique_ptr<GKeyFile, KeyFileDeleter>;

// A unique_ptr skips its deleter when it holds null, so an error that was never set needs no test
// before it is wrapped.
struct ErrorDeleter {
  void operator()(GError* error) const { g_error_free(error); }
};

// Text of nothing but blanks gives an empty view, which the number, colour and choice checks then
// reject.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The whole text must be the number: "12px" stops before the end, and a value too large for int
// comes back as an error. Blanks inside and a leading plus sign are refused too.
bool ParseInteger(std::string_view text, int* value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, *value);
  return error == std::errc{} && stop == end && !text.empty();
}

// Six hex digits RRGGBB, opaque, or eight AARRGGBB.
bool ParseColor(std::string_view text, std::uint32_t* color) {
  // The length is checked first because the parser alone would also take shorter numbers such as
  // "FFF". At most eight hex digits remain, which always fit in 32 bits.
  if (text.size() != 6 && text.size() != 8) return false;
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
  if (error != std::errc{} || stop != end) return false;
  *color = text.size() == 6 ? (kOpaque | value) : value;
  return true;
}

// The inverse of ParseColor: 0xFFFF0000 becomes "FF0000", while 0x80FF0000 keeps its alpha as
// "80FF0000". The buffer holds eight digits and the closing null.
std::string ColorText(std::uint32_t color) {
  char text[9];
  if ((color & kOpaque) == kOpaque) {
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(color & 0xFFFFFFu));
  } else {
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(color));
  }
  return text;
}

// The keys of one file, each taken or noted as a problem.
class KeyReader {
 public:
  KeyReader(GKeyFile* file, std::vector<std::string>* problems)
      : file_(file), problems_(problems) {}

  // The key's value without surrounding blanks; false when the file has no such key.
  bool Value(const char* group, const char* key, std::string* value) {
    gchar* raw = g_key_file_get_value(file_, group, key, nullptr);
    if (raw == nullptr) return false;
    // Group, key and value are remembered only for a key that exists, so Ignore must follow a
    // successful Value call and before the next one.
    group_ = group;
    key_ = key;
    value_ = raw;
    g_free(raw);
    *value = std::string(Trimmed(value_));
    return true;
  }

  // The key last read by Value is not taken, for `reason`.
  void Ignore(const char* reason) {
    problems_->push_back(group_ + "/" + key_ + "=" + std::string(Trimmed(value_)) + " (" +
                         reason + ")");
  }

  // The key as a whole number within [lowest, highest]; false (noted) for any other value.
  bool Integer(const char* group, const char* key, int lowest, int highest,
               const char* outOfRange, int* result) {
    std::string text;
    if (!Value(group, key, &text)) return false;
    int value = 0;
    if (!ParseInteger(text, &value)) {
      Ignore(kNotAWholeNumber);
      return false;
    }
    // Both bounds are allowed values. *result is written only past this test, so a refused number
    // leaves the caller's field as it was.
    if (value < lowest || value > highest) {
      Ignore(outOfRange);
      return false;
    }
    *result = value;
    return true;
  }

 private:
  // Both pointers are borrowed: the key file and the problem list must outlive the reader, which
  // frees neither.
  GKeyFile* file_;
  std::vector<std::string>* problems_;
  std::string group_;
  std::string key_;
  std::string value_;
};

void ReadColors(KeyReader& reader, RememberedSettings* settings) {
  for (std::size_t i = 0; i < kColorKeys.size(); ++i) {
    std::string text;
    if (!reader.Value(kColorsGroup, kColorKeys[i], &text)) continue;
    std::uint32_t color = 0;
    if (ParseColor(text, &color)) {
      settings->faceColors[i] = color;
    } else {
      reader.Ignore(kNotAColor);
    }
  }
}

void ReadMenuChoices(KeyReader& reader, RememberedSettings* settings) {
  for (const ChoiceSetting& setting : kChoiceSettings) {
    std::string text;
    if (!reader.Value(setting.group, setting.key, &text)) continue;
    const SettingChoice* chosen = nullptr;
    for (const SettingChoice& choice : setting.choices) {
      // Names must match exactly, capitals included: "Fast" stores kFastTurnFrames, while "fast"
      // is noted as a problem.
      if (text == choice.name) chosen = &choice;
    }
    if (chosen != nullptr) {
      settings->*setting.field = chosen->value;
    } else {
      reader.Ignore(kNotAChoice);
    }
  }
  for (const SwitchSetting& setting : kSwitchSettings) {
    std::string text;
    if (!reader.Value(setting.group, setting.key, &text)) continue;
    // Only these two words count, the same ones g_key_file_set_boolean writes; "1" or "True" is
    // noted and the field stays.
    if (text == "true" || text == "false") {
      settings->*setting.field = text == "true";
    } else {
      reader.Ignore(kNotASwitch);
    }
  }
}

// The size first, since the position must leave room for it.
void ReadWindow(KeyReader& reader, platform::SIZE screen, WindowPlacement* window) {
  reader.Integer(kWindowGroup, "Width", kSmallestRememberedWindowSide, screen.cx,
                 kOutsideTheScreen, &window->width);
  reader.Integer(kWindowGroup, "Height", kSmallestRememberedWindowSide, screen.cy,
                 kOutsideTheScreen, &window->height);
  // The limit uses the width now in force, whether read just above or kept from the start. On a
  // screen 1920 wide, a width of 800 allows X from 0 to 1120, which keeps the right edge on the
  // screen.
  reader.Integer(kWindowGroup, "X", 0, screen.cx - window->width, kOutsideTheScreen, &window->x);
  reader.Integer(kWindowGroup, "Y", 0, screen.cy - window->height, kOutsideTheScreen, &window->y);
}

void SetInteger(GKeyFile* file, const char* group, const char* key, int value) {
  g_key_file_set_integer(file, group, key, value);
}

}  // namespace

SettingsFileRead ReadSettingsFile(const std::string& path, platform::SIZE screen,
                                  RememberedSettings* settings) {
  gchar* contents = nullptr;
  gsize length = 0;
  GError* rawError = nullptr;
  if (g_file_get_contents(path.c_str(), &contents, &length, &rawError) == FALSE) {
    const std::unique_ptr<GError, ErrorDeleter> error(rawError);
    SettingsFileRead read;
    // No file there: none yet, or a folder on the way is a file (writing will tell).
    read.found = !g_error_matches(error.get(), G_FILE_ERROR, G_FILE_ERROR_NOENT) &&
                 !g_error_matches(error.get(), G_FILE_ERROR, G_FILE_ERROR_NOTDIR);
    if (read.found) {
      read.problems.push_back(std::string(kCannotBeRead) + " (" + error->message + ")");
    }
    return read;
  }
  // Copied with its length, not up to a null byte, so the parser sees the file's full contents;
  // GLib's buffer can then be freed before parsing.
  const std::string text(contents, length);
  g_free(contents);
  return ReadSettingsText(text, screen, settings);
}

SettingsFileRead ReadSettingsText(std::string_view text, platform::SIZE screen,
                                  RememberedSettings* settings) {
  SettingsFileRead read;
  read.found = true;
  KeyFilePointer file(g_key_file_new());
  GError* rawError = nullptr;
  // Parsing finishes before any field is touched, so a file that fails here leaves *settings
  // entirely as it was.
  if (g_key_file_load_from_data(file.get(), text.data(), text.size(), G_KEY_FILE_NONE,
                                &rawError) == FALSE) {
    const std::unique_ptr<GError, ErrorDeleter> error(rawError);
    // A damaged file's line could hold anything, so it is not repeated.
    read.problems.push_back(kNotAKeyFile);
    return read;
  }
  // From here on problems are per key: one bad value is noted and the remaining keys are still
  // read.
  KeyReader reader(file.get(), &read.problems);
  ReadColors(reader, settings);
  ReadMenuChoices(reader, settings);
  reader.Integer(kTeacherGroup, "Step", 0, kLastTeacherStep, kNotAStep, &settings->teacherStep);
  ReadWindow(reader, screen, &settings->window);
  return read;
}

std::string SettingsFileText(const RememberedSettings& settings) {
  KeyFilePointer file(g_key_file_new());
  GKeyFile* keys = file.get();
  for (std::size_t i = 0; i < kColorKeys.size(); ++i) {
    g_key_file_set_value(keys, kColorsGroup, kColorKeys[i],
                         ColorText(settings.faceColors[i]).c_str());
  }
  for (const ChoiceSetting& setting : kChoiceSettings) {
    const SettingChoice* choice = ChoiceOfValue(setting, settings.*setting.field);
    // A value no menu item has cannot be chosen again; leaving the key out keeps the start's.
    if (choice != nullptr) g_key_file_set_value(keys, setting.group, setting.key, choice->name);
  }
  for (const SwitchSetting& setting : kSwitchSettings) {
    g_key_file_set_boolean(keys, setting.group, setting.key, settings.*setting.field);
  }
  SetInteger(keys, kTeacherGroup, "Step", settings.teacherStep);
  SetInteger(keys, kWindowGroup, "X", settings.window.x);
  SetInteger(keys, kWindowGroup, "Y", settings.window.y);
  SetInteger(keys, kWindowGroup, "Width", settings.window.width);
  SetInteger(keys, kWindowGroup, "Height", settings.window.height);
  g_key_file_set_comment(keys, nullptr, nullptr, kHeaderComment, nullptr);
  gsize length = 0;
  // The returned buffer belongs to the caller, so it is copied into the string and freed.
  gchar* data = g_key_file_to_data(keys, &length, nullptr);
  std::string text(data, length);
  g_free(data);
  return text;
}

bool WriteSettingsFile(const std::string& path, const RememberedSettings& settings,
                       std::string* problem) {
  const std::string text = SettingsFileText(settings);
  gchar* folder = g_path_get_dirname(path.c_str());
  // A folder that already exists counts as success. Folders made here are open to their owner
  // alone, and a path without a folder part gives ".".
  const int made = g_mkdir_with_parents(folder, 0700);
  // Saved at once, because later calls may change errno before the message is built.
  const int madeError = errno;
  g_free(folder);
  GError* rawError = nullptr;
  // g_file_set_contents writes a temporary file beside the target and renames it over.
  if (made != 0 || g_file_set_contents(path.c_str(), text.data(),
                                       static_cast<gssize>(text.size()), &rawError) == FALSE) {
    // If the folder could not be made, the write is never tried and this stays null, so the reason
    // comes from the saved errno; otherwise GLib's own message is used.
    const std::unique_ptr<GError, ErrorDeleter> error(rawError);
    if (problem != nullptr) {
      *problem = error != nullptr ? error->message : g_strerror(madeError);
    }
    return false;
  }
  return true;
}

}  // namespace quorb
