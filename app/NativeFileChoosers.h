#pragma once

#include "NativeChooserHolder.h"

#include <string>

namespace TVX {

// Kinds of native_file_chooser; any other value asks for one existing file.
enum NativeChooserKind {
  choose_one_file = 0,
  choose_several_files = 1,
  choose_file_to_save = 2,
  choose_folder = 3,
};

// The Fl_Native_File_Chooser type that a chooser kind opens.
int chooser_type_of_kind(int kind);

// Runs a file or folder dialog of the given kind with a filter list (FLTK's
// "name\tpattern" lines separated by newlines), a title and, when not null,
// a proposed file name. Returns how many paths were chosen: 0 when the user
// cancelled or the dialog failed. The dialog opens on the filter line picked
// last time when the list is the same as the last chooser's.
int native_file_chooser(NativeChooserHolder& holder, int kind, const char* filter_list,
                        const char* title, const char* preset_file = nullptr);

// One existing file; the proposed name is passed even when empty.
int native_file_chooser_open(NativeChooserHolder& holder, const char* filter_list,
                             const char* title, const char* preset_file);

// One folder.
int native_dir_chooser(NativeChooserHolder& holder, const char* title);

// The index-th chosen path (from 0); empty when the holder is empty or the
// index is out of range.
std::string native_chooser_filename(const NativeChooserHolder& holder, int index);

} // namespace TVX
