/*
 * Builds markup label strings, either trimmed for display or as printf formats.
 */
#include "fvkMarkupText.h"

namespace TVX {

std::string double_percent_signs(const std::string& label) {
  std::string escaped;
  escaped.reserve(label.size());
  for (char c : label) {
    escaped += c;
    // "50%" becomes "50%%", which printf prints as "50%".
    if (c == '%')
      escaped += '%';
  }
  return escaped;
}

std::string value_label_text(const std::string& label) {
  // An empty or all-blank label gives npos and ends up as one blank.
  const std::size_t end = label.find_last_not_of(' ');
  return (end == std::string::npos ? std::string() : label.substr(0, end + 1)) + " ";
}

std::string angle_label_format(const std::string& label) {
  return double_percent_signs(label) + ":%-#7.1lf";
}

std::string ruler_label_format(const std::string& label) {
  // Width 6 pads short values: 12.34 on label "A" reads "A:  12.3 mm".
  return double_percent_signs(label) + ":%6.1f mm";
}

std::string line_label_format(const std::string& label) {
  return double_percent_signs(label) + ":%-#7.2lf mm";
}

} // namespace TVX
