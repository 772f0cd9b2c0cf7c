#pragma once

// Answers the application's modal dialogs from a test: the command under
// test runs the dialog's own loop, so the answer is queued beforehand and
// given from that loop once the dialog is laid out.

#include "Fle_Button.h"
#include "Fle_Dialog.h"
#include "FltkTestKit.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Help_View.H>

#include <functional>
#include <string>
#include <vector>

namespace TVX::testing {

// Answers the next dialogs in turn: each is shown to `look` (which may read
// and change its widgets), then confirmed (OK, Yes) or refused (Cancel, No).
class DialogAnswers {
public:
  using Look = std::function<void(Fle_Dialog&)>;

  DialogAnswers() = default;
  DialogAnswers(const DialogAnswers&) = delete;
  DialogAnswers& operator=(const DialogAnswers&) = delete;
  // Answers still queued when the case ends are dropped with their poll:
  // it must not answer a dialog of the next case run in this process.
  ~DialogAnswers() { Fl::remove_timeout(poll, this); }

  void confirm_next(Look look = nullptr) { queue(true, std::move(look)); }
  void refuse_next(Look look = nullptr) { queue(false, std::move(look)); }

  int answered = 0;
  // The text of every question answered (a dialog showing formatted text).
  std::vector<std::string> questions;

private:
  void queue(bool confirm, Look look) {
    pending_.push_back({confirm, std::move(look)});
    if (pending_.size() == 1)
      Fl::add_timeout(0.05, poll, this);
  }

  static void poll(void* data) { static_cast<DialogAnswers*>(data)->answer_when_shown(); }

  void answer_when_shown() {
    auto* dialog = dynamic_cast<Fle_Dialog*>(Fl::modal());
    if (!dialog || !dialog->ok_button || dialog->ok_button->x() == 0)
      return Fl::add_timeout(0.02, poll, this);
    Pending next = pending_.front();
    pending_.erase(pending_.begin());
    for (Fl_Help_View* text : all_of<Fl_Help_View>(dialog))
      questions.push_back(text->value() ? text->value() : "");
    if (next.look)
      next.look(*dialog);
    Fle_Button* button = next.confirm ? dialog->ok_button : dialog->cancel_button;
    send_click(*button, button->x() + button->w() / 2, button->y() + button->h() / 2);
    ++answered;
    if (!pending_.empty())
      Fl::add_timeout(0.05, poll, this);
  }

  struct Pending {
    bool confirm;
    Look look;
  };
  std::vector<Pending> pending_;
};

} // namespace TVX::testing
