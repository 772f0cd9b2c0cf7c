/*
 * Drives the native file choosers through ScriptedChoosers, which takes the place of the real
 * dialog back end while it lives, hands out queued answers and records each request. A test queues
 * an answer, calls a chooser function with a holder, then checks the returned path count and the
 * recorded requests. The holder keeps one dialog object for repeated use, while the last filter
 * list and its picked line live in a process-wide ChooserFilterMemory, so they outlast the
 * holders. Two tests go below this level, to the memory itself and to the FLTK back end.
 */
#include "ChooserFilterMemory.h"
#include "FltkNativeChooser.h"
#include "NativeChooserBackend.h"
#include "NativeFileChoosers.h"
#include "ScriptedNativeChooser.h"

#include <FL/Fl.H>
#include <FL/Fl_Native_File_Chooser.H>

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

using namespace TVX;
using namespace TVX::testing;

namespace {

// Each line holds a label, a tab and a pattern. Filter indexes count these lines from 0, so 2 is
// the MetaImage line here.
constexpr const char* volume_filters =
    "All Supported Formats\t*.{vti,mhd}\nVTK Image Data\t*.vti\nMetaImage\t*.mhd";
constexpr const char* mesh_filters =
    "All Supported Formats\t*.{ply,stl,obj}\nPLY\t*.ply\nSTL\t*.stl\nOBJ\t*.obj";

// A filter list of exactly n bytes whose lines all differ.
std::string long_filter_list(std::size_t n, char mark = 'a') {
  // Whole lines are added until n is reached, then the surplus is cut, so the last line may be
  // partial. For n = 20, two lines of 15 bytes are built and 20 bytes kept. A different mark makes
  // two lists differ from their first line on.
  std::string list;
  for (int line = 0; list.size() < n; ++line) {
    const std::string number = std::to_string(line);
    list += std::string("Format ") + mark + number + "\t*.f" + number + "\n";
  }
  return list.substr(0, n);
}

// Runs one file chooser with its own holder, as a command does.
int run_one(ScriptedChoosers& script, const char* filters, ChooserAnswer answer) {
  script.answer(std::move(answer));
  NativeChooserHolder holder;
  return native_file_chooser(holder, choose_one_file, filters, "Open");
}

} // namespace

struct KindCase {
  int kind;
  int type;
};

// GoogleTest prints a failing parameter with this operator; without it the message would show raw
// bytes.
std::ostream& operator<<(std::ostream& out, const KindCase& c) {
  return out << "kind " << c.kind << " to type " << c.type;
}

class ChooserKind : public ::testing::TestWithParam<KindCase> {};

// The mapping is checked twice: on the function alone, and in the request that reaches the back
// end.
TEST_P(ChooserKind, OpensItsChooserType) {
  ScriptedChoosers script;
  NativeChooserHolder holder;
  EXPECT_EQ(chooser_type_of_kind(GetParam().kind), GetParam().type);
  native_file_chooser(holder, GetParam().kind, volume_filters, "Title", "volume.vti");
  ASSERT_EQ(script.requests.size(), 1u);
  EXPECT_EQ(script.requests[0].type, GetParam().type);
  EXPECT_EQ(script.requests[0].filter, volume_filters);
  EXPECT_EQ(script.requests[0].title, "Title");
  EXPECT_EQ(script.requests[0].preset, "volume.vti");
}

// Kinds 1 to 3 have their own dialog types; 0, 4 and -1 lie outside that range and fall back to
// opening a single file.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ChooserKind,
    ::testing::Values(KindCase{1, Fl_Native_File_Chooser::BROWSE_MULTI_FILE},
                      KindCase{2, Fl_Native_File_Chooser::BROWSE_SAVE_FILE},
                      KindCase{3, Fl_Native_File_Chooser::BROWSE_DIRECTORY},
                      KindCase{0, Fl_Native_File_Chooser::BROWSE_FILE},
                      KindCase{4, Fl_Native_File_Chooser::BROWSE_FILE},
                      KindCase{-1, Fl_Native_File_Chooser::BROWSE_FILE}));

TEST(NativeChoosers, OpenAndFolderChoosersAskWhatTheirCommandsNeed) {
  ScriptedChoosers script;
  NativeChooserHolder holder;
  native_file_chooser(holder, choose_file_to_save, mesh_filters, "Save", nullptr);
  native_file_chooser_open(holder, mesh_filters, "Open", "");
  native_file_chooser_open(holder, mesh_filters, "Open", nullptr);
  native_dir_chooser(holder, "Folder");

  ASSERT_EQ(script.requests.size(), 4u);
  // A null preset stays unset in the general chooser, whereas the open chooser turns null into an
  // empty name, as request 2 shows.
  EXPECT_EQ(script.requests[0].preset, std::nullopt);
  EXPECT_EQ(script.requests[1].type, Fl_Native_File_Chooser::BROWSE_FILE);
  EXPECT_EQ(script.requests[1].preset, "") << "an empty proposed name is still passed";
  EXPECT_EQ(script.requests[2].preset, "");
  EXPECT_EQ(script.requests[3].type, Fl_Native_File_Chooser::BROWSE_DIRECTORY);
  EXPECT_EQ(script.requests[3].filter, "none");
  EXPECT_EQ(script.requests[3].title, "Folder");
  EXPECT_EQ(script.made, 1) << "one holder keeps one dialog object";
}

TEST(NativeChoosers, ChosenPathsAreCountedAndFetchedByIndexWithinRange) {
  ScriptedChoosers script;
  script.answer(ChooserAnswer::choose({"/data/a.ply", "/data/b.stl"}));
  NativeChooserHolder holder;
  EXPECT_EQ(native_chooser_filename(holder, 0), "") << "an empty holder has no paths";

  EXPECT_EQ(native_file_chooser(holder, choose_several_files, mesh_filters, "Import"), 2);
  EXPECT_EQ(native_chooser_filename(holder, 0), "/data/a.ply");
  EXPECT_EQ(native_chooser_filename(holder, 1), "/data/b.stl");
  // Two paths make 0 and 1 the valid indexes, so 2 is the first one past the end; the extremes
  // cover both ends of the signed range.
  for (int out_of_range : {-1, 2, INT_MAX, INT_MIN})
    EXPECT_EQ(native_chooser_filename(holder, out_of_range), "") << out_of_range;
  EXPECT_EQ(script.out_of_range_reads, 0) << "the index is checked before the dialog is asked";
}

TEST(NativeChoosers, CancelOrFailureGivesZeroAndKeepsTheChooser) {
  ScriptedChoosers script;
  NativeChooserHolder holder;
  script.answer(ChooserAnswer::cancel());
  EXPECT_EQ(native_dir_chooser(holder, "Folder"), 0);
  NativeChooser* first = holder.chooser();
  // Must stop here on null, or the later comparison with this pointer could pass with no chooser
  // at all.
  ASSERT_NE(first, nullptr);

  script.answer(ChooserAnswer::fail());
  EXPECT_EQ(native_dir_chooser(holder, "Folder"), 0);
  script.answer(ChooserAnswer::choose({}));
  EXPECT_EQ(native_dir_chooser(holder, "Folder"), 0) << "chosen, but no path";
  EXPECT_EQ(holder.chooser(), first);
  EXPECT_EQ(native_chooser_filename(holder, 0), "");
  EXPECT_EQ(script.out_of_range_reads, 0);
}

TEST(NativeChoosers, SameFilterListReopensOnTheLinePickedLast) {
  ScriptedChoosers script;
  run_one(script, volume_filters, ChooserAnswer::choose({"/x/a.mhd"}, 2));
  run_one(script, volume_filters, ChooserAnswer::cancel(1)); // a cancel still remembers
  run_one(script, volume_filters, ChooserAnswer::fail(1));
  run_one(script, volume_filters, ChooserAnswer::choose({"/x/b.vti"}, 1));

  ASSERT_EQ(script.requests.size(), 4u);
  // Each request opens on the line the previous dialog ended on: 2 from the first, 1 from the
  // cancel, 1 from the failure.
  EXPECT_EQ(script.requests[1].filter_index, 2);
  EXPECT_EQ(script.requests[2].filter_index, 1);
  EXPECT_EQ(script.requests[3].filter_index, 1);
}

TEST(NativeChoosers, AnotherFilterListOrAFolderChooserStartsOver) {
  ScriptedChoosers script;
  run_one(script, volume_filters, ChooserAnswer::choose({"/x/a.mhd"}, 2));
  run_one(script, mesh_filters, ChooserAnswer::choose({"/x/a.stl"}, 3));
  run_one(script, volume_filters, ChooserAnswer::choose({"/x/a.mhd"}, 2));
  {
    NativeChooserHolder holder;
    script.answer(ChooserAnswer::choose({"/x"}));
    native_dir_chooser(holder, "Folder");
  }
  run_one(script, volume_filters, ChooserAnswer::cancel());

  ASSERT_EQ(script.requests.size(), 5u);
  EXPECT_EQ(script.requests[1].filter_index, 0);
  EXPECT_EQ(script.requests[2].filter_index, 0);
  EXPECT_EQ(script.requests[3].filter_index, 0);
  EXPECT_EQ(script.requests[4].filter_index, 0);
}

TEST(NativeChoosers, HoldersReleaseTheirChoosers) {
  ScriptedChoosers script;
  for (int command = 0; command < 3; ++command)
    run_one(script, volume_filters, ChooserAnswer::choose({"/x/a.vti"}));
  // Three holders make three dialog objects, unlike repeated calls on one holder, which make one.
  EXPECT_EQ(script.made, 3);
  EXPECT_EQ(script.live, 0);
}

TEST(NativeChoosers, NoButtonOrModifierCountsAsHeldAfterADialog) {
  ScriptedChoosers script;
  // Stands for keys and a button pressed as the dialog opens. Their release may go to the dialog
  // instead of FLTK, which would leave them held in this global state.
  Fl::e_state = FL_SHIFT | FL_CTRL | FL_BUTTON1;
  run_one(script, volume_filters, ChooserAnswer::cancel());
  EXPECT_EQ(Fl::e_state, 0);
}

TEST(NativeChoosers, NullTextsAreAskedAsEmpty) {
  ScriptedChoosers script;
  NativeChooserHolder holder;
  native_file_chooser(holder, choose_one_file, nullptr, nullptr);
  ASSERT_EQ(script.requests.size(), 1u);
  EXPECT_EQ(script.requests[0].filter, "");
  EXPECT_EQ(script.requests[0].title, "");
}

TEST(ChooserFilterMemory, LongListsAreKeptByTheirFirst1024BytesWithoutOverrun) {
  ChooserFilterMemory memory;
  const std::string list = long_filter_list(5000);
  memory.remember(list.c_str());
  // The index is set after the list, because remembering a different list resets it to 0.
  memory.filter_index(3);
  EXPECT_EQ(memory.filter_list(), list.substr(0, 1024));

  const std::string same_start = list.substr(0, 1024) + "Other\t*.other";
  memory.remember(same_start.c_str());
  EXPECT_EQ(memory.filter_index(), 3) << "only the first 1024 bytes are compared";

  std::string changed_inside = list;
  // Byte 1023 is the last one compared, and the generated text never contains this character, so
  // the lists are sure to differ.
  changed_inside[1023] = '#';
  memory.remember(changed_inside.c_str());
  EXPECT_EQ(memory.filter_index(), 0);
  EXPECT_EQ(memory.filter_list(), changed_inside.substr(0, 1024));

  const std::string exactly = long_filter_list(1024, 'b');
  memory.remember(exactly.c_str());
  memory.filter_index(2);
  EXPECT_EQ(memory.filter_list(), exactly);
  // The first 1023 bytes match the stored text, so only the length tells the two lists apart.
  memory.remember(exactly.substr(0, 1023).c_str());
  EXPECT_EQ(memory.filter_index(), 0) << "a list one byte shorter is another list";
}

TEST(NativeChoosers, LongFilterListsReopenOnTheRememberedLine) {
  ScriptedChoosers script;
  const std::string list = long_filter_list(3000, 'c');
  run_one(script, list.c_str(), ChooserAnswer::choose({"/x/y"}, 7));
  run_one(script, list.c_str(), ChooserAnswer::cancel(7));
  ASSERT_EQ(script.requests.size(), 2u);
  EXPECT_EQ(script.requests[0].filter, list) << "the dialog gets the whole list";
  EXPECT_EQ(script.requests[1].filter_index, 7);
  EXPECT_EQ(ChooserFilterMemory::shared().filter_list(), list.substr(0, 1024));
}

TEST(FltkNativeChooser, IsTheBackEndWhenNoneIsInstalledAndTakesTheSettings) {
  // No script is alive here, so the real back end is made. The dialog is never shown; the settings
  // are read back from the wrapped FLTK object.
  std::unique_ptr<NativeChooser> chooser = make_native_chooser();
  auto* fltk = dynamic_cast<FltkNativeChooser*>(chooser.get());
  ASSERT_NE(fltk, nullptr);

  fltk->type(Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
  fltk->title("Save Mesh");
  fltk->filter(mesh_filters);
  fltk->filter_value(2);
  fltk->preset_file("mesh.stl");
  EXPECT_EQ(fltk->chooser().type(), Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
  EXPECT_STREQ(fltk->chooser().title(), "Save Mesh");
  EXPECT_STREQ(fltk->chooser().filter(), mesh_filters);
  EXPECT_EQ(fltk->filter_value(), 2);
  EXPECT_STREQ(fltk->chooser().preset_file(), "mesh.stl");
  EXPECT_EQ(fltk->count(), 0);

  {
    // The inner scope ends the script's life before the last check, which expects the FLTK back
    // end again.
    ScriptedChoosers script;
    EXPECT_EQ(dynamic_cast<FltkNativeChooser*>(make_native_chooser().get()), nullptr);
  }
  EXPECT_NE(dynamic_cast<FltkNativeChooser*>(make_native_chooser().get()), nullptr)
      << "the scripted back end is removed with its script";
}
