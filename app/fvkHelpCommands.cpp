#include "fvkHelpCommands.h"

#include "ApplicationDialogs.h"
#include "Fle_StatusBar.h"
#include "Fle_System.h"
#include "HelpViewStyle.h"
#include "fvkMainWindow.h"
#include "win_sparkle.h"

#include <FL/filename.H>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace TVX {

const char* const ProductWebPage = "https://www.talvex.example/ombrelis";
const char* const DownloadsWebPage = "https://www.talvex.example/downloads";
const char* const VideosWebPage = "https://videos.talvex.example/ombrelis";
const char* const AuthorMessage = "Talvex Ombrelis is developed by the Talvex imaging team.";
const char* const NoUpdateChecksMessage =
    "Updates are not checked on this platform: install new releases from the Downloads page.";

const char* const UserManualFileName = "Talvex_Ombrelis_Help.html";

namespace {

bool is_regular_file(const std::string& path) {
  struct stat status {};
  return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

std::string user_manual_beside(const std::string& program_folder) {
  return program_folder + "/" + UserManualFileName;
}

// Where the install puts the manual, from the program's own folder
// (PREFIX/share/doc/ombrelis from PREFIX/bin).
#ifndef OMBRELIS_INSTALLED_MANUAL_DIR
#define OMBRELIS_INSTALLED_MANUAL_DIR "../share/doc/ombrelis"
#endif

std::string find_user_manual() {
  // Beside the program wherever it was started from, or where the install
  // put it; a program of the build tree that is not the viewer itself (a
  // test) reads the one the build wrote.
  const std::string program_folder = running_program_folder();
  for (const std::string& candidate :
       {user_manual_beside(program_folder), user_manual_beside(program_folder + "/" OMBRELIS_INSTALLED_MANUAL_DIR)}) {
    if (is_regular_file(candidate))
      return candidate;
  }
#ifdef OMBRELIS_USER_MANUAL_BUILD_PATH
  if (is_regular_file(OMBRELIS_USER_MANUAL_BUILD_PATH))
    return OMBRELIS_USER_MANUAL_BUILD_PATH;
#endif
  return {};
}

std::string open_user_manual(const std::string& manual) {
  if (!is_regular_file(manual))
    return std::string("Couldn't open the user manual: ") + UserManualFileName +
           " is not beside the program!";
  if (!shell_execute(manual, "open"))
    return "Couldn't open the user manual " + manual +
           ": xdg-open, which opens it in the browser, could not be started!";
  return {};
}

void help_documentation_cb(Fl_Widget*, void* data) {
  const std::string problem = open_user_manual(find_user_manual());
  auto* window = static_cast<fvkMainWindow*>(data);
  if (window && window->status_bar)
    window->status_bar->show_message(problem.empty() ? "Opening the user manual..." : problem,
                                     problem.empty() ? 5 : 15);
}

// No message buffer: an address the desktop cannot open fails silently.
void help_website_cb(Fl_Widget*, void*) { fl_open_uri(ProductWebPage); }
void help_downloads_cb(Fl_Widget*, void*) { fl_open_uri(DownloadsWebPage); }
void help_videos_cb(Fl_Widget*, void*) { fl_open_uri(VideosWebPage); }

void check_for_updates_cb(Fl_Widget*, void* data) {
  win_sparkle_check_update_with_ui();
  if (auto* window = static_cast<fvkMainWindow*>(data))
    window->status_bar->show_message(NoUpdateChecksMessage, 10);
}

namespace {

std::string about_text(const fvkAppInfo& info) {
  return info.Description + info.Author + info.ReleaseDate + info.RightsNotice + info.Links +
         info.Contact + info.Disclaimer;
}

} // namespace

void about_cb(Fl_Widget*, void* data) {
  auto* window = static_cast<fvkMainWindow*>(data);
  if (!window)
    return;
  // Shown while the box is open; OK takes it away, the close box leaves it.
  window->status_bar->show_message(AuthorMessage, 100000);

  const HelpViewStyle text{12, FL_HELVETICA, fl_rgb_color(250, 250, 250), 240};
  const HelpViewStyle heading{14, FL_HELVETICA_BOLD, fl_rgb_color(230, 230, 230), 0};
  const int answer =
      about_dialog(about_text(window->AppInfo), text, window->AppInfo.Title.c_str(), heading,
                   to_fl_color(window->UiColor), fl_rgb_color(230, 230, 255),
                   fl_rgb_color(74, 84, 89));
  if (answer == 1)
    window->status_bar->show_message("", 10);
}

} // namespace TVX
