#pragma once

#include <string>
#include <vector>

namespace TVX {

// s without leading and trailing tabs, line feeds, carriage returns and spaces.
std::string trim(const std::string& s);

// Paths may use either separator; a slash is looked for before a backslash.
std::string get_file_name(const std::string& path);
std::string get_base_name(const std::string& path);
std::string get_directory(const std::string& path);
std::string get_extension(const std::string& path);
// The extension of the path's file name (after either separator), without
// its dot; empty when the name has none. Dots in the folders above the file
// never make an extension: every reader, writer and import rule asks here.
std::string file_extension(const std::string& path);
// The same, lower-cased.
std::string file_extension_lower(const std::string& path);
// The path's folder joined with name by '/'.
std::string replace_file_name(const std::string& path, const std::string& name);

// The number of decimals with which a default output stream writes x
// (exponent characters count); 0 for values that are not finite.
int count_decimals(double x);

// The white-space separated words of s, in order.
std::vector<std::string> split_words(const std::string& s);

// A copy of the text with every character lower-cased by the current locale.
std::string to_lower(const std::string& text);

// The text with <, > and & escaped, to be shown as itself in a message that
// FLTK reads as HTML (a file name may hold any of them).
std::string escape_html(const std::string& text);

} // namespace TVX
