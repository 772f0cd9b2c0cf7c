#pragma once

#include <string>

namespace TVX {

// The program's update checker on this platform. The Windows build hands the
// feed and the product's details to an update library that checks the feed
// in the background and shows its own dialogs; here no update channel
// exists, so the checker keeps what the program registers and its running
// state, and checks nothing. The program reaches it only through the
// library's five calls (win_sparkle.h).
class fvkUpdateChecker {
public:
  static fvkUpdateChecker& Instance();

  void SetFeedUrl(const std::string& url);
  void SetAppDetails(const std::wstring& company, const std::wstring& product,
                     const std::wstring& version);
  void Start();
  // Checks nothing: there is no update channel for this platform.
  void CheckWithUi();
  void Stop();

  const std::string& GetFeedUrl() const { return FeedUrl; }
  const std::wstring& GetCompany() const { return Company; }
  const std::wstring& GetProduct() const { return Product; }
  const std::wstring& GetVersion() const { return Version; }
  bool IsRunning() const { return Running; }

private:
  fvkUpdateChecker() = default;

  std::string FeedUrl;
  std::wstring Company;
  std::wstring Product;
  std::wstring Version;
  bool Running = false;
};

} // namespace TVX
