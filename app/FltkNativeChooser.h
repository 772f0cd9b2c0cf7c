#pragma once

#include "NativeChooser.h"

#include <memory>

class Fl_Native_File_Chooser;

namespace TVX {

// The program's back end: FLTK's native chooser (a GTK dialog when GTK is
// installed, else FLTK's own).
class FltkNativeChooser : public NativeChooser {
public:
  FltkNativeChooser();
  ~FltkNativeChooser() override;

  void type(int chooser_type) override;
  void title(const char* text) override;
  void filter(const char* patterns) override;
  void filter_value(int index) override;
  int filter_value() const override;
  void preset_file(const char* name) override;
  int show() override;
  int count() const override;
  const char* filename(int i) const override;

  const Fl_Native_File_Chooser& chooser() const { return *chooser_; }

private:
  std::unique_ptr<Fl_Native_File_Chooser> chooser_;
};

} // namespace TVX
