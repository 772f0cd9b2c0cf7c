#include "fvkStatusProgress.h"

#include "Fle_StatusBar.h"

#include <FL/Fl.H>

#include <utility>

namespace TVX {

fvkStatusProgress::fvkStatusProgress(Fle_StatusBar& bar, std::string text)
    : Bar(bar), Label(std::move(text)),
      Sink([this](double fraction) { ShowFraction(fraction); }, [this] { ShowWaiting(); }) {
  Show(Label);
}

std::string fvkStatusProgress::WorkText(const std::string& work, std::size_t index,
                                        std::size_t count) {
  if (count < 2)
    return work + "...";
  return work + " (" + std::to_string(index + 1) + " of " + std::to_string(count) + ")...";
}

std::string fvkStatusProgress::Text(const std::string& text, double fraction) {
  return text + " " + std::to_string(static_cast<int>(fraction * 100)) + "%";
}

std::string fvkStatusProgress::WaitingText(const std::string& text, int seconds) {
  return text + " " + std::to_string(seconds) + " s";
}

void fvkStatusProgress::ShowFraction(double fraction) {
  FractionShown = true;
  Show(Text(Label, fraction));
}

// Once a percent is shown, the time would only hide it.
void fvkStatusProgress::ShowWaiting() {
  const auto spent = std::chrono::steady_clock::now() - Start;
  const int seconds = static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(spent).count());
  Show(FractionShown || seconds == 0 ? Shown : WaitingText(Label, seconds));
}

// Posting the same text again would still run the event loop; the window is
// drawn either way.
void fvkStatusProgress::Show(const std::string& shown) {
  if (shown == Shown) {
    Fl::check();
    return;
  }
  Shown = shown;
  Bar.show_message(Shown, 3600);
}

} // namespace TVX
