#include "fvkHelpCommands.h"

#include "ApplicationDialogs.h"
#include "Fle_StatusBar.h"
#include "Fle_System.h"
#include "HelpViewStyle.h"
#include "fvkMainWindow.h"
#include "win_sparkle.h"

#include <FL/filename.H>

#include <climits>
#include <unistd.h>

namespace TVX {

const char* const ProductWebPage = "https://www.talvex.example/ombrelis";
const char* const DownloadsWebPage = "https://www.talvex.example/downloads";
const char* const VideosWebPage = "https://videos.talvex.example/ombrelis";
const char* const AuthorMessage = "Talvex Ombrelis is developed by the Talvex imaging team.";
const char* const NoUpdateChecksMessage =
    "Updates are not checked on this platform: install new releases from the Downloads page.";

std::string user_manual_path(const std::string& folder) {
  return folder + "/Talvex_Ombrelis_Help.pdf";
}

void help_documentation_cb(Fl_Widget*, void*) {
  char folder[PATH_MAX];
  if (!getcwd(folder, sizeof folder))
    return;
  shell_execute(user_manual_path(folder), "open");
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
