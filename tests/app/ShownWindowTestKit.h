#pragma once

// A shown main window with real volumes and surfaces for the command tests,
// and the answer to the Yes/No question a deleting command asks.

#include "FltkTestKit.h"
#include "Fle_Dialog.h"
#include "Fle_StatusBar.h"
#include "Fle_Box.h"
#include "Fle_Button.h"
#include "ScratchHome.h"
#include "fvkLookAndFeel.h"
#include "fvkMainWindow.h"
#include "fvkPolyWindow.h"
#include "fvkSurface.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>

#include <vtkLODActor.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <string>

namespace TVX::testing {

// Answers the next Yes/No dialog with Yes or No once it is laid out, and
// counts the dialogs answered.
class QuestionAnswer {
public:
  void next(bool yes) {
    run_later(0.05, [this, yes] { answer(yes); });
  }
  int asked = 0;

private:
  void answer(bool yes) {
    auto* dialog = dynamic_cast<Fle_Dialog*>(Fl::modal());
    if (!dialog || dialog->ok_button->x() == 0) {
      run_later(0.02, [this, yes] { answer(yes); });
      return;
    }
    ++asked;
    Fl_Button* button = yes ? dialog->ok_button : dialog->cancel_button;
    send_click(*button, button->x() + button->w() / 2, button->y() + button->h() / 2);
  }
};

class ShownWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    apply_look_and_feel();
    window.show();
    ASSERT_TRUE(run_until([&] { return window.shown() && window.visible(); }, 5));
  }

  // A volume read from the shared data, made the current one as an import
  // makes it.
  fvkVolume* add_volume(const std::string& name, const std::string& relative,
                        const std::string& extension) {
    fvkVolume* volume =
        window.VolumeWindow->AddImageFileVolume(name, test_data_path(relative), extension);
    if (volume)
      window.ActivateImportedVolume(volume);
    return volume;
  }
  fvkSurface* add_surface(const std::string& name, const std::string& relative) {
    fvkSurface* surface = window.PolyWindow->Surfaces.Add(name, test_data_path(relative));
    if (!surface || !surface->Load())
      return nullptr;
    window.PolyWindow->Renderer->AddActor(surface->LodActor);
    return surface;
  }
  // What a right click on an object item of the tree leaves behind.
  void click_in_tree(const char* category, const std::string& label) {
    window.ClickedCategory = category;
    window.ClickedLabel = label;
  }
  std::string status() const { return window.status_bar->message_box->text; }

  ScratchHome home;
  QuestionAnswer question;
  ModalWatchdog watchdog{60};
  fvkMainWindow window{0, nullptr, 1200, 900};
};

} // namespace TVX::testing
