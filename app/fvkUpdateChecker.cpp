/*
 * Keeps one process-wide record of the feed address, the product's details and a running flag;
 * Start and Stop only switch the flag, and CheckWithUi does nothing.
 */
#include "fvkUpdateChecker.h"

namespace TVX {

fvkUpdateChecker& fvkUpdateChecker::Instance() {
  static fvkUpdateChecker checker;
  return checker;
}

void fvkUpdateChecker::SetFeedUrl(const std::string& url) {
  FeedUrl = url;
}

void fvkUpdateChecker::SetAppDetails(const std::wstring& company, const std::wstring& product,
                                     const std::wstring& version) {
  Company = company;
  Product = product;
  Version = version;
}

void fvkUpdateChecker::Start() {
  Running = true;
}

void fvkUpdateChecker::CheckWithUi() {}

void fvkUpdateChecker::Stop() {
  Running = false;
}

} // namespace TVX
