/*
 * Runs the native file and folder dialogs. The public choosers differ in the type, filter list and
 * preset name they hand to run_chooser, which sets up the holder's chooser, shows it and returns
 * the number of paths. The paths stay in the chooser, so native_chooser_filename must be given the
 * same holder afterwards. The filter line passes through the shared ChooserFilterMemory, read
 * before the dialog and written back after it.
 */
#include "NativeFileChoosers.h"

#include "ChooserFilterMemory.h"

#include <FL/Fl.H>
#include <FL/Fl_Native_File_Chooser.H>

#include <string>

namespace TVX {

namespace {
const char* text_or_empty(const char* text) { return text ? text : ""; }

// A window's title bar has one line: a line break would show as a box.
std::string one_line(const char* text) {
  std::string line = text_or_empty(text);
  for (char& c : line)
    if (c == '\n' || c == '\r' || c == '\t')
      c = ' ';
  return line;
}

int run_chooser(NativeChooserHolder& holder, int chooser_type, const char* filter_list,
                const char* title, const char* preset_file) {
  ChooserFilterMemory& memory = ChooserFilterMemory::shared();
  // Must come before filter_index() is read below: for a new list it resets the index, which would
  // otherwise belong to the previous list.
  memory.remember(filter_list);

  NativeChooser& chooser = holder.acquire();
  chooser.type(chooser_type);
  const std::string title_line = one_line(title);
  chooser.title(title_line.c_str());
  chooser.filter(text_or_empty(filter_list));
  chooser.filter_value(memory.filter_index());
  if (preset_file)
    chooser.preset_file(preset_file);

  const int outcome = chooser.show();
  // Paths count after outcome 0 alone, and a null first path makes the result 0 even if count() is
  // positive.
  const int chosen =
      (outcome == 0 && chooser.count() > 0 && chooser.filename(0)) ? chooser.count() : 0;
  // Stored whatever the outcome, so a filter line picked before cancelling is kept too.
  memory.filter_index(chooser.filter_value());
  // The dialog took the mouse and keyboard; no button or modifier released
  // while it was up may count as still held.
  Fl::e_state = 0;
  return chosen;
}
} // namespace

int chooser_type_of_kind(int kind) {
  switch (kind) {
  case choose_several_files: return Fl_Native_File_Chooser::BROWSE_MULTI_FILE;
  case choose_file_to_save: return Fl_Native_File_Chooser::BROWSE_SAVE_FILE;
  case choose_folder: return Fl_Native_File_Chooser::BROWSE_DIRECTORY;
  // choose_one_file lands here along with unknown kinds.
  default: return Fl_Native_File_Chooser::BROWSE_FILE;
  }
}

int native_file_chooser(NativeChooserHolder& holder, int kind, const char* filter_list,
                        const char* title, const char* preset_file) {
  return run_chooser(holder, chooser_type_of_kind(kind), filter_list, title, preset_file);
}

int native_file_chooser_open(NativeChooserHolder& holder, const char* filter_list,
                             const char* title, const char* preset_file) {
  return run_chooser(holder, Fl_Native_File_Chooser::BROWSE_FILE, filter_list, title,
                     text_or_empty(preset_file));
}

int native_dir_chooser(NativeChooserHolder& holder, const char* title) {
  // The text "none" replaces the remembered list like any other, so a following file chooser with
  // a different list starts on its first line.
  return run_chooser(holder, Fl_Native_File_Chooser::BROWSE_DIRECTORY, "none", title, nullptr);
}

std::string native_chooser_filename(const NativeChooserHolder& holder, int index) {
  const NativeChooser* chooser = holder.chooser();
  // FLTK's chooser checks only the upper bound of the index.
  if (!chooser || index < 0 || index >= chooser->count())
    return {};
  // A null path becomes empty text, since a std::string must not be built from null.
  return text_or_empty(chooser->filename(index));
}

} // namespace TVX
