#pragma once

#include <string>

class Fl_Widget;

namespace TVX {

// HELP menu commands; the main window is their data.

// Opens the user manual with the desktop's browser; the main window given
// as data says so, or why it could not.
void help_documentation_cb(Fl_Widget* widget, void* data);
void help_website_cb(Fl_Widget* widget, void* data);
void help_downloads_cb(Fl_Widget* widget, void* data);
void help_videos_cb(Fl_Widget* widget, void* data);
// Hands the check to the update layer, which has no update channel on this
// platform; the main window given as data says so in its status bar.
void check_for_updates_cb(Fl_Widget* widget, void* data);
// The About box over the main window's product texts.
void about_cb(Fl_Widget* widget, void* data);

// The file name of the user manual the build writes beside the program.
extern const char* const UserManualFileName;
// The manual's path in a program's folder.
std::string user_manual_beside(const std::string& program_folder);
// The manual beside the running program, else the one the build wrote;
// empty when there is neither.
std::string find_user_manual();
// Asks the desktop to open the manual; what went wrong, or empty.
std::string open_user_manual(const std::string& manual);

// The product's three web addresses.
extern const char* const ProductWebPage;
extern const char* const DownloadsWebPage;
extern const char* const VideosWebPage;
// What the About command shows in the status bar while the box is open.
extern const char* const AuthorMessage;
// What Check for Updates shows in the status bar.
extern const char* const NoUpdateChecksMessage;

} // namespace TVX
