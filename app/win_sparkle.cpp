/*
 * Keeps no state of its own: each call is passed straight to the object that
 * fvkUpdateChecker::Instance() returns, with null texts replaced on the way.
 */
#include "win_sparkle.h"

#include "fvkUpdateChecker.h"

#include <string>

using TVX::fvkUpdateChecker;

// Building a std::wstring from a null pointer is undefined behaviour, so null is caught before the
// constructor sees it.
static std::wstring wide_or_empty(const wchar_t* text) {
  return text ? std::wstring(text) : std::wstring();
}

void win_sparkle_set_appcast_url(const char* url) {
  fvkUpdateChecker::Instance().SetFeedUrl(url ? url : "");
}

void win_sparkle_set_app_details(const wchar_t* company_name, const wchar_t* app_name,
                                 const wchar_t* app_version) {
  fvkUpdateChecker::Instance().SetAppDetails(wide_or_empty(company_name), wide_or_empty(app_name),
                                             wide_or_empty(app_version));
}

void win_sparkle_init() {
  fvkUpdateChecker::Instance().Start();
}

void win_sparkle_check_update_with_ui() {
  fvkUpdateChecker::Instance().CheckWithUi();
}

void win_sparkle_cleanup() {
  fvkUpdateChecker::Instance().Stop();
}
