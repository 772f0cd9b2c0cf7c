/*
 * Pins down the string and path helpers by exact results, mostly through tables of inputs and
 * expected outputs. The cases share no state, so their order does not matter. Two rules for
 * extensions live side by side: get_extension accepts a dot anywhere in the path, while
 * file_extension looks at the file name alone.
 */
#include "Fle_Strings.h"

#include <gtest/gtest.h>

#include <limits>

using namespace TVX;

TEST(Trim, StripsOnlyTabNewlineReturnAndSpace) {
  // Form feed counts as white space for isspace, yet it must survive here, as must the control
  // character \x01.
  const struct {
    std::string input, expected;
  } cases[] = {
      {"  ab \t", "ab"}, {" ", ""}, {"\t\n", ""}, {"", ""}, {"x", "x"},
      {"ab\f", "ab\f"}, {"\r\n a b \r", "a b"}, {"\x01x", "\x01x"},
  };
  // The quotes in the failure message make blanks at either end visible.
  for (const auto& c : cases)
    EXPECT_EQ(trim(c.input), c.expected) << '"' << c.input << '"';
}

TEST(PathFunctions, AcceptBothSeparatorsSlashFirst) {
  EXPECT_EQ(get_file_name("C:\\data\\scan.vti"), "scan.vti");
  // A slash wins over a backslash even when the backslash comes later, so the name keeps "data\".
  EXPECT_EQ(get_file_name("C:/data\\scan.vti"), "data\\scan.vti");
  // A path without a separator has no file name by this rule; the result is empty, not the whole
  // text.
  EXPECT_EQ(get_file_name("scan.vti"), "");
  EXPECT_EQ(get_file_name("/home/u/scan.vti"), "scan.vti");

  // The base name ends at the first dot of the name: "scan.tar.gz" gives "scan", not "scan.tar".
  EXPECT_EQ(get_base_name("C:\\data\\scan.tar.gz"), "scan");
  EXPECT_EQ(get_base_name("/data/README"), "README");

  EXPECT_EQ(get_directory("C:\\data\\scan.vti"), "C:\\data");
  EXPECT_EQ(get_directory("/scan.vti"), "");
  EXPECT_EQ(get_directory("scan.vti"), "");

  // The folder's dot counts here, so the rest of the path comes back as the extension.
  EXPECT_EQ(get_extension("C:\\dir.v2\\scan"), "v2\\scan");
  EXPECT_EQ(get_extension("scan."), "");
  EXPECT_EQ(get_extension("scan"), "");
  EXPECT_EQ(get_extension("/a/scan.mhd"), "mhd");
}

// Readers, writers and import rules all pick a format by this extension, so
// a dot in a folder name must never make one, whichever separator the path uses.
TEST(PathFunctions, FileExtensionComesFromTheFileNameOnly) {
  struct Case {
    const char* path;
    const char* extension;
    const char* lower;
  };
  const Case cases[] = {
      {"/scans.2019/head.VTI", "VTI", "vti"},
      {"/scans.2019/series", "", ""},
      {"C:\\dir.v2\\scan", "", ""},
      {"C:\\dir.v2\\scan.Mhd", "Mhd", "mhd"},
      {"mesh.tar.STL", "STL", "stl"},
      {"scan.", "", ""},
      {"scan", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file_extension(c.path), c.extension) << c.path;
    EXPECT_EQ(file_extension_lower(c.path), c.lower) << c.path;
  }
}

TEST(PathFunctions, ReplaceFileNameJoinsWithSlash) {
  EXPECT_EQ(replace_file_name("/data/scan.vti", "Updated"), "/data/Updated");
  // The directory keeps its backslashes; only the joining separator is a slash. An empty directory
  // still gets one, hence "/Updated" below.
  EXPECT_EQ(replace_file_name("C:\\data\\scan.vti", "Updated"), "C:\\data/Updated");
  EXPECT_EQ(replace_file_name("scan.vti", "Updated"), "/Updated");
}

TEST(CountDecimals, CountsWhatADefaultStreamWrites) {
  // The counts follow the text of a default stream: 1.125 gives 3 and 2.0, written "2", gives 0.
  // 0.00001 is written "1e-05" and gives 3, not 5.
  const struct {
    double value;
    int decimals;
  } cases[] = {
      {0.1, 1}, {0.25, 2}, {-0.5, 1}, {2.0, 0}, {0.00001, 3}, {-3.0, 0}, {1.125, 3},
      {123456.0, 0}, {0.0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(count_decimals(c.value), c.decimals) << c.value;
}

TEST(CountDecimals, NonFiniteValuesDoNotThrow) {
  // A stream writes these as words such as "inf" and "nan", which hold no decimals to count.
  EXPECT_EQ(count_decimals(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(count_decimals(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(SplitWords, AnyRunOfWhiteSpaceSeparates) {
  EXPECT_EQ(split_words("  1.5  2\t3\n"), (std::vector<std::string>{"1.5", "2", "3"}));
  EXPECT_TRUE(split_words(" \t\n").empty());
  EXPECT_TRUE(split_words("").empty());
}

TEST(ToLower, LowerCasesEveryCharacter) {
  EXPECT_EQ(to_lower("Wuson.STL"), "wuson.stl");
  EXPECT_EQ(to_lower(""), "");
  EXPECT_EQ(to_lower("PLY 2.0_x"), "ply 2.0_x");
}
