#pragma once

// What an input slider of the panel shows the user: the place of its knob
// and the text of its number field, which must agree.

#include "Fle_InputSlider.h"

#include <FL/Fl_Int_Input.H>
#include <FL/Fl_Slider.H>

#include <ostream>
#include <string>

namespace TVX::testing {

struct Shown {
  int knob;
  std::string field;
  bool operator==(const Shown& o) const { return knob == o.knob && field == o.field; }
};

inline std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << "knob " << s.knob << ", field \"" << s.field << "\"";
}

inline Shown shown(const Fle_InputSlider* s) {
  return {static_cast<int>(s->slider->value()), s->input->value()};
}

} // namespace TVX::testing
