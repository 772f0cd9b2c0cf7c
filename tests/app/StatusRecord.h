#pragma once

// The status bar's texts while a command runs, as a user sees them go by,
// each marked drawn once a pass of the event loop found the bar with
// nothing left to draw.

#include "Fle_Box.h"
#include "Fle_StatusBar.h"
#include "fvkMainWindow.h"

#include <FL/Fl.H>

#include <string>
#include <vector>

namespace TVX::testing {

class StatusRecord {
public:
  struct Text {
    std::string text;
    bool drawn;
  };

  explicit StatusRecord(fvkMainWindow& window) : box(*window.status_bar->message_box) {
    Fl::add_check(Record, this);
  }
  ~StatusRecord() { Fl::remove_check(Record, this); }
  StatusRecord(const StatusRecord&) = delete;
  StatusRecord& operator=(const StatusRecord&) = delete;

  // The texts that begin with the prefix, in their order.
  std::vector<Text> StartingWith(const std::string& prefix) const {
    std::vector<Text> found;
    for (const Text& text : texts)
      if (text.text.rfind(prefix, 0) == 0)
        found.push_back(text);
    return found;
  }
  // The percents of the texts "<prefix>N%", in their order.
  std::vector<int> Percents(const std::string& prefix) const {
    std::vector<int> percents;
    for (const Text& text : StartingWith(prefix))
      if (text.text.size() > prefix.size() && text.text.back() == '%')
        percents.push_back(std::stoi(text.text.substr(prefix.size())));
    return percents;
  }

  std::vector<Text> texts;

private:
  static void Record(void* data) {
    auto* self = static_cast<StatusRecord*>(data);
    if (self->texts.empty() || self->texts.back().text != self->box.text)
      self->texts.push_back({self->box.text, false});
    else if (!self->box.damage())
      self->texts.back().drawn = true;
  }
  Fle_Box& box;
};

} // namespace TVX::testing
