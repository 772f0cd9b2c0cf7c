#pragma once

// The five calls of the update library that the program makes, with the
// library's own names and argument types, over this platform's update
// checker (fvkUpdateChecker). Null texts count as empty.

void win_sparkle_set_appcast_url(const char* url);
void win_sparkle_set_app_details(const wchar_t* company_name, const wchar_t* app_name,
                                 const wchar_t* app_version);
void win_sparkle_init();
void win_sparkle_check_update_with_ui();
void win_sparkle_cleanup();
