/*
 * Stateless helpers for trimming, splitting, case, HTML escaping and taking paths apart. Most path
 * functions build on last_separator, and get_base_name works on the result of get_file_name. The
 * file_extension pair finds the separator by a rule of its own.
 */
#include "Fle_Strings.h"

#include <cctype>
#include <cmath>
#include <sstream>

namespace TVX {

std::string trim(const std::string& s) {
  static const char* const white_space = "\t\n\r ";
  const auto first = s.find_first_not_of(white_space);
  if (first == std::string::npos)
    return {};
  const auto last = s.find_last_not_of(white_space);
  return s.substr(first, last - first + 1);
}

// Position of the last separator: the last slash, else the last backslash.
static std::string::size_type last_separator(const std::string& path) {
  // A slash wins even when a backslash stands further right: "a/b\c" splits into "a" and "b\c".
  const auto slash = path.rfind('/');
  return slash != std::string::npos ? slash : path.rfind('\\');
}

std::string get_file_name(const std::string& path) {
  const auto separator = last_separator(path);
  // A path without a separator gives an empty name, not the path itself, and get_base_name then
  // returns empty too.
  return separator == std::string::npos ? std::string() : path.substr(separator + 1);
}

std::string get_base_name(const std::string& path) {
  const std::string name = get_file_name(path);
  // Cuts at the first dot, so "/x/a.tar.gz" gives "a"; without a dot, find returns npos and substr
  // keeps the whole name.
  return name.substr(0, name.find('.'));
}

std::string get_directory(const std::string& path) {
  const auto separator = last_separator(path);
  return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

std::string get_extension(const std::string& path) {
  const auto dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string file_extension(const std::string& path) {
  // Takes whichever separator is further right, unlike last_separator, and treats a path without
  // one as the file name.
  const auto separator = path.find_last_of("/\\");
  const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string file_extension_lower(const std::string& path) { return to_lower(file_extension(path)); }

std::string replace_file_name(const std::string& path, const std::string& name) {
  return get_directory(path) + '/' + name;
}

int count_decimals(double x) {
  if (!std::isfinite(x))
    return 0;
  std::ostringstream stream;
  stream << x;
  const std::string s = stream.str();
  std::size_t integer_length = 0;
  // The stream writes at most six significant digits, so the leading integer fits an int. For 0.25
  // the text is "0.25", integer_length is 1, and 4 - 1 - 1 gives 2, the last 1 being the point.
  const int integer_part = std::stoi(s, &integer_length);
  if (std::stod(s) == static_cast<double>(integer_part))
    return 0;
  return static_cast<int>(s.size() - integer_length) - 1;
}

std::vector<std::string> split_words(const std::string& s) {
  std::istringstream stream(s);
  std::vector<std::string> words;
  for (std::string word; stream >> word;)
    words.push_back(word);
  return words;
}

std::string to_lower(const std::string& text) {
  std::string lower = text;
  // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
  // first.
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string escape_html(const std::string& text) {
  std::string escaped;
  // Going through the source one character at a time keeps the ampersands of entities already
  // added from being escaped again.
  for (char c : text) {
    switch (c) {
    case '<': escaped += "&lt;"; break;
    case '>': escaped += "&gt;"; break;
    case '&': escaped += "&amp;"; break;
    default: escaped += c;
    }
  }
  return escaped;
}

} // namespace TVX
