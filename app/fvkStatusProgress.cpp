#include "fvkStatusProgress.h"

#include "Fle_StatusBar.h"

#include <utility>

namespace TVX {

fvkStatusProgress::fvkStatusProgress(Fle_StatusBar& bar, std::string text)
    : Sink([&bar, text = std::move(text)](double fraction) {
        bar.show_message(Text(text, fraction), 3600);
      }) {}

std::string fvkStatusProgress::Text(const std::string& text, double fraction) {
  return text + " " + std::to_string(static_cast<int>(fraction * 100)) + "%";
}

} // namespace TVX
