#pragma once

#include <string>

namespace TVX {

// A label as it goes into a printf-style value format: each percent sign
// doubled, so the label shows as typed and the format holds exactly the one
// conversion of the value.
std::string double_percent_signs(const std::string& label);

// A markup's label as its value label shows it: without the blanks it ends
// with, then one blank before the colon. A label the manager made ("0 R ")
// and one the user gave ("0 Apex") read alike: "0 R :", "0 Apex :".
std::string value_label_text(const std::string& label);

// The value-label formats of the markups built from a label: the label,
// escaped, followed by the kind's number conversion.
std::string angle_label_format(const std::string& label);
std::string ruler_label_format(const std::string& label);
std::string line_label_format(const std::string& label);

} // namespace TVX
