// The markups file: its format, what a reader makes of damaged or foreign
// files, saving that never costs the file already there, and each kind's
// markups written and read back through the managers.
#include "FileEdits.h"
#include "HiddenViews.h"
#include "TestData.h"
#include "fvkAngleWidget3DManager.h"
#include "fvkDistanceWidget3DManager.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkLineWidgetManager.h"
#include "fvkMarkupsFile.h"

#include <vtkActor.h>
#include <vtkAngleRepresentation3D.h>
#include <vtkDistanceRepresentation3D.h>
#include <vtkFollower.h>
#include <vtkLineRepresentation.h>
#include <vtkOrientedPolygonalHandleRepresentation3D.h>
#include <vtkProperty.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <csignal>
#include <filesystem>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace TVX;
using namespace TVX::testing;
namespace fs = std::filesystem;

namespace {

// One markup whose numbers need all 17 digits, or an exponent, to come back.
fvkMarkupRecord record_labelled(const std::string& label, int id) {
  // Only the label and the id differ between the records made here, so a difference between two
  // written markups can come only from their kind, label or id.
  fvkMarkupRecord r;
  r.Label = label;
  r.Id = id;
  // Every colour and scale is 0.1, which has no exact binary value: a writer that shortened its
  // numbers would print 0.1 where the expected text holds 0.10000000000000001.
  for (double* looks : {r.PointColor, r.LineColor, r.TextColor, r.TextScale})
    std::fill_n(looks, 3, 0.1);
  r.PointAlpha = r.LineAlpha = r.TextAlpha = r.PointSize = 0.1;
  // The first point carries the hard numbers: 1/3 needs all its digits and 1e-300 an exponent. The
  // other coordinates all differ, so two swapped ones would show in the text. The centre is filled
  // for every kind, but only the angle element writes it, as poscx to poscz.
  const double p1[3] = {-123456.789, 1.0 / 3, 1e-300}, p2[3] = {2, 3, 4}, c[3] = {5, 6, 7};
  std::copy_n(p1, 3, r.Point1);
  std::copy_n(p2, 3, r.Point2);
  std::copy_n(c, 3, r.Centre);
  return r;
}

// The file saved with one markup of each kind, its time masked.
const char* const golden_file =
    "<?xml version=\"1.0\"?>\n"
    "<Talvex Application=\"Talvex Ombrelis\" Version=\"3.1.1\" Author=\"Talvex imaging team\" "
    "Website=\"https://www.talvex.example/ombrelis\" Time=\"TIME\" />\n"
    "<Fiducials>\n"
    "\t<fiducial label=\"0 F\" posx=\"-123456.789\" posy=\"0.33333333333333331\" "
    "posz=\"1e-300\" pred=\"0.10000000000000001\" "
    "pgreen=\"0.10000000000000001\" pblue=\"0.10000000000000001\" "
    "palpha=\"0.10000000000000001\" tred=\"0.10000000000000001\" "
    "tgreen=\"0.10000000000000001\" tblue=\"0.10000000000000001\" "
    "talpha=\"0.10000000000000001\" psize=\"0.10000000000000001\" "
    "tscalex=\"0.10000000000000001\" tscaley=\"0.10000000000000001\" "
    "tscalez=\"0.10000000000000001\" />\n"
    "</Fiducials>\n"
    "<Rulers>\n"
    "\t<ruler label=\"0 R &lt;&amp;&quot;x&quot;> %/\" id=\"-3\" pos1x=\"-123456.789\" "
    "pos1y=\"0.33333333333333331\" pos1z=\"1e-300\" pos2x=\"2\" pos2y=\"3\" "
    "pos2z=\"4\" pred=\"0.10000000000000001\" pgreen=\"0.10000000000000001\" "
    "pblue=\"0.10000000000000001\" palpha=\"0.10000000000000001\" "
    "lred=\"0.10000000000000001\" lgreen=\"0.10000000000000001\" "
    "lblue=\"0.10000000000000001\" lalpha=\"0.10000000000000001\" "
    "tred=\"0.10000000000000001\" tgreen=\"0.10000000000000001\" "
    "tblue=\"0.10000000000000001\" talpha=\"0.10000000000000001\" "
    "tscalex=\"0.10000000000000001\" tscaley=\"0.10000000000000001\" "
    "tscalez=\"0.10000000000000001\" />\n"
    "</Rulers>\n"
    "<Angles>\n"
    "\t<angle label=\"7 A \" id=\"12\" pos1x=\"-123456.789\" pos1y=\"0.33333333333333331\" "
    "pos1z=\"1e-300\" pos2x=\"2\" pos2y=\"3\" pos2z=\"4\" poscx=\"5\" "
    "poscy=\"6\" poscz=\"7\" pred=\"0.10000000000000001\" pgreen=\"0.10000000000000001\" "
    "pblue=\"0.10000000000000001\" palpha=\"0.10000000000000001\" "
    "lred=\"0.10000000000000001\" lgreen=\"0.10000000000000001\" "
    "lblue=\"0.10000000000000001\" lalpha=\"0.10000000000000001\" "
    "tred=\"0.10000000000000001\" tgreen=\"0.10000000000000001\" "
    "tblue=\"0.10000000000000001\" talpha=\"0.10000000000000001\" "
    "tscalex=\"0.10000000000000001\" tscaley=\"0.10000000000000001\" "
    "tscalez=\"0.10000000000000001\" />\n"
    "</Angles>\n"
    "<Lines>\n"
    "\t<line label=\"0 L \" id=\"1\" pos1x=\"-123456.789\" pos1y=\"0.33333333333333331\" "
    "pos1z=\"1e-300\" pos2x=\"2\" pos2y=\"3\" pos2z=\"4\" "
    "pred=\"0.10000000000000001\" pgreen=\"0.10000000000000001\" "
    "pblue=\"0.10000000000000001\" palpha=\"0.10000000000000001\" "
    "lred=\"0.10000000000000001\" lgreen=\"0.10000000000000001\" "
    "lblue=\"0.10000000000000001\" lalpha=\"0.10000000000000001\" "
    "tred=\"0.10000000000000001\" tgreen=\"0.10000000000000001\" "
    "tblue=\"0.10000000000000001\" talpha=\"0.10000000000000001\" "
    "tscalex=\"0.10000000000000001\" tscaley=\"0.10000000000000001\" "
    "tscalez=\"0.10000000000000001\" />\n"
    "</Lines>\n";
// The product element is stamped with the current time, so a run's text can match a fixed one only
// once the stamp is replaced. The pattern asks for the exact shape, four digits for the year and
// two for each other part; a time written otherwise stays as it is and the comparison fails.
std::string with_time_masked(const std::string& text) {
  return std::regex_replace(
      text, std::regex("Time=\"\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\""), "Time=\"TIME\"");
}

TEST(MarkupsFileFormat, OneOfEachKindIsWrittenWithTheNamesOrderAndDigitsOfTheFormat) {
  // The elements stand in the file in the order they are appended here, the product element first
  // and then the kinds as the array lists them. Changing the order of the array means changing the
  // expected text too.
  pugi::xml_document document;
  append_product_element(document, "3.1.1", markups_file_time(std::time(nullptr)));
  // The labels and ids carry the awkward cases: characters XML must escape, a trailing space that
  // has to survive, and a negative id. In the expected text <, & and the quote are escaped, while
  // > stays as it is.
  const struct {
    fvkMarkupKind kind;
    fvkMarkupRecord record;
  } markups[] = {{fvkMarkupKind::Fiducial, record_labelled("0 F", 0)},
                 {fvkMarkupKind::Ruler, record_labelled("0 R <&\"x\"> %/", -3)},
                 {fvkMarkupKind::Angle, record_labelled("7 A ", 12)},
                 {fvkMarkupKind::Line, record_labelled("0 L ", 1)}};
  for (const auto& markup : markups)
    ASSERT_TRUE(append_markup_records(document, markup.kind, {markup.record}));
  TempDir dir;
  ASSERT_TRUE(save_markups_document(document, dir.file("m.xml")));
  // The comparison takes in every byte, with tabs, line ends and the space before each closing
  // slash, so a change of layout fails here as well as a change of a name.
  EXPECT_EQ(with_time_masked(file_contents(dir.file("m.xml"))), golden_file);

  // Only a document or an element takes a kind's element.
  pugi::xml_document other;
  EXPECT_FALSE(append_markup_records(other.append_child(pugi::node_pcdata), fvkMarkupKind::Line,
                                     {}));
  EXPECT_FALSE(append_markup_records(pugi::xml_node(), fvkMarkupKind::Line, {}));
}

TEST(MarkupsFileFormat, NumbersComeBackExactlyAndWhatIsNoFiniteNumberReadsAsZero) {
  // Seventeen significant digits single out every double, so the values are compared for equality
  // and not within a tolerance. The list goes to both ends of the range; the smallest denormal
  // lies below DBL_MIN, where C's parsing functions may report a range error although the value
  // they give is usable.
  for (double value : {0.1, 1.0 / 3, -123456.789, 1e-300, DBL_MAX, DBL_MIN,
                       std::numeric_limits<double>::denorm_min(), -0.0, 2.0})
    EXPECT_EQ(read_markup_number(markup_number_text(value).c_str()), value) << value;
  EXPECT_EQ(markup_number_text(0.1), "0.10000000000000001");

  // The reader takes the longest decimal number at the start and ignores what follows: "7mm" gives
  // 7, and "1,5" stops at the comma and gives 1. "0x10" gives 0 and not 16, so hexadecimal is not
  // understood. A value too large for a double gives 0 and not infinity.
  const struct {
    const char* text;
    double value;
  } cases[] = {{"12.5", 12.5},   {" 12.5", 12.5}, {"+3", 3},       {"7mm", 7}, {"-1e2", -100},
               {"nan", 0},       {"-nan", 0},     {"inf", 0},      {"-inf", 0}, {"1e999", 0},
               {"-1e999", 0},    {"abc", 0},      {"", 0},         {"1,5", 1}, {"0x10", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(read_markup_number(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(read_markup_number(nullptr), 0);
}

// A file of the test's own, in a folder of its own.
struct MarkupsFileReading : ::testing::Test {
  // Every call writes over the same m.xml and loads it into the fixture's document, so a test can
  // try many contents in turn; rulers() and the direct checks see the last one loaded.
  fvkMarkupsFileRead load(const std::string& bytes) {
    write_file(dir.file("m.xml"), bytes);
    return load_markups_document(document, dir.file("m.xml"));
  }
  // The rulers of the loaded file.
  std::vector<fvkMarkupRecord> rulers() {
    std::vector<fvkMarkupRecord> records;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so compile
    // only in functions returning void. If the read fails, the caller gets an empty list and its
    // own check of the size stops the test.
    EXPECT_TRUE(read_markup_records(document, fvkMarkupKind::Ruler, records));
    return records;
  }
  // gtest builds a new fixture object for each test, so neither the folder nor the document
  // carries anything over from one test to the next.
  TempDir dir;
  pugi::xml_document document;
};

TEST_F(MarkupsFileReading, FilesThatAreNoMarkupsFileAreToldApart) {
  // A folder with a file's name exists but holds no bytes to parse; it has to be told apart from a
  // markups file just as a missing path is.
  fs::create_directory(dir.file("folder.xml"));
  EXPECT_EQ(load_markups_document(document, dir.file("missing.xml")),
            fvkMarkupsFileRead::Unreadable);
  EXPECT_EQ(load_markups_document(document, dir.file("folder.xml")),
            fvkMarkupsFileRead::Unreadable);
  // Three outcomes are told apart. Text that does not parse to the end is Unreadable. Well-formed
  // XML without a kind's element at the top is NoMarkups: the Rulers inside svg lie one level too
  // deep, and names are matched with their case. A kind's element without any markup is enough for
  // Read.
  const struct {
    const char* what;
    std::string bytes;
    fvkMarkupsFileRead read;
  } cases[] = {
      {"empty", "", fvkMarkupsFileRead::Unreadable},
      {"not XML", "posx=1 posy=2\n", fvkMarkupsFileRead::Unreadable},
      {"cut short", "<?xml version=\"1.0\"?>\n<Rulers>\n\t<ruler label=\"0", fvkMarkupsFileRead::Unreadable},
      {"foreign XML", "<svg><Rulers /></svg>", fvkMarkupsFileRead::NoMarkups},
      {"the product element only", "<Talvex Application=\"Talvex Ombrelis\" />",
       fvkMarkupsFileRead::NoMarkups},
      {"kinds in lower case", "<rulers><ruler /></rulers>", fvkMarkupsFileRead::NoMarkups},
      {"an empty kind", "<Talvex /><Angles />", fvkMarkupsFileRead::Read},
  };
  for (const auto& c : cases)
    EXPECT_EQ(load(c.bytes), c.read) << c.what;
}

TEST_F(MarkupsFileReading, OnlyElementChildrenAreMarkupsWhateverTheirName) {
  // Of the children of Rulers only two are elements; the text, the CDATA, the comment and the
  // processing instruction must not turn into empty markups. The line element counts as a ruler
  // because the parent decides the kind, not the child's own name.
  ASSERT_EQ(load("<Rulers>text<![CDATA[cdata]]><!-- note --><ruler label=\"a\" pos1x=\"1\"/>"
                 "\n\t<line label=\"b\" pos1x=\"2\"/><?pi x?></Rulers>"),
            fvkMarkupsFileRead::Read);
  const std::vector<fvkMarkupRecord> read = rulers();
  // An assertion that ends the test, since the checks below index the list.
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].Label, "a");
  EXPECT_EQ(read[0].Point1[0], 1);
  EXPECT_EQ(read[1].Label, "b");
  EXPECT_EQ(read[1].Point1[0], 2);

  // A kind the file lacks leaves the records as they were.
  std::vector<fvkMarkupRecord> kept(1);
  // A record is put in beforehand so that a reader that clears its output before looking for the
  // kind would be caught.
  kept[0].Label = "kept";
  EXPECT_FALSE(read_markup_records(document, fvkMarkupKind::Angle, kept));
  EXPECT_EQ(kept[0].Label, "kept");
}

TEST_F(MarkupsFileReading, BadNumbersAndMissingAttributesReadAsZeroAndLabelsAsStored) {
  // This label is 4 + 300 = 304 bytes long, beyond the bound, and made of single-byte characters,
  // so it is cut at exactly MaxMarkupLabelBytes.
  const std::string long_label = "0 R " + std::string(300, 'x');
  // "é" is two bytes: the cut must not leave half of it.
  const std::string cut_in_a_character = std::string(MaxMarkupLabelBytes - 1, 'y') + "\xC3\xA9";
  // The first ruler mixes bad and good numbers, the second lacks nearly everything, and the last
  // two have labels over the bound. The document stays readable after the refusal, which lets the
  // test look at each record.
  ASSERT_EQ(load("<Rulers>"
                 "<ruler label=\"1\" pos1x=\"nan\" pos1y=\"inf\" pos1z=\"1e999\" pos2x=\"-inf\""
                 " pos2y=\"oops\" pos2z=\"4.5\" palpha=\"1\"/>"
                 "<ruler pos1x=\"1\"/>"
                 "<ruler label=\"50% of 3/4\" id=\"99\"/>"
                 "<ruler label=\"" + long_label + "\"/>"
                 "<ruler label=\"" + cut_in_a_character + "\"/>"
                 "</Rulers>"),
            fvkMarkupsFileRead::BadNumber)
      << "a load refuses it; the records read from it still hold no number that is not finite";
  const std::vector<fvkMarkupRecord> read = rulers();
  ASSERT_EQ(read.size(), 5u);
  const double zero[3] = {0, 0, 0};
  // The three coordinates "nan", "inf" and "1e999" each become 0 by themselves; a bad number does
  // not spoil its neighbours, as the 4.5 of the second point shows.
  EXPECT_TRUE(std::equal(zero, zero + 3, read[0].Point1));
  EXPECT_EQ(read[0].Point2[0], 0);
  EXPECT_EQ(read[0].Point2[1], 0);
  EXPECT_EQ(read[0].Point2[2], 4.5);
  EXPECT_EQ(read[0].PointAlpha, 1);
  // No talpha is given, and it reads as 0, not as an opaque default.
  EXPECT_EQ(read[0].TextAlpha, 0);
  EXPECT_EQ(read[1].Label, "");
  EXPECT_EQ(read[2].Label, "50% of 3/4");
  EXPECT_EQ(read[2].Id, 0) << "the stored id is not read";
  EXPECT_EQ(read[3].Label, long_label.substr(0, MaxMarkupLabelBytes));
  // The stored label is MaxMarkupLabelBytes + 1 bytes long. Cutting at the bound would keep 0xC3,
  // the first byte of the last character, so the cut falls back one byte and only the y's remain.
  EXPECT_EQ(read[4].Label, std::string(MaxMarkupLabelBytes - 1, 'y'));
  // The count looks at the labels as the document stores them, so it still finds both long ones
  // after the records were read with cut labels.
  EXPECT_EQ(count_cut_markup_labels(document), 2u);
}

// Every number attribute of every kind, given each extreme value in the
// second of two markups: a value no markup can take refuses the file and
// names the markup and the attribute; one it can take passes.
TEST(MarkupsFileChecks, EveryNumberAttributeRefusesWhatNoMarkupCanTake) {
  // The enumerators serve as indexes into the taken array below, so their order must match the
  // order of its three columns.
  enum Meaning { position, fraction, size };
  // The rows stand on both sides of each limit. A position may be exactly -10000000 but not
  // 10000000.5; 1.5 is too much for a fraction but fine for a size; 5000 is too much for a size
  // but fine as a position; -1 is taken only as a position.
  const struct {
    const char* text;
    bool taken[3]; // as a position, a colour or opacity, a size or scale
  } values[] = {
      {"1e308", {false, false, false}},     {"-1e308", {false, false, false}},
      {"nan", {false, false, false}},       {"-inf", {false, false, false}},
      {"1e999", {false, false, false}},     {"abc", {false, false, false}},
      {"", {false, false, false}},          {"10000000.5", {false, false, false}},
      {"-10000000", {true, false, false}},  {"-1", {true, false, false}},
      {"5000", {true, false, false}},       {"1.5", {true, false, true}},
      {"0.5", {true, true, true}},          {"1e-300", {true, true, true}},
  };
  for (fvkMarkupKind kind : {fvkMarkupKind::Fiducial, fvkMarkupKind::Ruler, fvkMarkupKind::Angle,
                             fvkMarkupKind::Line}) {
    pugi::xml_document document;
    // Both markups start out valid and only the second is changed later. The fault must then say
    // 2, which a check that always named the first markup would fail.
    ASSERT_TRUE(append_markup_records(document, kind,
                                      {record_labelled("good", 0), record_labelled("bad", 1)}));
    EXPECT_EQ(markup_number_fault(document), "") << "the file as written";
    pugi::xml_node second = document.child(markup_kind_element(kind)).last_child();
    int attributes = 0;
    for (pugi::xml_attribute attribute : second.attributes()) {
      const std::string name = attribute.name();
      // The label is text, and the id is not taken from the file, so neither belongs to the
      // numbers tried here.
      if (name == "label" || name == "id")
        continue;
      ++attributes;
      // The meaning is read off the name; rfind with position 0 tests how a name starts. So pos1x
      // and poscz are positions, psize and tscaley sizes, and what remains, such as pred or
      // lalpha, is a colour or an opacity. An attribute with a new meaning needs its own case
      // here.
      const Meaning meaning = name.rfind("pos", 0) == 0                             ? position
                              : name == "psize" || name.rfind("tscale", 0) == 0 ? size
                                                                                 : fraction;
      // Copied into a string because set_value may write over the very characters that value()
      // points to. The copy is put back after the last value, so that only one attribute is wrong
      // at a time and the fault can name no other.
      const std::string kept = attribute.value();
      for (const auto& value : values) {
        attribute.set_value(value.text);
        // Just the start of the fault is compared, for example "ruler 2: pos1x "; the wording of
        // the reason is left to the tests with fixed texts. The space at the end makes sure the
        // whole name was matched.
        const std::string fault = markup_number_fault(document);
        if (value.taken[meaning])
          EXPECT_EQ(fault, "") << name << "=\"" << value.text << '"';
        else
          EXPECT_EQ(fault.rfind(std::string(markup_kind_child(kind)) + " 2: " + name + " ", 0), 0u)
              << name << "=\"" << value.text << "\" gives \"" << fault << '"';
      }
      attribute.set_value(kept.c_str());
    }
    // The count guards against attributes missing from the loop. A fiducial has 3 coordinates, 4
    // numbers each for point and text, a size and 3 scales: 15. A ruler or a line has 6 + 12 + 3 =
    // 21, and an angle 3 more for its centre, 24.
    EXPECT_EQ(attributes, kind == fvkMarkupKind::Fiducial ? 15 : kind == fvkMarkupKind::Angle ? 24 : 21);
  }
}

TEST_F(MarkupsFileReading, AFileWithANumberNoMarkupCanTakeIsRefusedWithTheFault) {
  std::string fault;
  // Both ends are finite numbers, yet the distance between them, 2e308, is more than a double can
  // hold. The fiducial before them is fine, and markups are counted within their kind, so the
  // fault names ruler 1.
  write_file(dir.file("m.xml"), "<Fiducials><fiducial posx=\"1\"/></Fiducials>"
                                "<Rulers><ruler label=\"huge\" pos1x=\"1e308\" pos2x=\"-1e308\"/>"
                                "</Rulers>");
  EXPECT_EQ(load_markups_document(document, dir.file("m.xml"), &fault),
            fvkMarkupsFileRead::BadNumber);
  // The second point is out of range as well, but the fault tells only of the first one met.
  EXPECT_EQ(fault, "ruler 1: pos1x is beyond 10 km");
  // The negative psize of the first angle passes, so the fault has to come from the second.
  EXPECT_EQ(load("<Angles><angle psize=\"-1\"/><angle tscaley=\"-0.1\"/></Angles>"),
            fvkMarkupsFileRead::BadNumber)
      << "an angle has no psize: only its own attributes are read";
  EXPECT_EQ(markup_number_fault(document), "angle 2: tscaley is not between 0 and 1000");
  EXPECT_EQ(load("<Lines><line lalpha=\" nan\"/></Lines>"), fvkMarkupsFileRead::BadNumber);
  EXPECT_EQ(markup_number_fault(document), "line 1: lalpha is no finite number");
}

TEST_F(MarkupsFileReading, AFileOfEndlessMarkupsIsReadUpToTheBound) {
  std::string bytes = "<Lines>";
  // Elements without attributes keep the text small, and they pass the number check: a missing
  // attribute is no fault, while one that holds no number is.
  for (std::size_t i = 0; i < MaxMarkupsPerKind + 5; ++i)
    bytes += "<line/>";
  ASSERT_EQ(load(bytes + "</Lines>"), fvkMarkupsFileRead::Read);
  std::vector<fvkMarkupRecord> read;
  ASSERT_TRUE(read_markup_records(document, fvkMarkupKind::Line, read));
  // The five markups beyond the bound are dropped without an error; the load itself still answers
  // Read.
  EXPECT_EQ(read.size(), MaxMarkupsPerKind);
}

pugi::xml_document one_ruler_document() {
  // pugixml documents cannot be copied, so the return by value relies on the document being moved
  // or built in place.
  pugi::xml_document document;
  append_markup_records(document, fvkMarkupKind::Ruler, {record_labelled("0 R ", 0)});
  return document;
}

// While it lives, files of this process grow no larger than the bytes given,
// as on a full disk: a write beyond fails with EFBIG instead of a signal.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    // The signal is ignored before the limit is lowered: by default SIGXFSZ ends the process, and
    // with it the whole test run.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before_;
    // Only the soft limit changes. A process without privileges may raise its soft limit again up
    // to the hard one, but can never raise a hard limit it has lowered, and the destructor could
    // then not restore it.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // Undone in the reverse order, so the signal stays ignored for as long as the small limit
    // holds. The limit counts for every file the process writes, so an object of this class should
    // live no longer than the one save it is meant for.
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, previous_);
  }

private:
  rlimit before_{};
  void (*previous_)(int) = nullptr;
};

TEST(MarkupsFileSaving, AFailedSaveIsReportedAndLeavesTheOldFileWhole) {
  TempDir dir;
  const std::string path = dir.file("settings.xml");
  const std::string old_file = "<?xml version=\"1.0\"?>\n<Rulers />\n";
  write_file(path, old_file);
  const pugi::xml_document document = one_ruler_document();
  {
    // A ruler's element takes several hundred bytes, so 64 let the write begin and then stop it
    // midway. The block ends the limit before the next save, whose failure must have its own
    // cause.
    FileSizeLimit full_disk(64);
    EXPECT_FALSE(save_markups_document(document, path)) << "a disk that fills up";
  }
  // Saving does not create missing folders; the check after it makes sure that none appeared on
  // the way to the failure.
  EXPECT_FALSE(save_markups_document(document, dir.file("missing/settings.xml")));
  EXPECT_FALSE(fs::exists(dir.file("missing")));
  fs::create_directory(dir.file("folder.xml"));
  EXPECT_FALSE(save_markups_document(document, dir.file("folder.xml")));
  EXPECT_TRUE(fs::is_directory(dir.file("folder.xml")));

  EXPECT_EQ(file_contents(path), old_file);
  // The two entries are settings.xml and folder.xml. A temporary file left by any of the failed
  // saves would be a third.
  EXPECT_EQ(files_in(dir.path()).size(), 2u) << "no half-written file is left behind";

  // A device is written in place and its errors count: /dev/full stays.
  EXPECT_FALSE(save_markups_document(document, "/dev/full"));
  // A save that put a new file in the device's place would leave an ordinary file under this name.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST(MarkupsFileSaving, ASaveReplacesTheFileKeepingItsPermissionsAndFollowsALink) {
  TempDir dir;
  const std::string path = dir.file("settings.xml");
  write_file(path, "old");
  // Owner-only permissions are narrower than what a newly created file usually gets, so a
  // replacement that did not take them over would show.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(path, dir.file("link.xml"));
  const pugi::xml_document document = one_ruler_document();

  // Saved through the link: renaming a new file onto the link's own path would replace the link
  // and leave the file behind it old, which the next two checks tell apart.
  ASSERT_TRUE(save_markups_document(document, dir.file("link.xml")));
  EXPECT_TRUE(fs::is_symlink(dir.file("link.xml")));
  EXPECT_NE(file_contents(path).find("<ruler label=\"0 R \""), std::string::npos);
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(files_in(dir.path()).size(), 2u);
}

// Every attribute the file keeps of a markup, as read from its widget in
// view i, for comparing a markup before saving and after loading.
struct Looks {
  std::string label;
  std::vector<double> numbers;
  // The numbers are compared exactly, without a tolerance, since the file is meant to bring back
  // each double bit for bit. They have no names, so every looks_of must list them in one fixed
  // order.
  bool operator==(const Looks& other) const {
    return label == other.label && numbers == other.numbers;
  }
};
// Three values suit a point, a colour or a scale; the angle passes 9 to take its three points at
// once.
void add(std::vector<double>& numbers, const double* values, int n = 3) {
  numbers.insert(numbers.end(), values, values + n);
}
void add(std::vector<double>& numbers, vtkProperty* property) {
  add(numbers, property->GetColor());
  numbers.push_back(property->GetOpacity());
}
// gtest finds this through the type's namespace and prints both sides with it when a comparison
// fails; without it the message would show only raw bytes.
std::ostream& operator<<(std::ostream& out, const Looks& looks) {
  out << '"' << looks.label << '"';
  for (double n : looks.numbers)
    out << ' ' << n;
  return out;
}

Looks looks_of(fvkFiducialWidget* w) {
  vtkOrientedPolygonalHandleRepresentation3D* seed = w->GetHandleRepresentation();
  // The numbers come to 3 + 4 + 4 + 1 + 3 = 15, as many as the number attributes the file keeps
  // for a fiducial.
  Looks looks{w->Label, {}};
  add(looks.numbers, seed->GetWorldPosition());
  add(looks.numbers, seed->GetProperty());
  add(looks.numbers, seed->GetLabelTextActor()->GetProperty());
  looks.numbers.push_back(w->Sphere->GetRadius());
  add(looks.numbers, seed->GetLabelTextScale());
  return looks;
}
Looks looks_of(fvkDistanceWidget3D* w) {
  Looks looks{w->Label, {}};
  add(looks.numbers, w->Representation->GetPoint1WorldPosition());
  add(looks.numbers, w->Representation->GetPoint2WorldPosition());
  add(looks.numbers, w->HandleRepresentation->GetProperty());
  add(looks.numbers, w->Representation->GetLineProperty());
  // The file has one line colour and opacity for a ruler, but the widget draws with two
  // properties, the line's and the glyph's. Reading both catches a load that sets only one of
  // them.
  add(looks.numbers, w->Representation->GetGlyphActor()->GetProperty());
  add(looks.numbers, w->Representation->GetLabelProperty());
  add(looks.numbers, w->Representation->GetLabelScale());
  return looks;
}
Looks looks_of(fvkAngleWidget3D* w) {
  vtkAngleRepresentation3D* r = w->Representation;
  Looks looks{w->Label, {}};
  double points[3][3];
  r->GetPoint1WorldPosition(points[0]);
  r->GetPoint2WorldPosition(points[1]);
  r->GetCenterWorldPosition(points[2]);
  add(looks.numbers, points[0], 9);
  add(looks.numbers, w->HandleRepresentation->GetProperty());
  // Both rays and the arc are drawn from the file's single line colour, so each must have received
  // it.
  for (vtkActor* part : {r->GetRay1(), r->GetRay2(), r->GetArc()})
    add(looks.numbers, part->GetProperty());
  add(looks.numbers, r->GetTextActor()->GetProperty());
  add(looks.numbers, r->GetTextActorScale());
  return looks;
}
Looks looks_of(fvkLineWidget* w) {
  vtkLineRepresentation* r = w->Representation;
  Looks looks{w->Label, {}};
  add(looks.numbers, r->GetPoint1WorldPosition());
  add(looks.numbers, r->GetPoint2WorldPosition());
  // The two ends have separate properties but a single point colour in the file; both are listed
  // so that an end left at its default is noticed.
  add(looks.numbers, r->GetEndPointProperty());
  add(looks.numbers, r->GetEndPoint2Property());
  add(looks.numbers, r->GetLineProperty());
  add(looks.numbers, r->GetTextActor()->GetProperty());
  add(looks.numbers, r->GetTextActor()->GetScale());
  return looks;
}

// Each markup's looks in each view, in list order.
template <class Manager>
std::vector<Looks> all_looks(Manager& manager) {
  // The widget type is taken from what the manager's GetFirstWidget returns; inside decltype the
  // call is never run, so the nullptr is harmless. That type picks the looks_of overload. With
  // markups outside and views inside, equal positions in two lists mean the same markup in the
  // same view.
  std::vector<Looks> all;
  for (fvkMarkupGroup* group : manager.Markups)
    for (std::size_t i = 0; i < group->Size(); ++i)
      all.push_back(looks_of(group->template Get<std::remove_pointer_t<
                                 decltype(manager.GetFirstWidget(nullptr))>>(i)));
  return all;
}

// Colours, opacities and sizes no markup starts with, different in each
// widget part, set on every widget of the markup as the commands do.
void restyle(fvkMarkupGroup* group, fvkFiducialWidget*) {
  // The unnamed second parameter only selects the overload and is never read. All views are styled
  // alike, so it does not matter from which of them a manager takes what it writes.
  for (std::size_t i = 0; i < group->Size(); ++i) {
    auto* w = group->Get<fvkFiducialWidget>(i);
    vtkOrientedPolygonalHandleRepresentation3D* seed = w->GetHandleRepresentation();
    seed->GetProperty()->SetColor(0.1, 0.2, 1.0 / 3);
    seed->GetProperty()->SetOpacity(0.7);
    seed->GetLabelTextActor()->GetProperty()->SetColor(0.4, 0.5, 0.6);
    seed->GetLabelTextActor()->GetProperty()->SetOpacity(0.3);
    w->Sphere->SetRadius(2.75);
    // Three different factors, so that scales stored under the wrong axis would not compare equal.
    seed->SetLabelTextScale(1.1, 1.2, 1.3);
  }
}
void restyle(fvkMarkupGroup* group, fvkDistanceWidget3D*) {
  for (std::size_t i = 0; i < group->Size(); ++i) {
    auto* w = group->Get<fvkDistanceWidget3D>(i);
    w->HandleRepresentation->GetProperty()->SetColor(0.11, 0.22, 0.33);
    w->HandleRepresentation->GetProperty()->SetOpacity(0.44);
    // Line and glyph are given the same look on purpose: the file holds one line colour, so two
    // different ones could not come back.
    for (vtkProperty* line :
         {w->Representation->GetLineProperty(), w->Representation->GetGlyphActor()->GetProperty()}) {
      line->SetColor(0.55, 0.66, 0.77);
      line->SetOpacity(0.88);
    }
    w->Representation->GetLabelProperty()->SetColor(0.9, 0.8, 0.7);
    w->Representation->GetLabelProperty()->SetOpacity(0.6);
    w->Representation->SetLabelScale(3.5, 3.5, 3.5);
  }
}
void restyle(fvkMarkupGroup* group, fvkAngleWidget3D*) {
  for (std::size_t i = 0; i < group->Size(); ++i) {
    auto* w = group->Get<fvkAngleWidget3D>(i);
    vtkAngleRepresentation3D* r = w->Representation;
    w->HandleRepresentation->GetProperty()->SetColor(0.2, 0.3, 0.4);
    w->HandleRepresentation->GetProperty()->SetOpacity(0.5);
    for (vtkActor* part : {r->GetRay1(), r->GetRay2(), r->GetArc()}) {
      part->GetProperty()->SetColor(0.6, 0.7, 0.8);
      part->GetProperty()->SetOpacity(0.9);
    }
    // 1/7 has no exact binary value, so a colour written with too few digits would come back
    // changed.
    r->GetTextActor()->GetProperty()->SetColor(1.0 / 7, 0.25, 0.125);
    r->GetTextActor()->GetProperty()->SetOpacity(0.375);
    double scale[3] = {4, 5, 6};
    r->SetTextActorScale(scale);
  }
}
void restyle(fvkMarkupGroup* group, fvkLineWidget*) {
  for (std::size_t i = 0; i < group->Size(); ++i) {
    vtkLineRepresentation* r = group->Get<fvkLineWidget>(i)->Representation;
    for (vtkProperty* end : {r->GetEndPointProperty(), r->GetEndPoint2Property()}) {
      end->SetColor(0.3, 0.2, 0.1);
      end->SetOpacity(0.65);
    }
    r->SetLineColor(0.15, 0.35, 0.55);
    r->GetLineProperty()->SetOpacity(0.45);
    r->GetTextActor()->GetProperty()->SetColor(0.95, 0.85, 0.75);
    r->GetTextActor()->GetProperty()->SetOpacity(0.25);
    r->GetTextActor()->SetScale(7, 7, 7);
  }
}

using MarkupsFileRoundTrip = HiddenViews;

// Two markups of the kind, the second restyled and relabelled, numbered with
// gaps as after deletions; written, then read into a second manager over
// the same views that held other markups of the kind.
template <class Manager, class Create>
void expect_round_trip(HiddenViews& views, Create create) {
  using Widget = std::remove_pointer_t<decltype(std::declval<Manager&>().GetFirstWidget(nullptr))>;
  Manager saved;
  views.Register(saved);
  // Setting Count by hand before each creation leaves the gaps that deletions would, so the
  // numbers of the saved markups differ from the 0 and 1 they get on loading.
  saved.Count = 3;
  ASSERT_NE(create(saved, 0), nullptr);
  saved.Count = 7;
  fvkMarkupGroup* second = create(saved, 1);
  ASSERT_NE(second, nullptr);
  // The null pointer only carries the widget type to the right restyle. The first markup keeps its
  // default looks, so both untouched and changed ones go through the file.
  restyle(second, static_cast<Widget*>(nullptr));
  // The label has a percent sign, which would break a value label's printf format if it were not
  // escaped, and a letter of two bytes.
  saved.SetMarkupLabel(second, "7 50% of 3/4 é");
  pugi::xml_document document;
  ASSERT_TRUE(saved.WriteXml(document));

  Manager loaded;
  views.Register(loaded);
  // Three markups at other points are there beforehand. Reading must replace them: adding to them
  // would give five markups, and reusing them without moving them would give the wrong points.
  create(loaded, 2);
  create(loaded, 3);
  create(loaded, 4);
  ASSERT_TRUE(loaded.ReadXml(document));
  ASSERT_EQ(loaded.Markups.size(), 2u);
  // Two markups in four views give eight entries on each side, compared in order, so the order of
  // the markups is checked too.
  EXPECT_EQ(all_looks(loaded), all_looks(saved));
  for (int n = 0; n < 2; ++n)
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_EQ(loaded.Markups[n]->template Get<Widget>(i)->Id, n) << "numbered afresh";
  // The count follows the markups read, so the next one created continues after them.
  EXPECT_EQ(loaded.Count, 2);

  // A document without the kind leaves the markups as they are.
  pugi::xml_document other;
  EXPECT_FALSE(loaded.ReadXml(other));
  EXPECT_EQ(loaded.Markups.size(), 2u);
}

TEST_F(MarkupsFileRoundTrip, EachKindComesBackWithItsPointsLooksAndLabels) {
  // Rows 0 and 1 are the markups saved, rows 2 to 4 the ones the second manager holds before it
  // reads. Fiducials use a alone, rulers and lines a and b, and angles take c as their vertex.
  const double a[5][3] = {{1.5, -2.25, 1.0 / 3}, {10, 20, 30}, {-7, 0.1, 99}, {4, 4, 4}, {0, 1, 0}};
  const double b[5][3] = {{12.5, 3, -1}, {-10, 0, 5e-9}, {1e6, 2, 3}, {5, 5, 5}, {0, 0, 1}};
  const double c[5][3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}};
  expect_round_trip<fvkFiducialWidgetManager>(
      *this, [&](fvkFiducialWidgetManager& m, int i) { return m.CreateMarkupAt(a[i]); });
  expect_round_trip<fvkDistanceWidget3DManager>(
      *this, [&](fvkDistanceWidget3DManager& m, int i) { return m.CreateMarkupAt(a[i], b[i]); });
  expect_round_trip<fvkAngleWidget3DManager>(*this, [&](fvkAngleWidget3DManager& m, int i) {
    return m.CreateMarkupAt(a[i], b[i], c[i]);
  });
  expect_round_trip<fvkLineWidgetManager>(
      *this, [&](fvkLineWidgetManager& m, int i) { return m.CreateMarkupAt(a[i], b[i]); });
}

TEST_F(MarkupsFileRoundTrip, ValueLabelsFollowTheStoredLabelAndMissingSizesReadAsZero) {
  pugi::xml_document document;
  // The text goes straight into the document, so the managers meet it without the checks made when
  // a file is loaded. The element inside Lines is named ruler and is still read as a line.
  ASSERT_TRUE(document.load_string(
      "<Rulers><ruler pos2x=\"10\"/></Rulers><Fiducials><fiducial label=\"5 F\"/></Fiducials>"
      "<Lines><ruler label=\"2 L %d\" pos2x=\"1\"/></Lines>"));
  fvkDistanceWidget3DManager rulers;
  fvkFiducialWidgetManager fiducials;
  fvkLineWidgetManager lines;
  Register(rulers);
  Register(fiducials);
  Register(lines);
  ASSERT_TRUE(rulers.ReadXml(document));
  ASSERT_TRUE(fiducials.ReadXml(document));
  ASSERT_TRUE(lines.ReadXml(document));

  fvkDistanceWidget3D* ruler = rulers.GetFirstWidget(rulers.Markups.at(0));
  EXPECT_EQ(ruler->Label, "");
  // An empty label leaves just the part that prints the value, so the text starts with the space
  // before the colon.
  EXPECT_STREQ(ruler->Representation->GetLabelFormat(), " :%6.1f mm");
  fvkFiducialWidget* fiducial = fiducials.GetFirstWidget(fiducials.Markups.at(0));
  // A missing psize is taken as the 0 it reads as; no default radius steps in.
  EXPECT_EQ(fiducial->Sphere->GetRadius(), 0);
  EXPECT_STREQ(fiducial->GetHandleRepresentation()->GetLabelText(), "5 F");
  fvkLineWidget* line = lines.GetFirstWidget(lines.Markups.at(0));
  // The label becomes part of a printf format, so its percent sign is doubled: "2 L %d" is stored
  // as "2 L %%d" and shown as typed, and the length stays the only value the format asks for.
  EXPECT_STREQ(line->Representation->GetDistanceAnnotationFormat(), "2 L %%d :%-#7.2lf mm");

  // Without registered views nothing is read.
  fvkAngleWidget3DManager unregistered;
  EXPECT_FALSE(unregistered.ReadXml(document));
}

TEST_F(MarkupsFileRoundTrip, AFiducialStillWaitingForItsClickIsNotWritten) {
  fvkFiducialWidgetManager fiducials;
  Register(fiducials);
  pugi::xml_document document;
  EXPECT_FALSE(fiducials.WriteXml(document)) << "no fiducial, no element";
  EXPECT_FALSE(document.first_child());
  const double point[3] = {1, 2, 3};
  // This one has no position yet and stays in the list next to the placed one, so the writer has
  // to pass over it and still write the other.
  fiducials.CreateMarkup();
  fiducials.CreateMarkupAt(point);
  ASSERT_TRUE(fiducials.WriteXml(document));
  const pugi::xml_node element = document.child("Fiducials");
  ASSERT_TRUE(element);
  EXPECT_EQ(std::distance(element.begin(), element.end()), 1);
  // The label tells which of the two was written: the second, placed one.
  EXPECT_STREQ(element.first_child().attribute("label").value(), "1");
}

} // namespace
