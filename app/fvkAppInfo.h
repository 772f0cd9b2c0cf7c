#pragma once

#include <string>

namespace TVX {

// The product's identity as the About box, the window title, the update
// checker and the markups file show it, with the folder of the user's data.
class fvkAppInfo {
public:
  // Fills the texts of the About box and the product's name and version.
  fvkAppInfo();

  // Derives the window title and the data paths from the name and version.
  // Run once the product fields are final; reads the Documents folder now,
  // so a test that moves HOME sees its own folder.
  void SetTitleAndPaths();

  std::string Description;
  std::string Author;
  std::string ReleaseDate;
  std::string RightsNotice;
  std::string Links;
  std::string Contact;
  std::string Disclaimer;
  std::string Company;
  std::string Product;
  std::string Version;
  std::string Title;
  std::string DataFolder;
  std::string MarkupsFile;
};

} // namespace TVX
