/*
 * Observes a render window's end event and adds one to a public counter each time it fires. The
 * raw window pointer is used again on destruction, so the window must outlive the counter.
 */
#pragma once

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>

namespace TVX::testing {

// Counts the frames a render window finishes while it lives.
class FrameCount {
public:
  explicit FrameCount(vtkRenderWindow* window) : window_(window) {
    auto command = vtkSmartPointer<vtkCallbackCommand>::New();
    // The observer keeps this address, so the object must not be copied or moved.
    command->SetClientData(this);
    command->SetCallback([](vtkObject*, unsigned long, void* self, void*) { ++static_cast<FrameCount*>(self)->frames; });
    tag_ = window->AddObserver(vtkCommand::EndEvent, command);
  }
  ~FrameCount() { window_->RemoveObserver(tag_); }
  FrameCount(const FrameCount&) = delete;
  FrameCount& operator=(const FrameCount&) = delete;
  int frames = 0;

private:
  vtkRenderWindow* window_;
  unsigned long tag_;
};

} // namespace TVX::testing
