// Native dialogs for the GTK backend. Every dialog runs modal (gtk_dialog_run's own loop), so
// while one is open the program's windows take no input and a second dialog cannot start.
#include "platform/gtk/gtk_dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/window.h"

namespace quorb::platform::gtk {
namespace {

struct GFreeDeleter {
  void operator()(void* memory) const { g_free(memory); }
};
using GString_ = std::unique_ptr<char, GFreeDeleter>;

std::string Take(char* text) {
  const GString_ owned(text);
  return owned ? std::string(owned.get()) : std::string();
}

// GTK shows only UTF-8; the program's texts are ASCII, but a damaged one must not upset it.
std::string ValidText(const std::string& text) {
  return Take(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char OtherCase(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

// Without a parent of its own a dialog still belongs over the window the user is working in.
GtkWindow* DialogParent(GtkWindow* parent) {
  if (parent != nullptr) return parent;
  GtkWindow* active = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    if (gtk_window_is_active(window) && gtk_widget_get_visible(GTK_WIDGET(window))) {
      active = window;
      break;
    }
  }
  g_list_free(toplevels);
  return active;
}

GdkMonitor* MonitorOf(GtkWindow* window, GtkWindow* parent) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  GdkMonitor* monitor = nullptr;
  if (parent != nullptr && gtk_widget_get_window(GTK_WIDGET(parent)) != nullptr) {
    monitor = gdk_display_get_monitor_at_window(display, gtk_widget_get_window(GTK_WIDGET(parent)));
  }
  if (monitor == nullptr) monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) {
    monitor = gdk_display_get_monitor(display, 0);
  }
  return monitor;
}

// The file chooser sizes itself from the font, and on a small screen (1024 x 768) it came out
// larger than the screen, its answer buttons below the bottom edge. A dialog may grow to most
// of the work area of the screen it opens on, leaving room for the frame the desktop adds.
void FitOnScreen(GtkWindow* window, GtkWindow* parent) {
  GdkMonitor* monitor = MonitorOf(window, parent);
  if (monitor == nullptr) return;
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  GdkGeometry geometry{};
  geometry.max_width = std::max(1, area.width * 9 / 10);
  geometry.max_height = std::max(1, area.height * 9 / 10);
  gtk_window_set_geometry_hints(window, nullptr, &geometry, GDK_HINT_MAX_SIZE);
}

void MakeModal(GtkWidget* dialog, GtkWindow* parent) {
  GtkWindow* window = GTK_WINDOW(dialog);
  gtk_window_set_modal(window, TRUE);
  FitOnScreen(window, parent);
  if (parent != nullptr) {
    gtk_window_set_transient_for(window, parent);
    gtk_window_set_destroy_with_parent(window, TRUE);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER_ON_PARENT);
  } else {
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  }
}

// ---- Message boxes ----

struct ButtonChoice {
  const char* label;
  int id;
};

std::vector<ButtonChoice> MessageBoxButtons(UINT type) {
  switch (type & 0xFu) {
    case MB_OKCANCEL:
      return {{"_OK", IDOK}, {"_Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      return {{"_Abort", IDABORT}, {"_Retry", IDRETRY}, {"_Ignore", IDIGNORE}};
    case MB_YESNOCANCEL:
      return {{"_Yes", IDYES}, {"_No", IDNO}, {"_Cancel", IDCANCEL}};
    case MB_YESNO:
      return {{"_Yes", IDYES}, {"_No", IDNO}};
    case MB_RETRYCANCEL:
      return {{"_Retry", IDRETRY}, {"_Cancel", IDCANCEL}};
    default:
      return {{"_OK", IDOK}};
  }
}

GtkMessageType MessageBoxIcon(UINT type) {
  switch (type & 0xF0u) {
    case MB_ICONERROR:
      return GTK_MESSAGE_ERROR;
    case MB_ICONQUESTION:
      return GTK_MESSAGE_QUESTION;
    case MB_ICONWARNING:
      return GTK_MESSAGE_WARNING;
    case MB_ICONINFORMATION:
      return GTK_MESSAGE_INFO;
    default:
      return GTK_MESSAGE_OTHER;
  }
}

DialogResult RunMessageBox(const DialogRequest& request, GtkWindow* parent) {
  const std::string text = ValidText(request.text);
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, MessageBoxIcon(request.type),
                                             GTK_BUTTONS_NONE, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), ValidText(request.caption).c_str());
  MakeModal(dialog, parent);

  const std::vector<ButtonChoice> buttons = MessageBoxButtons(request.type);
  for (const ButtonChoice& button : buttons) {
    gtk_dialog_add_button(GTK_DIALOG(dialog), button.label, button.id);
  }
  // MB_DEFBUTTON1..3 in bits 8..11.
  const std::size_t defaultIndex =
      std::min<std::size_t>((request.type >> 8) & 0xFu, buttons.size() - 1);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), buttons[defaultIndex].id);

  // A box that has no cancel-like answer cannot be closed without a choice.
  const bool closable = (request.type & 0xFu) != MB_ABORTRETRYIGNORE;
  gtk_window_set_deletable(GTK_WINDOW(dialog), closable ? TRUE : FALSE);

  DialogResult result;
  result.accepted = true;
  for (;;) {
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    const bool chosen = std::any_of(buttons.begin(), buttons.end(),
                                    [response](const ButtonChoice& b) { return b.id == response; });
    if (chosen) {
      result.button = response;
      break;
    }
    if (closable || response == GTK_RESPONSE_NONE) {
      // NONE: the box was destroyed under us (its parent went away).
      result.button = ClosedMessageBoxButton(request.type);
      break;
    }
  }
  if (GTK_IS_WIDGET(dialog)) gtk_widget_destroy(dialog);
  return result;
}

// ---- File choosers ----

std::vector<std::string> SplitPatterns(const std::string& patterns) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= patterns.size()) {
    std::size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string part = patterns.substr(start, end - start);
    const std::size_t first = part.find_first_not_of(" \t");
    const std::size_t last = part.find_last_not_of(" \t");
    // "*.qbf;" ends in an empty entry, which names nothing.
    if (first != std::string::npos) parts.push_back(part.substr(first, last - first + 1));
    start = end + 1;
  }
  return parts;
}

void AddFilters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters,
                int filterIndex) {
  for (std::size_t i = 0; i < filters.size(); ++i) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, ValidText(filters[i].name).c_str());
    const std::vector<std::string> patterns = SplitPatterns(filters[i].patterns);
    for (const std::string& pattern : patterns) {
      gtk_file_filter_add_pattern(filter, CaseInsensitivePattern(pattern).c_str());
    }
    if (patterns.empty()) gtk_file_filter_add_pattern(filter, "*");
    gtk_file_chooser_add_filter(chooser, filter);
    if (static_cast<int>(i) == filterIndex) gtk_file_chooser_set_filter(chooser, filter);
  }
}

bool IsFolder(const std::string& path) {
  return !path.empty() && g_file_test(path.c_str(), G_FILE_TEST_IS_DIR);
}

bool IsFile(const std::string& path) {
  return !path.empty() && g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR);
}

std::string Absolute(const std::string& path) {
  if (g_path_is_absolute(path.c_str())) return path;
  const std::string here = Take(g_get_current_dir());
  return Take(g_build_filename(here.c_str(), path.c_str(), nullptr));
}

// The name last chosen comes back in the dialog: its folder opened, the name filled in (save)
// or selected (open). Without one, the request's start folder.
void SetStartPath(GtkFileChooser* chooser, const DialogRequest& request, bool save) {
  std::string folder = request.initialDirectory.empty() ? std::string()
                                                        : Absolute(request.initialDirectory);
  std::string name;
  std::string whole;
  if (!request.initialPath.empty()) {
    whole = Absolute(request.initialPath);
    if (whole.back() == '/') {
      if (IsFolder(whole)) folder = whole;
      whole.clear();
    } else {
      const std::string pathFolder = Take(g_path_get_dirname(whole.c_str()));
      if (IsFolder(pathFolder)) folder = pathFolder;
      name = Take(g_path_get_basename(whole.c_str()));
    }
  }
  if (IsFolder(folder)) gtk_file_chooser_set_current_folder(chooser, folder.c_str());
  if (name.empty()) return;
  if (save) {
    char* utf8 = g_filename_to_utf8(name.c_str(), -1, nullptr, nullptr, nullptr);
    const std::string shown = utf8 != nullptr ? Take(utf8) : Take(g_filename_display_name(name.c_str()));
    gtk_file_chooser_set_current_name(chooser, shown.c_str());
  } else if (IsFile(whole)) {
    gtk_file_chooser_select_filename(chooser, whole.c_str());
  }
}

void TellInChooser(GtkWidget* chooser, const std::string& path, const char* problem) {
  const std::string shown = Take(g_filename_display_name(path.c_str()));
  GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(chooser), GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                          GTK_BUTTONS_OK, "%s", shown.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(box), "%s", problem);
  gtk_window_set_title(GTK_WINDOW(box), gtk_window_get_title(GTK_WINDOW(chooser)));
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
}

// The OFN_ conditions the chooser does not check itself; a failed one is told and the chooser
// stays open for another choice.
bool MeetsFlags(GtkWidget* chooser, const std::string& path, DWORD flags) {
  if ((flags & OFN_FILEMUSTEXIST) != 0 && !IsFile(path)) {
    TellInChooser(chooser, path, "The file was not found. Check the name and try again.");
    return false;
  }
  if ((flags & OFN_PATHMUSTEXIST) != 0 && !IsFolder(Take(g_path_get_dirname(path.c_str())))) {
    TellInChooser(chooser, path, "The folder does not exist. Check the path and try again.");
    return false;
  }
  return true;
}

// The question before a save replaces a file, modal over the chooser; a no leaves the chooser
// open for another name. Cancel is the default, so that Return replaces nothing.
bool MayReplace(GtkWidget* chooser, const DialogRequest& request, const std::string& path) {
  const std::string saved = SavedFilePath(request, path);
  if (!AsksToReplace(request, saved)) return true;
  // In the file system's encoding the name may not be UTF-8; the question shows it readable.
  const std::string question =
      ReplaceFileQuestion(Take(g_filename_display_basename(saved.c_str())));
  const std::string folder =
      Take(g_filename_display_name(Take(g_path_get_dirname(saved.c_str())).c_str()));
  GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(chooser), GTK_DIALOG_MODAL,
                                          GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, "%s",
                                          question.c_str());
  gtk_message_dialog_format_secondary_text(
      GTK_MESSAGE_DIALOG(box),
      "The file is in the folder %s. Replacing it writes over what it holds.", folder.c_str());
  gtk_window_set_title(GTK_WINDOW(box), kReplaceFileCaption);
  gtk_dialog_add_button(GTK_DIALOG(box), "_Cancel", GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(box), "_Replace", GTK_RESPONSE_ACCEPT);
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_CANCEL);
  const bool replace = gtk_dialog_run(GTK_DIALOG(box)) == GTK_RESPONSE_ACCEPT;
  if (GTK_IS_WIDGET(box)) gtk_widget_destroy(box);
  return replace;
}

DialogResult RunFileChooser(const DialogRequest& request, GtkWindow* parent) {
  const bool save = request.kind == DialogKind::kSaveFile;
  std::string title = ValidText(request.title);
  if (title.empty()) title = save ? "Save As" : "Open";
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      title.c_str(), nullptr, save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
      "_Cancel", GTK_RESPONSE_CANCEL, save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  MakeModal(dialog, parent);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  gtk_file_chooser_set_select_multiple(chooser, FALSE);
  // The toolkit's own question would ask about the name typed, but the file a save writes may
  // have an extension added (DialogRequest::savedPath): MayReplace asks about that one.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  AddFilters(chooser, request.filters, request.filterIndex);
  SetStartPath(chooser, request, save);

  DialogResult result;
  while (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    // In the file system's encoding, as the program opens it.
    const std::string path = Take(gtk_file_chooser_get_filename(chooser));
    if (path.empty()) break;
    if (!MeetsFlags(dialog, path, request.flags)) continue;
    if (!MayReplace(dialog, request, path)) continue;
    result.accepted = true;
    result.path = path;
    break;
  }
  if (GTK_IS_WIDGET(dialog)) gtk_widget_destroy(dialog);
  return result;
}

// ---- Colour chooser ----

GdkRGBA ToRgba(COLORREF color) {
  GdkRGBA rgba;
  rgba.red = static_cast<double>(color & 0xFFu) / 255.0;
  rgba.green = static_cast<double>((color >> 8) & 0xFFu) / 255.0;
  rgba.blue = static_cast<double>((color >> 16) & 0xFFu) / 255.0;
  rgba.alpha = 1.0;
  return rgba;
}

COLORREF Channel(double value, int shift) {
  const long byte = std::lround(std::clamp(value, 0.0, 1.0) * 255.0);
  return static_cast<COLORREF>(byte) << shift;
}

COLORREF ToColorRef(const GdkRGBA& rgba) {
  return Channel(rgba.red, 0) | Channel(rgba.green, 8) | Channel(rgba.blue, 16);
}

DialogResult RunColorChooser(const DialogRequest& request, GtkWindow* parent) {
  GtkWidget* dialog = gtk_color_chooser_dialog_new("Color", nullptr);
  MakeModal(dialog, parent);
  GtkColorChooser* chooser = GTK_COLOR_CHOOSER(dialog);
  gtk_color_chooser_set_use_alpha(chooser, FALSE);
  const GdkRGBA start = ToRgba(request.initialColor);
  gtk_color_chooser_set_rgba(chooser, &start);

  DialogResult result;
  // The custom colours go back as they came: GTK keeps its own row of custom colours, and a
  // palette given to it would replace its standard colours.
  std::copy_n(request.customColors, 16, result.customColors);
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) {
    GdkRGBA chosen;
    gtk_color_chooser_get_rgba(chooser, &chosen);
    result.accepted = true;
    result.color = ToColorRef(chosen);
  }
  if (GTK_IS_WIDGET(dialog)) gtk_widget_destroy(dialog);
  return result;
}

// ---- Text entry ----

DialogResult RunTextEntry(const DialogRequest& request, GtkWindow* parent) {
  GtkWidget* dialog = gtk_dialog_new_with_buttons(ValidText(request.title).c_str(), nullptr,
                                                  GTK_DIALOG_MODAL, "_Cancel", GTK_RESPONSE_CANCEL,
                                                  "_OK", GTK_RESPONSE_OK, nullptr);
  MakeModal(dialog, parent);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_container_set_border_width(GTK_CONTAINER(content), 8);
  gtk_box_set_spacing(GTK_BOX(content), 6);
  GtkWidget* prompt = gtk_label_new(ValidText(request.text).c_str());
  gtk_label_set_xalign(GTK_LABEL(prompt), 0.0f);
  gtk_box_pack_start(GTK_BOX(content), prompt, FALSE, FALSE, 0);
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(entry), ValidText(request.initialText).c_str());
  // Enter answers OK, as in the program's other dialogs.
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  gtk_entry_set_width_chars(GTK_ENTRY(entry), 40);
  gtk_box_pack_start(GTK_BOX(content), entry, FALSE, FALSE, 0);
  gtk_widget_show_all(content);

  DialogResult result;
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) {
    result.accepted = true;
    result.text = gtk_entry_get_text(GTK_ENTRY(entry));
  }
  if (GTK_IS_WIDGET(dialog)) gtk_widget_destroy(dialog);
  return result;
}

}  // namespace

DialogResult RunNativeDialog(const DialogRequest& request, GtkWindow* parent) {
  GtkWindow* owner = DialogParent(parent);
  switch (request.kind) {
    case DialogKind::kMessageBox:
      return RunMessageBox(request, owner);
    case DialogKind::kOpenFile:
    case DialogKind::kSaveFile:
      return RunFileChooser(request, owner);
    case DialogKind::kChooseColor:
      return RunColorChooser(request, owner);
    case DialogKind::kTextEntry:
      return RunTextEntry(request, owner);
  }
  return DialogResult{};
}

std::string CaseInsensitivePattern(std::string_view pattern) {
  // "*.*" means every name on the program's home platform, even one without a dot.
  if (pattern == "*.*") return "*";
  std::string out;
  out.reserve(pattern.size() * 4);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\' && i + 1 < pattern.size()) {
      out += c;
      out += pattern[++i];
    } else if (c == '[') {
      const std::size_t close = pattern.find(']', i + 2);
      if (close == std::string_view::npos) {
        out.append(pattern.substr(i));
        break;
      }
      // [a-c] -> [a-cA-C]; a negation keeps its place in front.
      std::size_t bodyStart = i + 1;
      if (pattern[bodyStart] == '!' || pattern[bodyStart] == '^') ++bodyStart;
      const std::string_view body = pattern.substr(bodyStart, close - bodyStart);
      out.append(pattern.substr(i, bodyStart - i));
      out.append(body);
      for (const char b : body) out += OtherCase(b);
      out += ']';
      i = close;
    } else if (IsAsciiLetter(c)) {
      out += '[';
      out += c;
      out += OtherCase(c);
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

bool IsOpenableAddress(std::string_view address) {
  constexpr std::size_t kMaxAddress = 2048;
  if (address.empty() || address.size() > kMaxAddress) return false;
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    // Blanks, controls and raw non-ASCII bytes have no place in an address as written.
    if (byte <= 0x20 || byte >= 0x7F) return false;
  }
  const std::string text(address);
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) return false;
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  const bool web = scheme != nullptr &&
                   (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0);
  const bool ok = web && host != nullptr && host[0] != '\0';
  g_uri_unref(uri);
  return ok;
}

namespace {

// The user's own browser commands in BROWSER, separated by ':', as terminal programs take
// them: "%s" in a command stands for the address, which otherwise comes last. Each command is
// split as its user wrote it, and the address is always one argument of its own: no shell
// sees it.
bool OpenWithUsersBrowser(const std::string& address) {
  const char* value = std::getenv("BROWSER");
  if (value == nullptr || value[0] == '\0') return false;
  gchar** commands = g_strsplit(value, ":", -1);
  bool launched = false;
  for (gchar** command = commands; *command != nullptr && !launched; ++command) {
    gint count = 0;
    gchar** words = nullptr;
    if (g_shell_parse_argv(*command, &count, &words, nullptr) == FALSE) continue;
    std::vector<std::string> arguments;
    bool placed = false;
    for (gint i = 0; i < count; ++i) {
      std::string word = words[i];
      for (std::size_t at = word.find("%s"); at != std::string::npos;
           at = word.find("%s", at + address.size())) {
        word.replace(at, 2, address);
        placed = true;
      }
      arguments.push_back(std::move(word));
    }
    g_strfreev(words);
    if (!placed) arguments.push_back(address);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Without G_SPAWN_DO_NOT_REAP_CHILD the library reaps the browser itself.
    launched = g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                             nullptr, nullptr) != FALSE;
  }
  g_strfreev(commands);
  return launched;
}

}  // namespace

bool OpenAddressWithDesktop(std::string_view address) {
  if (!IsOpenableAddress(address)) return false;
  const std::string text(address);
  GdkDisplay* display = gdk_display_get_default();
  GAppLaunchContext* context =
      display != nullptr ? G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display)) : nullptr;
  GError* error = nullptr;
  // The address goes to the handler as one argument; no shell sees it.
  const gboolean launched = g_app_info_launch_default_for_uri(text.c_str(), context, &error);
  if (error != nullptr) g_error_free(error);
  if (context != nullptr) g_object_unref(context);
  // A bare system may have no desktop handler at all; then the browser the user names serves.
  return launched != FALSE || OpenWithUsersBrowser(text);
}

void SetDesktopClipboardText(std::string_view text) {
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  const std::string shown = ValidText(std::string(text));
  gtk_clipboard_set_text(clipboard, shown.data(), static_cast<gint>(shown.size()));
}

std::string DesktopClipboardText() {
  // Waits in the toolkit's loop for the clipboard's owner, which may be another program; the
  // windows' event handlers only queue meanwhile.
  return Take(gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD)));
}

int ClosedMessageBoxButton(UINT type) {
  switch (type & 0xFu) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return IDOK;
  }
}

}  // namespace quorb::platform::gtk
