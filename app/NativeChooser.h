#pragma once

namespace TVX {

// One file or folder dialog, as the chooser functions drive it: the calls of
// FLTK's Fl_Native_File_Chooser that they use. Types are that class's Type
// values. Back ends: FLTK's native chooser in the program, a scripted one in
// tests (a GTK dialog cannot be answered by a test).
class NativeChooser {
public:
  virtual ~NativeChooser();

  virtual void type(int chooser_type) = 0;
  virtual void title(const char* text) = 0;
  virtual void filter(const char* patterns) = 0;
  virtual void filter_value(int index) = 0;
  virtual int filter_value() const = 0;
  virtual void preset_file(const char* name) = 0;
  // Blocks until the dialog closes: 0 chosen, 1 cancelled, -1 failed.
  virtual int show() = 0;
  virtual int count() const = 0;
  // The i-th chosen path; callers keep i within 0 .. count() - 1.
  virtual const char* filename(int i) const = 0;
};

} // namespace TVX
