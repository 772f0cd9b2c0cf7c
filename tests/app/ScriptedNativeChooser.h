#pragma once

// A chooser back end for tests: while a ScriptedChoosers object lives, every
// file or folder dialog of the program is answered from its script instead of
// opening a native dialog, and each request is recorded.

#include "NativeChooser.h"
#include "NativeChooserBackend.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TVX::testing {

// What a dialog was asked, as it stood when it was shown.
struct ChooserRequest {
  int type = -1; // Fl_Native_File_Chooser::Type
  std::string filter;
  std::string title;
  std::optional<std::string> preset; // empty when no name was proposed
  int filter_index = -1;             // the line the dialog opened on
};

// How the scripted user answers one dialog.
struct ChooserAnswer {
  int outcome = 0; // 0 chosen, 1 cancelled, -1 failed
  std::vector<std::string> paths;
  int filter_index = 0; // the filter line selected when the dialog closed

  static ChooserAnswer choose(std::vector<std::string> paths, int filter_index = 0) {
    return {0, std::move(paths), filter_index};
  }
  static ChooserAnswer cancel(int filter_index = 0) { return {1, {}, filter_index}; }
  static ChooserAnswer fail(int filter_index = 0) { return {-1, {}, filter_index}; }
};

class ScriptedChoosers {
public:
  ScriptedChoosers() {
    previous_ = install_native_chooser_backend(
        [this]() -> std::unique_ptr<NativeChooser> { return std::make_unique<Dialog>(*this); });
  }
  ~ScriptedChoosers() { install_native_chooser_backend(std::move(previous_)); }
  ScriptedChoosers(const ScriptedChoosers&) = delete;
  ScriptedChoosers& operator=(const ScriptedChoosers&) = delete;

  // Queues the answer of the next dialog; a dialog with none queued is cancelled.
  void answer(ChooserAnswer next) { answers_.push_back(std::move(next)); }

  std::vector<ChooserRequest> requests;
  int made = 0; // chooser objects made
  int live = 0; // chooser objects not yet released
  int out_of_range_reads = 0; // paths asked for by an index the dialog has not

private:
  class Dialog : public NativeChooser {
  public:
    explicit Dialog(ScriptedChoosers& script) : script_(script) {
      ++script_.made;
      ++script_.live;
    }
    ~Dialog() override { --script_.live; }

    void type(int chooser_type) override { request_.type = chooser_type; }
    void title(const char* text) override { request_.title = text ? text : ""; }
    void filter(const char* patterns) override { request_.filter = patterns ? patterns : ""; }
    void filter_value(int index) override { filter_index_ = index; }
    int filter_value() const override { return filter_index_; }
    void preset_file(const char* name) override {
      request_.preset = name ? std::optional<std::string>(name) : std::nullopt;
    }
    int show() override {
      request_.filter_index = filter_index_;
      script_.requests.push_back(request_);
      ChooserAnswer answer = ChooserAnswer::cancel(filter_index_);
      if (!script_.answers_.empty()) {
        answer = std::move(script_.answers_.front());
        script_.answers_.pop_front();
      }
      paths_ = answer.outcome == 0 ? answer.paths : std::vector<std::string>{};
      filter_index_ = answer.filter_index;
      return answer.outcome;
    }
    int count() const override { return static_cast<int>(paths_.size()); }
    const char* filename(int i) const override {
      if (i >= 0 && i < count())
        return paths_[i].c_str();
      ++script_.out_of_range_reads;
      return nullptr;
    }

  private:
    ScriptedChoosers& script_;
    ChooserRequest request_;
    int filter_index_ = 0;
    std::vector<std::string> paths_;
  };

  NativeChooserBackend previous_;
  std::deque<ChooserAnswer> answers_;
};

} // namespace TVX::testing
