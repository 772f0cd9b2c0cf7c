#pragma once

#include <string>

class Fl_Widget;

namespace TVX {

// HELP menu commands. Only About needs the main window as its data.

// Opens "Talvex_Ombrelis_Help.pdf" of the working folder with the desktop's
// viewer; a missing manual or viewer is left to the desktop.
void help_documentation_cb(Fl_Widget* widget, void* data);
void help_website_cb(Fl_Widget* widget, void* data);
void help_downloads_cb(Fl_Widget* widget, void* data);
void help_videos_cb(Fl_Widget* widget, void* data);
// Hands the check to the update layer, which has no update channel on this
// platform; the main window given as data says so in its status bar.
void check_for_updates_cb(Fl_Widget* widget, void* data);
// The About box over the main window's product texts.
void about_cb(Fl_Widget* widget, void* data);

// The manual the Documentation command opens, in the given folder.
std::string user_manual_path(const std::string& folder);

// The product's three web addresses.
extern const char* const ProductWebPage;
extern const char* const DownloadsWebPage;
extern const char* const VideosWebPage;
// What the About command shows in the status bar while the box is open.
extern const char* const AuthorMessage;
// What Check for Updates shows in the status bar.
extern const char* const NoUpdateChecksMessage;

} // namespace TVX
