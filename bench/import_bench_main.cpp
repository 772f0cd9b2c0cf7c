// Times FILE / Add DICOM... as the user runs it, against the DICOM loader's
// own time on the same folder in the same process:
//   loader   fvkDicomLoader::Load (through the helper) and the conversion
//   command  the menu callback from the chosen folder to all four views
//            rendered with the panel and the tree updated, on a window
//            started as the program starts (its empty views drawn once)
// and, on a fresh window, the command's steps one by one: the folder search,
// the volume view's add (loader, conversion, scene), the activation (slice
// views, panel, marks, tree, layout, camera) and the first render of the
// four views. Each figure is the median of RUNS runs. Prints one line per
// figure and, last, "BENCH ratio=R" (command / loader).
//   import_bench DICOM_FOLDER [RUNS]
#include "BenchKit.h"
#include "MainWindowViews.h"
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "Fle_Strings.h"
#include "Fle_System.h"
#include "NativeChooser.h"
#include "NativeChooserBackend.h"
#include "fvkDicomLoader.h"
#include "fvkFileCommands.h"
#include "fvkFixedPointVolumeRayCastMapper.h"
#include "fvkImportRules.h"
#include "fvkLookAndFeel.h"
#include "fvkMainWindow.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"
#include "fvkPolyWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>

#include <FL/Fl.H>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace TVX;

using TVX::bench::view_widgets;

namespace {

using bench::Clock;
using bench::median;
using bench::seconds_since;

double time_of(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return seconds_since(start);
}

// The folder dialog answered with the benchmark's folder.
class ChosenFolder : public NativeChooser {
public:
  explicit ChosenFolder(std::string folder) : folder_(std::move(folder)) {}
  void type(int) override {}
  void title(const char*) override {}
  void filter(const char*) override {}
  void filter_value(int) override {}
  int filter_value() const override { return 0; }
  void preset_file(const char*) override {}
  int show() override { return 0; }
  int count() const override { return 1; }
  const char* filename(int) const override { return folder_.c_str(); }

private:
  std::string folder_;
};

// Whether every view on screen has had its first draw, which adopts its
// context: until then its render window is not ready for rendering.
bool shown_views_drawn(fvkMainWindow& window) {
  for (vtkFlRenderWindowInteractor* view : view_widgets(window)) {
    auto* render_window = vtkGenericOpenGLRenderWindow::SafeDownCast(view->GetRenderWindow());
    if (view->visible_r() && render_window && !render_window->GetReadyForRendering())
      return false;
  }
  return true;
}

double start_seconds = 0; // of the last window started

// A main window as the program starts one: shown, its views drawn as the
// event loop draws them before the user can reach the menu, and idle.
std::unique_ptr<fvkMainWindow> start_window() {
  const auto start = Clock::now();
  auto window = std::make_unique<fvkMainWindow>(0, nullptr, 1400, 900);
  window->LoadSettings();
  window->show();
  while (!(window->visible() && shown_views_drawn(*window)) && seconds_since(start) < 60)
    Fl::wait(0.01);
  Fl::flush();
  start_seconds = seconds_since(start);
  if (!shown_views_drawn(*window)) {
    std::cerr << "the views were not drawn within a minute of the start\n";
    std::exit(1);
  }
  // What the window system sends after the first draws (exposures of the
  // views) is drawn while the program waits for the user.
  for (int i = 0; i < 25; ++i)
    Fl::wait(0.02);
  return window;
}

// Renders the four views the default layout shows, as their next draw does.
void render_four_views(fvkMainWindow& window) {
  window.VolumeWindow->RenderWindow->Render();
  for (int axis = 0; axis < 3; ++axis)
    window.SliceViews->GetView(axis)->Interactor->GetRenderWindow()->Render();
  Fl::flush();
}

double loader_run(const std::string& folder) {
  return time_of([&] {
    fvkDicomLoader loader;
    vtkImageData* image = loader.Load(folder) ? convert_itk_to_vtk(loader.Image) : nullptr;
    loader.Image = nullptr;
    if (!image) {
      std::cerr << "the loader failed on " << folder << "\n";
      std::exit(1);
    }
    image->Delete();
  });
}

// The folder comes through the chooser, as a user's would.
double command_run() {
  std::unique_ptr<fvkMainWindow> window = start_window();
  const double seconds = time_of([&] {
    add_dicom_cb(window->menu_bar, window.get());
    render_four_views(*window);
  });
  if (window->VolumeWindow->Volumes.size() != 1) {
    std::cerr << "the command imported " << window->VolumeWindow->Volumes.size() << " volumes\n";
    std::exit(1);
  }
  return seconds;
}

// Counts the spans between a start and an end event of one VTK object (the
// frames of a render window, the gradient encodings of a mapper), and their
// time, while it lives. A span may have begun before the count did: then
// `began` is when.
class FrameCount {
public:
  explicit FrameCount(vtkObject* window, unsigned long start_event = vtkCommand::StartEvent,
                      unsigned long end_event = vtkCommand::EndEvent, Clock::time_point began = {})
      : window_(window), start_event_(start_event), start_(began) {
    for (unsigned long event : {start_event, end_event}) {
      auto command = vtkSmartPointer<vtkCallbackCommand>::New();
      command->SetClientData(this);
      command->SetCallback(&FrameCount::Heard);
      tags_.push_back(window->AddObserver(event, command));
    }
  }
  ~FrameCount() {
    for (unsigned long tag : tags_)
      window_->RemoveObserver(tag);
  }
  int frames = 0;
  double seconds = 0;

private:
  static void Heard(vtkObject*, unsigned long event, void* data, void*) {
    auto* self = static_cast<FrameCount*>(data);
    if (event == self->start_event_) {
      self->start_ = Clock::now();
    } else {
      ++self->frames;
      self->seconds += seconds_since(self->start_);
    }
  }
  vtkObject* window_;
  unsigned long start_event_;
  Clock::time_point start_;
  std::vector<unsigned long> tags_;
};

struct StepTimes {
  double search, add, activate, render;
  int volume_frames, slice_frames;
  double volume_frame_seconds, slice_frame_seconds;
  double gradient_seconds, ray_cast_seconds, leaping_seconds, worker_seconds;
  int surface_frames; // the surface view, parked off screen by the default layout
};

StepTimes step_run(const std::string& folder) {
  std::unique_ptr<fvkMainWindow> window = start_window();
  StepTimes times{};
  std::vector<std::string> folders;
  fvkVolume* volume = nullptr;
  times.search = time_of([&] { folders = list_file_folders_sorted(folder, {}, ""); });
  times.add = time_of([&] {
    volume = window->VolumeWindow->AddDicomVolume(get_file_name(folders.front()), folders.front());
  });
  {
    // The add starts the shading pass as it ends; the activation's volume
    // frame waits for what is left of it and takes it over (the pass's own
    // time on its threads is the mapper's to tell).
    FrameCount volume_view(window->VolumeWindow->RenderWindow);
    FrameCount surface_view(window->PolyWindow->RenderWindow);
    FrameCount gradients(volume->FixedPointMapper, vtkCommand::VolumeMapperComputeGradientsStartEvent,
                         vtkCommand::VolumeMapperComputeGradientsEndEvent, Clock::now());
    FrameCount ray_casts(volume->FixedPointMapper, vtkCommand::VolumeMapperRenderStartEvent,
                         vtkCommand::VolumeMapperRenderEndEvent);
    FrameCount leaping(volume->FixedPointMapper->GetSpaceLeapingFilter());
    std::vector<std::unique_ptr<FrameCount>> slice_views;
    for (int axis = 0; axis < 3; ++axis)
      slice_views.push_back(std::make_unique<FrameCount>(
          window->SliceViews->GetView(axis)->Interactor->GetRenderWindow()));
    times.activate = time_of([&] { window->ActivateImportedVolume(volume); });
    times.volume_frames = volume_view.frames;
    times.surface_frames = surface_view.frames;
    times.volume_frame_seconds = volume_view.seconds;
    times.gradient_seconds = gradients.seconds;
    times.ray_cast_seconds = ray_casts.seconds;
    times.leaping_seconds = leaping.seconds;
    times.worker_seconds = volume->FixedPointMapper->GetLastGradientEncodingSeconds();
    for (const auto& view : slice_views) {
      times.slice_frames += view->frames;
      times.slice_frame_seconds += view->seconds;
    }
  }
  times.render = time_of([&] { render_four_views(*window); });
  return times;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: import_bench DICOM_FOLDER [RUNS]\n";
    return 2;
  }
  const std::string folder = argv[1];
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  apply_look_and_feel();
  install_native_chooser_backend([folder] { return std::make_unique<ChosenFolder>(folder); });

  // The series' tag lines and the volume count are not part of the figures.
  std::ostringstream console;
  std::streambuf* const standard_output = std::cout.rdbuf(console.rdbuf());

  loader_run(folder); // the files into the page cache, the helper started once
  std::vector<double> loader, command, start, search, add, activate, render;
  std::vector<double> volume_frames, volume_frame_seconds, slice_frames, slice_frame_seconds;
  std::vector<double> gradient_seconds, ray_cast_seconds, leaping_seconds, worker_seconds;
  std::vector<double> surface_frames;
  for (int i = 0; i < runs; ++i) {
    loader.push_back(loader_run(folder));
    command.push_back(command_run());
    start.push_back(start_seconds);
    const StepTimes steps = step_run(folder);
    search.push_back(steps.search);
    add.push_back(steps.add);
    activate.push_back(steps.activate);
    render.push_back(steps.render);
    volume_frames.push_back(steps.volume_frames);
    volume_frame_seconds.push_back(steps.volume_frame_seconds);
    slice_frames.push_back(steps.slice_frames);
    slice_frame_seconds.push_back(steps.slice_frame_seconds);
    gradient_seconds.push_back(steps.gradient_seconds);
    ray_cast_seconds.push_back(steps.ray_cast_seconds);
    leaping_seconds.push_back(steps.leaping_seconds);
    worker_seconds.push_back(steps.worker_seconds);
    surface_frames.push_back(steps.surface_frames);
  }
  std::cout.rdbuf(standard_output);

  const auto report = [](const char* what, const std::vector<double>& values) {
    std::printf("%-44s %7.3f s\n", what, median(values));
  };
  report("loader (load + conversion)", loader);
  report("command (menu callback + four views drawn)", command);
  report("program start before it (views drawn)", start);
  report("  step: folder search", search);
  report("  step: volume view add (loader, scene)", add);
  report("  step: activation (views, panel, tree)", activate);
  std::printf("%-44s %7.3f s in %g frames\n", "    of it: volume view drawing",
              median(volume_frame_seconds), median(volume_frames));
  report("      of it: ray casting", ray_cast_seconds);
  report("      of it: space-leaping blocks and flags", leaping_seconds);
  std::printf("%-44s %7.3f s in %g frames\n", "    of it: slice views drawing",
              median(slice_frame_seconds), median(slice_frames));
  std::printf("%-44s %7g frames\n", "    of it: surface view (parked) drawing", median(surface_frames));
  report("    shading pass taken by the frame (from the add)", gradient_seconds);
  report("      of it: the pass and blocks on their threads", worker_seconds);
  report("  step: first render of the four views", render);
  std::printf("BENCH ratio=%.2f\n", median(command) / median(loader));
  return 0;
}
