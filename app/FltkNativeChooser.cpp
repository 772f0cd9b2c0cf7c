/*
 * Forwards each call unchanged to one owned Fl_Native_File_Chooser, so FLTK sees the calls in the
 * order the chooser functions make them.
 */
#include "FltkNativeChooser.h"

#include <FL/Fl_Native_File_Chooser.H>

namespace TVX {

// BROWSE_FILE is just the starting type; a type() call before show() replaces it.
FltkNativeChooser::FltkNativeChooser()
    : chooser_(std::make_unique<Fl_Native_File_Chooser>(Fl_Native_File_Chooser::BROWSE_FILE)) {}

// Defaulted here because unique_ptr needs the complete FLTK class to delete it, and the header
// merely declares that class.
FltkNativeChooser::~FltkNativeChooser() = default;

void FltkNativeChooser::type(int chooser_type) { chooser_->type(chooser_type); }
void FltkNativeChooser::title(const char* text) { chooser_->title(text); }
void FltkNativeChooser::filter(const char* patterns) { chooser_->filter(patterns); }
void FltkNativeChooser::filter_value(int index) { chooser_->filter_value(index); }
int FltkNativeChooser::filter_value() const { return chooser_->filter_value(); }
void FltkNativeChooser::preset_file(const char* name) { chooser_->preset_file(name); }
int FltkNativeChooser::show() { return chooser_->show(); }
int FltkNativeChooser::count() const { return chooser_->count(); }
const char* FltkNativeChooser::filename(int i) const { return chooser_->filename(i); }

} // namespace TVX
