// The HELP menu on a real main window: what the desktop is asked to open,
// and what the About box and the update check leave in the status bar.
#include "Fle_Box.h"
#include "Fle_Button.h"
#include "Fle_Dialog.h"
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "FileEdits.h"
#include "FltkTestKit.h"
#include "ScratchHome.h"
#include "TestData.h"
#include "fvkHelpCommands.h"
#include "fvkLookAndFeel.h"
#include "fvkMainWindow.h"

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Help_View.H>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

using namespace TVX;
using namespace TVX::testing;
namespace fs = std::filesystem;

namespace {

const std::string help_menu = " HELP /\t ";

class HelpCommands : public ::testing::Test {
protected:
  void SetUp() override {
    apply_look_and_feel();
    window.show();
    ASSERT_TRUE(run_until([&] { return window.shown() && window.visible(); }, 5));
  }

  void pick(const std::string& item) {
    const std::string path = help_menu + item + "\t\t\t";
    const int index = window.menu_bar->find_index(path.c_str());
    ASSERT_GE(index, 0) << path;
    window.menu_bar->picked(&window.menu_bar->menu()[index]);
  }

  std::string status() const { return window.status_bar->message_box->text; }

  ScratchHome home;
  ModalWatchdog watchdog{90}; // only against a hang: sanitizer builds are slow
  fvkMainWindow window{0, nullptr, 900, 600};
};

// Stands in for the desktop's opener: records how many arguments it got and
// the first, so a test sees exactly what would have been opened.
class RecordingOpener {
public:
  RecordingOpener() : path_env("PATH", bin.path() + ":" + std::getenv("PATH")) {
    write_file(bin.file("xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record() +
                                         ".tmp'\nmv '" + record() + ".tmp' '" + record() +
                                         "'\n");
    fs::permissions(bin.file("xdg-open"), fs::perms::owner_all);
  }
  std::string record() const { return bin.file("record"); }
  // The one argument the opener got, or "" when it did not run in time.
  std::string opened() {
    run_until([&] { return fs::exists(record()); }, 10);
    const std::string text = file_contents(record());
    fs::remove(record());
    return text.rfind("1\n", 0) == 0 ? text.substr(2, text.size() - 3) : text;
  }

private:
  TempDir bin;
  ScopedEnv path_env;
};

class WorkingFolder {
public:
  explicit WorkingFolder(const std::string& folder) : old(fs::current_path()) {
    fs::current_path(folder);
  }
  ~WorkingFolder() { fs::current_path(old); }

private:
  fs::path old;
};

} // namespace

TEST_F(HelpCommands, EachLinkReachesTheDesktopOpenerAsOneArgument) {
  RecordingOpener opener;
  TempDir scratch;
  // A working folder that a shell would split and run, holding a manual of
  // its own: the one beside the program is opened, wherever it is started.
  const std::string folder = scratch.file("manuals; touch pwned");
  fs::create_directory(folder);
  write_file(folder + "/" + UserManualFileName, "not ours");
  WorkingFolder cwd(folder);

  struct Case {
    const char* item;
    std::string expected;
  };
  const Case cases[] = {
      {"Documentation...", find_user_manual()},
      {"Website...", ProductWebPage},
      {"Downloads...", DownloadsWebPage},
      {"Videos...", VideosWebPage},
  };
  for (const Case& c : cases) {
    pick(c.item);
    if (c.item == cases[0].item) {
      EXPECT_EQ(status(), "Opening the user manual...");
    }
    EXPECT_EQ(opener.opened(), c.expected) << c.item;
  }
  EXPECT_FALSE(fs::exists(scratch.file("pwned")));
  EXPECT_FALSE(fs::exists(folder + "/pwned"));
}

// The manual the build wrote is found, is ours (the product and the
// program's version, every menu, the geometry conventions), and is named in
// full in the message when it cannot be opened.
TEST_F(HelpCommands, TheBuiltManualIsFoundAndAManualThatCannotBeOpenedIsNamedWithTheReason) {
  const std::string manual = find_user_manual();
  ASSERT_FALSE(manual.empty()) << "the build writes " << UserManualFileName;
  EXPECT_EQ(fs::path(manual).filename(), UserManualFileName);
  const std::string text = file_contents(manual);
  for (const char* expected :
       {"Talvex Ombrelis", "FILE", "VIEW", "MARKUPS", "SLICE", "VOLUME", "SURFACE", "HELP",
        "Sagittal", "radiological", "LPS", ".vti", ".mha", "STL", "settings.xml"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  EXPECT_NE(text.find(window.AppInfo.Version), std::string::npos) << "the version is filled in";
  EXPECT_EQ(text.find("@OMBRELIS_VERSION@"), std::string::npos);

  TempDir empty_path;
  const ScopedEnv no_opener("PATH", empty_path.path());
  struct Case {
    std::string manual;
    std::string message;
  };
  const Case cases[] = {
      {"", std::string("Couldn't open the user manual: ") + UserManualFileName +
               " is not beside the program!"},
      {empty_path.file(UserManualFileName), std::string("Couldn't open the user manual: ") +
                                                UserManualFileName + " is not beside the program!"},
      {manual, "Couldn't open the user manual " + manual +
                   ": xdg-open, which opens it in the browser, could not be started!"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(open_user_manual(c.manual), c.message) << c.manual;
  pick("Documentation...");
  EXPECT_EQ(status(), cases[2].message);
}

TEST_F(HelpCommands, CheckForUpdatesSaysNothingIsChecked) {
  pick("Check for Updates...");
  EXPECT_EQ(status(), NoUpdateChecksMessage);
}

TEST_F(HelpCommands, AboutShowsTheProductTextsAndOkClearsTheAuthorMessage) {
  for (const bool by_ok : {true, false}) {
    std::string shown, heading_seen;
    bool answered = false;
    std::function<void()> answer = [&] {
      auto* dialog = dynamic_cast<Fle_Dialog*>(Fl::modal());
      if (!dialog || dialog->ok_button->x() == 0)
        return run_later(0.02, answer);
      EXPECT_EQ(status(), AuthorMessage) << "while the box is open";
      if (auto views = all_of<Fl_Help_View>(dialog); !views.empty() && views[0]->value())
        shown = views[0]->value();
      for (Fle_Box* box : all_of<Fle_Box>(dialog))
        if (box->text == window.AppInfo.Title)
          heading_seen = box->text;
      if (by_ok)
        send_click(*dialog->ok_button, dialog->ok_button->x() + 5, dialog->ok_button->y() + 5);
      else
        Fl::handle(FL_CLOSE, dialog);
      answered = true;
    };
    run_later(0.02, answer);
    pick("About...");
    ASSERT_TRUE(answered);

    const fvkAppInfo& info = window.AppInfo;
    EXPECT_EQ(shown, info.Description + info.Author + info.ReleaseDate + info.RightsNotice +
                         info.Links + info.Contact + info.Disclaimer);
    EXPECT_EQ(heading_seen, info.Title);
    EXPECT_EQ(status(), by_ok ? "" : AuthorMessage) << (by_ok ? "OK" : "close box");
  }
  EXPECT_FALSE(watchdog.fired());
}
