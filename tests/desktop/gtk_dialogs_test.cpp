// The GTK backend's native dialogs on a real (virtual) display: each dialog is found once it is
// shown, checked and answered the way a person would, and its answer is what the program gets.
// Runs under tests/desktop/xvfb-session; without a display every test is skipped.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "platform/dialogs.h"
#include "platform/gtk/gtk_dialogs.h"
#include "platform/window.h"

namespace quorb::platform::gtk {
namespace {

namespace fs = std::filesystem;

// Set once in main, after gtk_init_check has told whether a display could be opened. The
// GtkDialogs fixture reads it, so the tests built on plain gtest classes further down run either
// way.
bool g_haveDisplay = false;
// Made and filled by main before the tests start, and removed after they end. The recording
// browsers, their records and the desktop settings of the run all lie under it.
fs::path g_home;  // the XDG folders of this run, set up in main

// The limit for a whole dialog run, from just before it is opened, and for waiting on a browser's
// record. It bounds a failure; a test that goes well ends as soon as its answer is in.
constexpr auto kPatience = std::chrono::seconds(15);

// Looks through the toplevel windows of this process, since RunNativeDialog gives no handle to the
// dialog it opens. A dialog counts once it is mapped; with several mapped the last in the list
// wins, and null means none is up yet.
GtkDialog* ShownDialog() {
  GtkDialog* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    if (GTK_IS_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data))) {
      found = GTK_DIALOG(item->data);
    }
  }
  // The list belongs to the caller but the windows in it do not, so the links alone are freed and
  // `found` stays valid.
  g_list_free(toplevels);
  return found;
}

// Calls `act` with the dialog once it is on the screen, and again on each later poll until it
// returns true (it answers the dialog, or waits for something inside it first). A dialog that
// does not come, or an act that never finishes, fails the test and the dialog is cancelled.
class Driver {
 public:
  using Act = std::function<bool(GtkDialog*)>;

  // RunNativeDialog blocks until the dialog is answered, so the answer has to come from a timer
  // that its waiting main loop dispatches. The act and the deadline are set before the timer is
  // added, because Poll reads both.
  DialogResult run(const DialogRequest& request, GtkWindow* parent, Act act) {
    act_ = std::move(act);
    deadline_ = std::chrono::steady_clock::now() + kPatience;
    // Polls every 20 ms. The source holds a bare pointer to this Driver, so it must be removed
    // before run returns and the Driver goes out of scope.
    const guint source = g_timeout_add(20, &Driver::Poll, this);
    DialogResult result = RunNativeDialog(request, parent);
    g_source_remove(source);
    // Catches a dialog that returned by itself before the act answered it. After a timeout done_
    // is true as well, so that failure is reported once, by Poll.
    EXPECT_TRUE(done_) << "the dialog was not answered by the test";
    return result;
  }

 private:
  // The timer callback, static because GLib calls it as a C function with the Driver as its data.
  // It returns G_SOURCE_CONTINUE on each path, so that the source id is still valid when run
  // removes it.
  static gboolean Poll(gpointer self) {
    auto* driver = static_cast<Driver*>(self);
    GtkDialog* dialog = ShownDialog();
    if (std::chrono::steady_clock::now() > driver->deadline_) {
      // Whatever is still open (the dialog, or one it opened over itself) goes, so that the
      // run returns and the test fails instead of hanging.
      if (!driver->timedOut_) {
        // Tells the three ways to time out apart: no dialog at all, one still open although the
        // act had finished, and one whose act kept returning false. It has to read done_ before
        // the lines below set it.
        ADD_FAILURE() << (dialog == nullptr ? "no dialog was shown"
                          : driver->done_   ? "the dialog stayed open after its answer"
                                            : "the dialog never got ready");
      }
      driver->timedOut_ = true;
      driver->done_ = true;
      // Sent again on each poll past the deadline. When one dialog lies over another, cancelling
      // the first uncovers the second, which a later poll then cancels.
      if (dialog != nullptr) gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
      return G_SOURCE_CONTINUE;
    }
    // The done_ test comes first, so an act that has answered is not called again while its dialog
    // is still closing. Without it a second click could reach a dialog that is on its way out.
    if (!driver->done_ && dialog != nullptr && driver->act_(dialog)) driver->done_ = true;
    return G_SOURCE_CONTINUE;
  }

  Act act_;
  std::chrono::steady_clock::time_point deadline_;
  // Not reset by run, so a Driver serves one dialog. The test that loops over several cases makes
  // a new one in each turn.
  bool done_ = false;
  bool timedOut_ = false;
};

// The dialog's answer buttons (those with a response), in the order they are shown.
void CollectAnswerButtons(GtkWidget* widget, GtkDialog* dialog, std::vector<GtkButton*>& out) {
  // A button with a response is taken and not searched further. Other buttons, such as those a
  // file chooser has for its own use, report GTK_RESPONSE_NONE and are passed over.
  if (GTK_IS_BUTTON(widget) &&
      gtk_dialog_get_response_for_widget(dialog, widget) != GTK_RESPONSE_NONE) {
    out.push_back(GTK_BUTTON(widget));
    return;
  }
  if (!GTK_IS_CONTAINER(widget)) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* item = children; item != nullptr; item = item->next) {
    CollectAnswerButtons(GTK_WIDGET(item->data), dialog, out);
  }
  g_list_free(children);
}

// Searches from the dialog itself, so the buttons are found at whatever depth the toolkit has
// placed them.
std::vector<GtkButton*> AnswerButtons(GtkDialog* dialog) {
  std::vector<GtkButton*> buttons;
  CollectAnswerButtons(GTK_WIDGET(dialog), dialog, buttons);
  return buttons;
}

// The answer button whose label reads `label` (mnemonic underscore included), clicked.
bool ClickButton(GtkDialog* dialog, const char* label) {
  // Stops at the first match and returns at once, because the click may already have closed the
  // dialog and its buttons. False means no such button, which an act can return directly to be
  // polled again.
  for (GtkButton* button : AnswerButtons(dialog)) {
    if (g_strcmp0(gtk_button_get_label(button), label) == 0) {
      gtk_button_clicked(button);
      return true;
    }
  }
  return false;
}

std::vector<std::string> ButtonLabels(GtkDialog* dialog) {
  std::vector<std::string> labels;
  for (GtkButton* button : AnswerButtons(dialog)) {
    const char* label = gtk_button_get_label(button);
    // A button without a label text gives an empty entry instead of being left out, so the list
    // keeps its length and order for the comparison.
    labels.emplace_back(label != nullptr ? label : "");
  }
  return labels;
}

// Reads a string property through g_object_get, which hands out a copy that has to be freed here.
// An unset property reads as an empty string.
std::string StringProperty(gpointer object, const char* name) {
  gchar* value = nullptr;
  g_object_get(object, name, &value, nullptr);
  std::string text = value != nullptr ? value : "";
  g_free(value);
  return text;
}

// Gives each dialog test a real parent window on the display, and skips the test when there is
// none.
class GtkDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp at this point, so parent_ stays null. TearDown still runs
    // after a skip, which is why it tests the pointer.
    if (!g_haveDisplay) GTEST_SKIP() << "no display";
    parent_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(parent_, "Quorb Cube");
    gtk_window_set_default_size(parent_, 200, 200);
    gtk_widget_show(GTK_WIDGET(parent_));
  }
  void TearDown() override {
    if (parent_ != nullptr) gtk_widget_destroy(GTK_WIDGET(parent_));
  }

  // A native dialog must block its owner and stay above it. GTK expresses that as two separate
  // settings, the modal flag and the transient parent, so both are checked.
  void expectModalToParent(GtkDialog* dialog) {
    EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(dialog)));
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(dialog)), parent_);
  }

  GtkWindow* parent_ = nullptr;
};

// ---- Message boxes ----

struct MessageBoxCase {
  // Also used as the name of the gtest instance, so it may hold only letters, digits and
  // underscores and must differ from case to case.
  const char* name;
  UINT type;
  // Mnemonic underscores included and in the order shown, since the test compares the whole list.
  std::vector<std::string> labels;
  // GTK_MESSAGE_OTHER is what a type without an MB_ICON flag is expected to give.
  GtkMessageType icon;
  const char* click;  // null: close the box instead
  int expected;
  friend std::ostream& operator<<(std::ostream& out, const MessageBoxCase& c) {
    return out << c.name;
  }
};

class MessageBoxes : public GtkDialogs, public ::testing::WithParamInterface<MessageBoxCase> {};

// The checks inside the act use EXPECT and not ASSERT: the lambda returns bool, which ASSERT does
// not allow, and the box must be answered even when a check has failed.
TEST_P(MessageBoxes, ShowTheButtonsAndIconOfTheTypeAndAnswerTheChoice) {
  const MessageBoxCase& c = GetParam();
  DialogRequest request;
  request.kind = DialogKind::kMessageBox;
  request.caption = "Error";
  request.text = "Invalid Cube configuration";
  request.type = c.type;
  Driver driver;
  const DialogResult result = driver.run(request, parent_, [&](GtkDialog* dialog) {
    expectModalToParent(dialog);
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Error");
    EXPECT_EQ(StringProperty(dialog, "text"), "Invalid Cube configuration");
    GtkMessageType icon = GTK_MESSAGE_OTHER;
    g_object_get(dialog, "message-type", &icon, nullptr);
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(ButtonLabels(dialog), c.labels);
    // Closing goes through gtk_window_close, as the window's close button would, so no answer
    // button is involved and the box has to supply the result itself.
    if (c.click == nullptr) {
      gtk_window_close(GTK_WINDOW(dialog));
    } else {
      EXPECT_TRUE(ClickButton(dialog, c.click));
    }
    return true;
  });
  EXPECT_TRUE(result.accepted);
  EXPECT_EQ(result.button, c.expected);
}

// The Closed cases fix what closing means for each set of buttons: OK for a box with OK alone,
// Cancel where there is a Cancel, and No for a Yes/No box. The others pair a clicked button with
// its ID and an MB_ICON flag with its GTK icon.
INSTANTIATE_TEST_SUITE_P(
    Types, MessageBoxes,
    ::testing::Values(
        MessageBoxCase{"OkClicked", MB_OK | MB_ICONERROR, {"_OK"}, GTK_MESSAGE_ERROR, "_OK", IDOK},
        MessageBoxCase{"OkClosed", MB_OK, {"_OK"}, GTK_MESSAGE_OTHER, nullptr, IDOK},
        MessageBoxCase{"OkCancelCancelled", MB_OKCANCEL | MB_ICONWARNING, {"_OK", "_Cancel"},
                       GTK_MESSAGE_WARNING, "_Cancel", IDCANCEL},
        MessageBoxCase{"OkCancelClosed", MB_OKCANCEL, {"_OK", "_Cancel"}, GTK_MESSAGE_OTHER,
                       nullptr, IDCANCEL},
        MessageBoxCase{"YesNoYes", MB_YESNO | MB_ICONQUESTION, {"_Yes", "_No"},
                       GTK_MESSAGE_QUESTION, "_Yes", IDYES},
        MessageBoxCase{"YesNoClosed", MB_YESNO, {"_Yes", "_No"}, GTK_MESSAGE_OTHER, nullptr, IDNO},
        MessageBoxCase{"YesNoCancelNo", MB_YESNOCANCEL | MB_ICONINFORMATION,
                       {"_Yes", "_No", "_Cancel"}, GTK_MESSAGE_INFO, "_No", IDNO},
        MessageBoxCase{"YesNoCancelClosed", MB_YESNOCANCEL, {"_Yes", "_No", "_Cancel"},
                       GTK_MESSAGE_OTHER, nullptr, IDCANCEL}),
    [](const ::testing::TestParamInfo<MessageBoxCase>& param) { return param.param.name; });

TEST_F(GtkDialogs, AMessageBoxWithAnUnreadableTextStillShowsIt) {
  DialogRequest request;
  request.kind = DialogKind::kMessageBox;
  request.caption = "Error";
  // The byte 0xff occurs in no valid UTF-8 text, and GTK needs valid UTF-8 in its labels. The text
  // must therefore be converted before it is shown, and still start with the readable part.
  request.text = "bad \xff byte";
  Driver driver;
  const DialogResult result = driver.run(request, parent_, [&](GtkDialog* dialog) {
    const std::string text = StringProperty(dialog, "text");
    EXPECT_TRUE(g_utf8_validate(text.c_str(), -1, nullptr));
    // rfind with position 0 can match at the start alone, so this is a "starts with" check. What
    // stands in for the bad byte is left open.
    EXPECT_EQ(text.rfind("bad ", 0), 0u) << text;
    return ClickButton(dialog, "_OK");
  });
  EXPECT_EQ(result.button, IDOK);
}

// ---- File choosers ----

class TempFolder {
 public:
  TempFolder() {
    // A writable array and not a pointer to a literal, because mkdtemp puts the chosen name in
    // place of the X letters.
    char name[] = "/tmp/quorb-dialogs-XXXXXX";
    path_ = mkdtemp(name);
  }
  ~TempFolder() {
    // The error_code overload keeps remove_all from throwing, which in a destructor would end the
    // whole test program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  fs::path file(const std::string& name, const std::string& bytes = "x") const {
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before its path is handed out.
    std::ofstream(path_ / name, std::ios::binary) << bytes;
    return path_ / name;
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The request the file dialog tests share, shaped like one from the Windows file dialogs: OFN
// flags, filter patterns separated by ';' and the index of the filter to start with.
DialogRequest CubeFileRequest(DialogKind kind, const char* title, const std::string& initialPath) {
  DialogRequest request;
  request.kind = kind;
  request.title = title;
  // The second pattern ends in ';' on purpose of the test below: the empty piece after it must not
  // become a filter of its own that takes notes.txt.
  request.filters = {{"Other", "*.txt"}, {"CubeFile", "*.qbf;"}};
  // Counts from zero, so 1 picks "CubeFile", the second entry. The open test checks that name.
  request.filterIndex = 1;
  request.initialPath = initialPath;
  request.flags = OFN_PATHMUSTEXIST | (kind == DialogKind::kOpenFile ? OFN_FILEMUSTEXIST : 0);
  return request;
}

bool FilterTakes(GtkFileFilter* filter, const char* name) {
  GtkFileFilterInfo info{};
  // Tells GTK which fields of the struct are filled. Pattern rules look at the display name, so no
  // real file is needed.
  info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
  info.display_name = name;
  return gtk_file_filter_filter(filter, &info) != FALSE;
}

// Empty while the chooser has no file selected yet. That equals none of the awaited paths, so the
// acts below keep waiting.
std::string ChosenFile(GtkDialog* dialog) {
  gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
  std::string path = file != nullptr ? file : "";
  g_free(file);
  return path;
}

TEST_F(GtkDialogs, OpenShowsTheCubeFilterThatIgnoresCaseAndReturnsTheChosenFile) {
  TempFolder folder;
  const fs::path upper = folder.file("cube.QBF");
  folder.file("notes.txt");
  Driver driver;
  // Keeps the checks and the selection to the first poll. Later polls wait for that selection to
  // show up instead of making it again while the folder is loading.
  bool selected = false;
  const DialogResult result = driver.run(
      CubeFileRequest(DialogKind::kOpenFile, "Open Map", ""), parent_, [&](GtkDialog* dialog) {
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
        if (!selected) {
          expectModalToParent(dialog);
          EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Open Map");
          EXPECT_EQ(gtk_file_chooser_get_action(chooser), GTK_FILE_CHOOSER_ACTION_OPEN);
          GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser);
          EXPECT_STREQ(gtk_file_filter_get_name(filter), "CubeFile");
          EXPECT_TRUE(FilterTakes(filter, "cube.QBF"));
          EXPECT_TRUE(FilterTakes(filter, "cube.qbf"));
          EXPECT_TRUE(FilterTakes(filter, "My Cube.QbF"));
          EXPECT_FALSE(FilterTakes(filter, "cube.qbf.txt"));
          EXPECT_FALSE(FilterTakes(filter, "notes.txt"));
          GSList* filters = gtk_file_chooser_list_filters(chooser);
          // Both filters of the request must be offered, not just the one chosen at the start. The
          // list is the caller's to free, the filters in it stay the chooser's.
          EXPECT_EQ(g_slist_length(filters), 2u);
          g_slist_free(filters);
          gtk_file_chooser_select_filename(chooser, upper.c_str());
          selected = true;
        }
        // The chooser reads its folder in the background; answer once the pick has landed.
        if (ChosenFile(dialog) != upper.string()) return false;
        return ClickButton(dialog, "_Open");
      });
  EXPECT_TRUE(result.accepted);
  EXPECT_EQ(result.path, upper.string());
}

TEST_F(GtkDialogs, OpenStartsOnTheFileChosenLastTime) {
  TempFolder folder;
  // A second file in the folder, so that the right answer cannot come from the chooser picking the
  // one file there is.
  folder.file("a.qbf");
  const fs::path last = folder.file("b.qbf");
  Driver driver;
  const DialogResult result =
      driver.run(CubeFileRequest(DialogKind::kOpenFile, "Open Map", last.string()), parent_,
                 [&](GtkDialog* dialog) {
                   // Nothing is selected by the test here; it waits until the initial path alone
                   // has selected the file.
                   if (ChosenFile(dialog) != last.string()) return false;
                   return ClickButton(dialog, "_Open");
                 });
  EXPECT_TRUE(result.accepted);
  EXPECT_EQ(result.path, last.string());
}

TEST_F(GtkDialogs, CancellingAFileDialogChoosesNothing) {
  Driver driver;
  const DialogResult result = driver.run(CubeFileRequest(DialogKind::kOpenFile, "Open Map", ""),
                                         parent_, [&](GtkDialog* dialog) {
                                           return ClickButton(dialog, "_Cancel");
                                         });
  EXPECT_FALSE(result.accepted);
  EXPECT_TRUE(result.path.empty());
}

TEST_F(GtkDialogs, SaveStartsWithTheLastNameAndReturnsTheTypedNameWithoutAddingAnExtension) {
  TempFolder folder;
  const fs::path existing = folder.file("cube.qbf");
  Driver driver;
  const DialogResult result = driver.run(
      CubeFileRequest(DialogKind::kSaveFile, "Save Map", existing.string()), parent_,
      [&](GtkDialog* dialog) {
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
        // The chooser opens its folder in the background.
        gchar* current = gtk_file_chooser_get_current_folder(chooser);
        // Null means the folder is not known yet. The checks below wait for it, since a name typed
        // too early could be lost when the folder opens.
        if (current == nullptr) return false;
        EXPECT_STREQ(current, folder.path().c_str());
        g_free(current);
        expectModalToParent(dialog);
        EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Save Map");
        EXPECT_EQ(gtk_file_chooser_get_action(chooser), GTK_FILE_CHOOSER_ACTION_SAVE);
        // The request does not set OFN_OVERWRITEPROMPT, so the toolkit's own question has to be
        // off too.
        EXPECT_FALSE(gtk_file_chooser_get_do_overwrite_confirmation(chooser));
        gchar* name = gtk_file_chooser_get_current_name(chooser);
        EXPECT_STREQ(name, "cube.qbf");
        g_free(name);
        // The capitals and the result check below go together: the name must come back as typed,
        // neither turned into "mine.qbf" nor grown to "mine.QBF.qbf".
        gtk_file_chooser_set_current_name(chooser, "mine.QBF");
        return ClickButton(dialog, "_Save");
      });
  EXPECT_TRUE(result.accepted);
  EXPECT_EQ(result.path, (folder.path() / "mine.QBF").string());
}

// The question a save asks before it replaces a file, while it is shown: a message box over the
// chooser.
GtkDialog* ReplaceQuestion() {
  GtkDialog* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    // The file chooser is not a message dialog, and the title tells the question from other
    // message boxes. It is looked up apart from ShownDialog, which with two dialogs mapped may
    // return either one.
    if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data)) &&
        g_strcmp0(gtk_window_get_title(GTK_WINDOW(item->data)), "Confirm Save As") == 0) {
      found = GTK_DIALOG(item->data);
    }
  }
  g_list_free(toplevels);
  return found;
}

// Stands in for the program's own rule about the file it really writes: "cube" becomes "cube.qbf",
// and "cube.qbf" stays as it is. The comparison minds case, so "cube.QBF" would gain a second
// extension.
std::string WithCubeExtension(std::string_view chosen) {
  std::string path(chosen);
  if (!path.ends_with(".qbf")) path += ".qbf";
  return path;
}

// The chooser asks about the file the save writes (its extension added), only when the program
// sets OFN_OVERWRITEPROMPT; Cancel there goes back to the chooser, Replace takes the name.
TEST_F(GtkDialogs, SaveAsksBeforeReplacingTheFileItWritesOnlyWhenTheProgramSaysSo) {
  struct Case {
    const char* name;
    bool prompt;
    const char* typed;
    bool programAddsExtension;
    bool asks;
  };
  // The folder holds "cube.qbf" and "notes". With the extension added, "cube" leads to an existing
  // file and must ask, while "notes" leads to "notes.qbf", which is not there, and must not ask
  // although "notes" itself is.
  const Case cases[] = {
      {"the name typed exists", true, "cube.qbf", false, true},
      {"the name with the extension exists", true, "cube", true, true},
      {"only the name without it exists", true, "notes", true, false},
      {"no question asked for", false, "cube.qbf", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.file("cube.qbf", "old");
    folder.file("notes", "old");
    DialogRequest request =
        CubeFileRequest(DialogKind::kSaveFile, "Save Cube As", (folder.path() / "x").string());
    if (c.prompt) request.flags |= OFN_OVERWRITEPROMPT;
    if (c.programAddsExtension) request.savedPath = WithCubeExtension;
    int saves = 0;
    int questions = 0;
    GtkDialog* chooser = nullptr;
    Driver driver;
    // A case that asks runs like this: Save (saves 1), question answered with Cancel (questions
    // 1), Save again (saves 2), question answered with Replace (questions 2), done. Each step is a
    // poll of its own, with idle polls in between.
    const DialogResult result = driver.run(request, parent_, [&](GtkDialog* dialog) {
      // The question is looked for first, because while it is up the chooser under it must not be
      // clicked.
      if (GtkDialog* question = ReplaceQuestion(); question != nullptr) {
        ++questions;
        EXPECT_EQ(StringProperty(question, "text"), "cube.qbf already exists. Replace it?");
        EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(question)), GTK_WINDOW(chooser));
        EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(question)));
        EXPECT_EQ(ButtonLabels(question), (std::vector<std::string>{"_Cancel", "_Replace"}));
        // The first time no, then yes.
        const bool replace = questions == 2;
        EXPECT_TRUE(ClickButton(question, replace ? "_Replace" : "_Cancel"));
        return replace;
      }
      // After the first Save, 1 > 0 holds, so the chooser is left alone until the question has
      // been seen. Once that is cancelled, 1 > 1 is false and Save is clicked a second time.
      if (saves > questions) return false;  // the question may still be coming
      gchar* current = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
      if (current == nullptr) return false;
      g_free(current);
      // Remembered for the check that the question belongs to this chooser, since `dialog` may be
      // the question itself by then.
      chooser = dialog;
      // Typed once only. The second Save uses the name still in the chooser, so it also shows that
      // cancelling the question did not lose it.
      if (saves == 0) gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), c.typed);
      EXPECT_TRUE(ClickButton(dialog, "_Save"));
      ++saves;
      // Where no question is expected the act ends with the first Save. If one came all the same,
      // a chooser left waiting would run into the Driver's deadline.
      return !c.asks;
    });
    EXPECT_EQ(questions, c.asks ? 2 : 0);
    EXPECT_TRUE(result.accepted);
    // The path is the name as typed, also where savedPath adds an extension: for "cube" the result
    // is "cube" and not "cube.qbf". The added extension decides about the question, not about the
    // answer.
    EXPECT_EQ(result.path, (folder.path() / c.typed).string());
  }
}

// The dialog's whole frame on the screen: where it is and how large, once the toolkit has put
// it there.
bool OnTheScreen(GtkDialog* dialog, std::string* where) {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(dialog));
  // Before the dialog is realized there is no window to measure. `where` is then left as it was.
  if (window == nullptr) return false;
  GdkRectangle frame{};
  gdk_window_get_frame_extents(window, &frame);
  GdkDisplay* display = gdk_window_get_display(window);
  GdkRectangle screen{};
  gdk_monitor_get_geometry(gdk_display_get_monitor_at_window(display, window), &screen);
  std::ostringstream text;
  text << frame.width << "x" << frame.height << " at " << frame.x << "," << frame.y
       << " on a screen of " << screen.width << "x" << screen.height;
  *where = text.str();
  return frame.x >= screen.x && frame.y >= screen.y &&
         frame.x + frame.width <= screen.x + screen.width &&
         frame.y + frame.height <= screen.y + screen.height;
}

class FileDialogsOnTheScreen : public GtkDialogs,
                               public ::testing::WithParamInterface<DialogKind> {};

TEST_P(FileDialogsOnTheScreen, FitOnTheScreenWithTheirButtons) {
  const DialogKind kind = GetParam();
  const char* cancel = "_Cancel";
  Driver driver;
  std::string where;
  bool fitted = false;
  // Shorter than the Driver's 15 seconds on purpose: a dialog that never fits is cancelled by the
  // act, and the test fails with the measured size and place instead of a general timeout.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  driver.run(CubeFileRequest(kind, kind == DialogKind::kOpenFile ? "Open Map" : "Save Map", ""),
             parent_, [&](GtkDialog* dialog) {
               // Measured anew on each poll, so `fitted` and `where` tell about the last state
               // before the dialog was cancelled.
               fitted = OnTheScreen(dialog, &where);
               // It may take the toolkit a few turns to size and place it.
               if (!fitted && std::chrono::steady_clock::now() < deadline) return false;
               return ClickButton(dialog, cancel);
             });
  EXPECT_TRUE(fitted) << "the dialog is " << where;
}

INSTANTIATE_TEST_SUITE_P(OpenAndSave, FileDialogsOnTheScreen,
                         ::testing::Values(DialogKind::kOpenFile, DialogKind::kSaveFile),
                         [](const ::testing::TestParamInfo<DialogKind>& kindInfo) {
                           return std::string(kindInfo.param == DialogKind::kOpenFile ? "Open"
                                                                                  : "Save");
                         });

// ---- Colour chooser ----

TEST_F(GtkDialogs, TheColorChooserStartsAtTheGivenColourAndReturnsTheChosenOne) {
  DialogRequest request;
  request.kind = DialogKind::kChooseColor;
  // A COLORREF keeps red in the lowest byte and blue in the third, the reverse of the usual way of
  // writing a colour.
  request.initialColor = 0x00336699;  // red 0x99, green 0x66, blue 0x33
  request.flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
  // Sixteen different greys, from 0x00000000 to 0x000F0F0F, so that a lost or swapped entry shows
  // up in the comparison at the end.
  for (int i = 0; i < 16; ++i) request.customColors[i] = 0x00010101u * static_cast<COLORREF>(i);
  Driver driver;
  const DialogResult result = driver.run(request, parent_, [&](GtkDialog* dialog) {
    expectModalToParent(dialog);
    GdkRGBA start;
    gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(dialog), &start);
    EXPECT_NEAR(start.red, 0x99 / 255.0, 1e-6);
    EXPECT_NEAR(start.green, 0x66 / 255.0, 1e-6);
    EXPECT_NEAR(start.blue, 0x33 / 255.0, 1e-6);
    // GTK counts each channel from 0 to 1. Red 10 is 0x0A, green 200 is 0xC8 and blue 1.0 is 0xFF,
    // which packed as a COLORREF gives the 0x00FFC80A expected below.
    const GdkRGBA chosen{10 / 255.0, 200 / 255.0, 1.0, 1.0};
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &chosen);
    gtk_dialog_response(dialog, GTK_RESPONSE_OK);
    return true;
  });
  EXPECT_TRUE(result.accepted);
  EXPECT_EQ(result.color, 0x00FFC80Au);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(result.customColors[i], request.customColors[i]);
}

TEST_F(GtkDialogs, CancellingTheColorChooserKeepsNothing) {
  DialogRequest request;
  request.kind = DialogKind::kChooseColor;
  request.initialColor = 0x000000FF;
  Driver driver;
  const DialogResult result = driver.run(request, parent_, [&](GtkDialog* dialog) {
    const GdkRGBA other{0.0, 1.0, 0.0, 1.0};
    // Changes the colour before cancelling, so that the test covers a choice that is given up and
    // not just an untouched dialog.
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &other);
    gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
    return true;
  });
  EXPECT_FALSE(result.accepted);
}

// ---- Text entry ----

// The first widget under `widget` of the given type, depth first.
GtkWidget* FindWidget(GtkWidget* widget, GType type) {
  // True for derived types too. The widget itself is tested before its children, so the search may
  // also end at its starting point.
  if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GtkWidget* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  // The loop stops at the first hit instead of returning, so that the list of children is freed in
  // either case.
  for (GList* item = children; item != nullptr && found == nullptr; item = item->next) {
    found = FindWidget(GTK_WIDGET(item->data), type);
  }
  g_list_free(children);
  return found;
}

DialogRequest TextEntryRequest() {
  DialogRequest request;
  request.kind = DialogKind::kTextEntry;
  request.title = "Enter Moves";
  request.text = "Moves in notation:";
  request.initialText = "R U";
  return request;
}

TEST_F(GtkDialogs, TheTextEntryShowsItsPromptAndEnterAnswersWithTheLineTyped) {
  Driver driver;
  const DialogResult result = driver.run(TextEntryRequest(), parent_, [&](GtkDialog* dialog) {
    expectModalToParent(dialog);
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Enter Moves");
    GtkWidget* label = FindWidget(gtk_dialog_get_content_area(dialog), GTK_TYPE_LABEL);
    GtkWidget* entry = FindWidget(GTK_WIDGET(dialog), GTK_TYPE_ENTRY);
    EXPECT_NE(label, nullptr);
    if (label != nullptr) {
      EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(label)), "Moves in notation:");
    }
    if (entry == nullptr) {
      // Without an entry there is nothing to type into. The dialog is cancelled here so that the
      // test ends at once instead of waiting for the Driver's deadline.
      ADD_FAILURE() << "no entry line";
      gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
      return true;
    }
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)), "R U");
    // Brackets, quotes and digits must come back untouched: the dialog returns the line as text
    // and does not interpret the moves.
    gtk_entry_set_text(GTK_ENTRY(entry), "(R U R' U')6");
    gtk_widget_activate(entry);  // what Enter does in the line
    return true;
  });
  EXPECT_TRUE(result.accepted);
  EXPECT_EQ(result.text, "(R U R' U')6");
}

TEST_F(GtkDialogs, CancellingTheTextEntryGivesNoText) {
  Driver driver;
  const DialogResult result = driver.run(TextEntryRequest(), parent_, [&](GtkDialog* dialog) {
    EXPECT_TRUE(ClickButton(dialog, "_Cancel"));
    return true;
  });
  EXPECT_FALSE(result.accepted);
  EXPECT_EQ(result.text, "");
}

// Uses the fixture although it opens no dialog, because the clipboard belongs to the display and
// the test has to be skipped without one.
TEST_F(GtkDialogs, TheClipboardGivesBackTheTextPutThere) {
  SetDesktopClipboardText("F2 (M E)3");
  EXPECT_EQ(DesktopClipboardText(), "F2 (M E)3");
  SetDesktopClipboardText("");
  EXPECT_EQ(DesktopClipboardText(), "");
}

// ---- Patterns and addresses (no display needed) ----

struct PatternCase {
  const char* pattern;
  const char* name;
  bool takes;
  friend std::ostream& operator<<(std::ostream& out, const PatternCase& c) {
    return out << c.pattern << " on " << c.name;
  }
};

// Not based on GtkDialogs, so these cases run without a display as well.
class Patterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(Patterns, MatchNamesWhateverTheirCase) {
  const PatternCase& c = GetParam();
  GtkFileFilter* filter = gtk_file_filter_new();
  // A new filter starts with a floating reference. Sinking it makes this test the owner, and the
  // unref at the end then frees the filter.
  g_object_ref_sink(filter);
  gtk_file_filter_add_pattern(filter, CaseInsensitivePattern(c.pattern).c_str());
  EXPECT_EQ(FilterTakes(filter, c.name), c.takes)
      << c.pattern << " as " << CaseInsensitivePattern(c.pattern) << " on " << c.name;
  g_object_unref(filter);
}

// "*.*" must take "README", which has no dot, as it does on Windows. In "cube?.[a-c]x" the range
// has to cover capitals, so "CUBE1.BX" fits while "d" stays outside. "[!q]" must shut out "Q" too,
// or "Quorb" would pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, Patterns,
    ::testing::Values(PatternCase{"*.qbf", "cube.qbf", true}, PatternCase{"*.qbf", "cube.QBF", true},
                      PatternCase{"*.qbf", "CUBE.Qbf", true}, PatternCase{"*.qbf", "cube.qbx", false},
                      PatternCase{"*.qbf", "cube.qbf~", false}, PatternCase{"*.*", "README", true},
                      PatternCase{"cube?.[a-c]x", "CUBE1.BX", true},
                      PatternCase{"cube?.[a-c]x", "cube1.dx", false},
                      PatternCase{"[!q]*", "Quorb", false}, PatternCase{"[!q]*", "cube", true}));

struct AddressCase {
  const char* address;
  bool openable;
  friend std::ostream& operator<<(std::ostream& out, const AddressCase& c) {
    return out << c.address;
  }
};

class Addresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(Addresses, OnlyWebAddressesWithAHostAreHandedOn) {
  EXPECT_EQ(IsOpenableAddress(GetParam().address), GetParam().openable) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Addresses,
    ::testing::Values(AddressCase{"https://quorbcube.example.org/", true},
                      AddressCase{"HTTP://quorbcube.example.org/page?a=1&b=2", true},
                      AddressCase{"http://", false}, AddressCase{"https:///path", false},
                      AddressCase{"file:///etc/passwd", false},
                      AddressCase{"javascript:alert(1)", false},
                      AddressCase{"ftp://example.org/", false},
                      AddressCase{"https://example.org/a b", false},
                      AddressCase{"https://example.org/\nrm", false},
                      AddressCase{"https://example.org/\xc3\xa9", false},
                      AddressCase{"--help", false}, AddressCase{"", false}));

// A browser of the test's own: it writes how many arguments it got and the first one.
fs::path RecordingBrowser() {
  const fs::path script = g_home / "browser";
  const fs::path record = g_home / "opened";
  // The script writes to a ".tmp" name and then renames it, so the record appears complete or not
  // at all; WaitForFile reads as soon as the file exists. Streaming a path puts it in double
  // quotes, which serve as the shell's quotes here.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > " << record << ".tmp && mv "
                        << record << ".tmp " << record << "\n";
  // Makes the script executable. Its stream is already closed by then, which matters because Linux
  // refuses to run a file that is still open for writing.
  fs::permissions(script, fs::perms::owner_all);
  return record;
}

// The browser is a process of its own and may finish after OpenAddressWithDesktop has returned,
// hence the polling. If no record comes in time the result is an empty string, and the caller's
// comparison fails.
std::string WaitForFile(const fs::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!fs::exists(path) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(OpenAddress, HandsTheWholeAddressToTheDefaultBrowserAsOneArgument) {
  const fs::path record = g_home / "opened";
  // Characters a shell would act on stay part of the one argument.
  const char* address = "https://quorbcube.example.org/a;touch$IFS/tmp/x'&b=\"c\"|d";
  // Another test may have left its record here, and WaitForFile would take that for the new one.
  fs::remove(record);
  ASSERT_TRUE(OpenAddressWithDesktop(address));
  EXPECT_EQ(WaitForFile(record), std::string("1\n") + address + "\n");
}

TEST(OpenAddress, RefusesOtherAddressesWithoutStartingAnything) {
  const fs::path record = g_home / "opened";
  fs::remove(record);
  EXPECT_FALSE(OpenAddressWithDesktop("file:///etc/passwd"));
  EXPECT_FALSE(OpenAddressWithDesktop("https://example.org/a b"));
  // A web address that does start the browser proves that none started before it.
  ASSERT_TRUE(OpenAddressWithDesktop("https://example.org/after"));
  EXPECT_EQ(WaitForFile(record), "1\nhttps://example.org/after\n");
}

// Where the desktop has a default browser, it gets the address, whatever BROWSER names.
TEST(OpenAddress, TheDesktopsDefaultBrowserComesBeforeBrowserVariable) {
  if (std::getenv("QUORB_TEST_NO_DEFAULT_BROWSER") != nullptr) {
    GTEST_SKIP() << "this run has no default browser";
  }
  const fs::path record = g_home / "opened";
  const fs::path other = g_home / "other-browser";
  std::ofstream(other) << "#!/bin/sh\ntouch " << (g_home / "other-opened") << "\n";
  fs::permissions(other, fs::perms::owner_all);
  setenv("BROWSER", other.c_str(), 1);
  fs::remove(record);
  fs::remove(g_home / "other-opened");
  const bool opened = OpenAddressWithDesktop("https://example.org/default");
  // Done before the ASSERT, which leaves the test when it fails and would let the variable reach
  // the tests after it.
  unsetenv("BROWSER");
  ASSERT_TRUE(opened);
  EXPECT_EQ(WaitForFile(record), "1\nhttps://example.org/default\n");
  // Checked after the default browser's record has arrived, so that the opening has run its course
  // by then.
  EXPECT_FALSE(fs::exists(g_home / "other-opened"));
}

// With neither a default browser nor BROWSER, nothing opens, and the caller is told so.
TEST(NoDefaultBrowser, NothingTakesTheAddressWithoutBrowserVariable) {
  if (std::getenv("QUORB_TEST_NO_DEFAULT_BROWSER") == nullptr) {
    GTEST_SKIP() << "this run has a default browser";
  }
  unsetenv("BROWSER");
  EXPECT_FALSE(OpenAddressWithDesktop("https://example.org/nowhere"));
}

// BROWSER, as a person sets it where the desktop has no default browser: commands separated by
// ':', the first that starts taking the address, in place of "%s" or as the last argument.
// These run in the gtk_dialogs_browser_fallback test, which takes the default browser away.
struct BrowserVariableCase {
  const char* name;
  std::string value;     // "REC" stands for a browser that records its arguments
  std::string expected;  // what it records: the argument count, then each argument on a line
  friend std::ostream& operator<<(std::ostream& out, const BrowserVariableCase& c) {
    return out << c.name;
  }
};

class BrowserVariable : public ::testing::TestWithParam<BrowserVariableCase> {
 protected:
  // Runs after a failed ASSERT too, so one case's browser does not reach the next.
  void TearDown() override { unsetenv("BROWSER"); }
};

TEST_P(BrowserVariable, NamesTheBrowserThatGetsTheAddressAsOneArgument) {
  if (std::getenv("QUORB_TEST_NO_DEFAULT_BROWSER") == nullptr) {
    GTEST_SKIP() << "the desktop's default browser would take the address";
  }
  const BrowserVariableCase& c = GetParam();
  const fs::path browser = g_home / "browser-of-the-user";
  const fs::path record = g_home / "arguments";
  // Unlike RecordingBrowser this script writes out each argument on a line of its own, since some
  // cases pass options besides the address.
  std::ofstream(browser) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > "
                         << record << ".tmp && mv " << record << ".tmp " << record << "\n";
  fs::permissions(browser, fs::perms::owner_all);
  std::string value = c.value;
  for (std::size_t at = value.find("REC"); at != std::string::npos; at = value.find("REC")) {
    value.replace(at, 3, browser.string());
  }
  setenv("BROWSER", value.c_str(), 1);
  fs::remove(record);
  // Characters a shell would act on stay part of the one argument.
  const std::string address = "https://quorbcube.example.org/a;b'c&d=$HOME|e";
  ASSERT_TRUE(OpenAddressWithDesktop(address));
  std::string expected = c.expected;
  // Each case names ADDRESS exactly once, and 7 is its length. Without it find would return npos
  // and replace would throw.
  expected.replace(expected.find("ADDRESS"), 7, address);
  EXPECT_EQ(WaitForFile(record), expected);
}

// In the second case the address takes the place of "%s" and is not added again at the end, so two
// arguments arrive. In the last one the quotes keep "a b" together, which makes three with the
// address.
INSTANTIATE_TEST_SUITE_P(
    Commands, BrowserVariable,
    ::testing::Values(
        BrowserVariableCase{"AddressLast", "REC", "1\nADDRESS\n"},
        BrowserVariableCase{"AddressInPlaceOfPercentS", "REC --url=%s --x", "2\n--url=ADDRESS\n--x\n"},
        BrowserVariableCase{"FirstThatStarts", "quorb-no-such-browser:REC", "1\nADDRESS\n"},
        BrowserVariableCase{"QuotedOptionsBeforeTheAddress", "REC --new-tab 'a b'",
                            "3\n--new-tab\na b\nADDRESS\n"}),
    [](const ::testing::TestParamInfo<BrowserVariableCase>& caseInfo) {
      return std::string(caseInfo.param.name);
    });

// The desktop's default browser for this run is the recording one: an application file and
// the default-applications list under XDG folders of the test's own.
void InstallRecordingBrowser() {
  const fs::path data = g_home / "data";
  const fs::path config = g_home / "config";
  fs::create_directories(data / "applications");
  fs::create_directories(config);
  // Called for the script it writes, which the Exec line below names; the record path it returns
  // is not needed here.
  RecordingBrowser();
  std::ofstream(data / "applications" / "quorb-test-browser.desktop")
      << "[Desktop Entry]\nType=Application\nName=Recording Browser\nExec=" << (g_home / "browser").string()
      << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n";
  std::ofstream(config / "mimeapps.list")
      << "[Default Applications]\nx-scheme-handler/http=quorb-test-browser.desktop\n"
         "x-scheme-handler/https=quorb-test-browser.desktop\n";
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // With a desktop named here, that desktop's own list of default applications would be read
  // before mimeapps.list.
  unsetenv("XDG_CURRENT_DESKTOP");
}

// No application at all for this run: XDG folders of the test's own, empty, in place of the
// person's and the system's.
void InstallNoBrowser() {
  const fs::path empty = g_home / "empty";
  fs::create_directories(empty);
  setenv("XDG_DATA_HOME", empty.c_str(), 1);
  // The system folders are replaced as well as the personal ones, since a browser installed there
  // could still be found for http and https. InstallRecordingBrowser can leave them, as the
  // personal list comes first.
  setenv("XDG_DATA_DIRS", empty.c_str(), 1);
  setenv("XDG_CONFIG_HOME", empty.c_str(), 1);
  setenv("XDG_CONFIG_DIRS", empty.c_str(), 1);
  unsetenv("XDG_CURRENT_DESKTOP");
}

}  // namespace
}  // namespace quorb::platform::gtk

int main(int argc, char** argv) {
  using namespace quorb::platform::gtk;
  char home[] = "/tmp/quorb-gtk-home-XXXXXX";
  // Comes before the Install functions, which write below g_home, and both come before GTK is
  // initialised, so that the environment is settled when GLib first looks at it.
  g_home = mkdtemp(home);
  // Nothing of the person's desktop settings leaks in, and nothing of the test's leaks out.
  setenv("GSETTINGS_BACKEND", "memory", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  unsetenv("BROWSER");
  if (std::getenv("QUORB_TEST_NO_DEFAULT_BROWSER") != nullptr) {
    InstallNoBrowser();
  } else {
    InstallRecordingBrowser();
  }
  ::testing::InitGoogleTest(&argc, argv);
  // The check variant returns FALSE without a display, where gtk_init would end the program. It
  // runs after InitGoogleTest, which has taken its own options out of argv by then.
  g_haveDisplay = gtk_init_check(&argc, &argv) != FALSE;
  const int status = RUN_ALL_TESTS();
  std::error_code ignored;
  // After the last test, because the scripts and the desktop settings in this folder are used up
  // to then.
  std::filesystem::remove_all(g_home, ignored);
  return status;
}
