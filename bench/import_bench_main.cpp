// Times FILE / Add DICOM... as the user waits for it, against dcm2niix
// converting the same folder and the DICOM loader's own time, side by side
// in turns on the same cores:
//   command   the menu callback from the chosen folder until the four views
//             have drawn the volume (the frames the command leaves to the
//             event loop included), on a window started as the program
//             starts (its empty views drawn once)
//   dcm2niix  the folder converted to an uncompressed NIfTI file (DCM2NIIX
//             given), or left out
//   loader    fvkDicomLoader::Load (through the helper) and the conversion
// and, on a fresh window, the command's steps one by one: the folder search,
// the volume view's add (loader, conversion, scene), the activation (slice
// views, panel, marks, tree, layout, fly-to) and what the event loop draws
// after it, with the last run's frames and shading pass on a time line.
// Each figure is the median of RUNS runs. Prints one line per figure and,
// last, "BENCH dcm2niix_ratio=R" (command / dcm2niix) when dcm2niix ran.
//   import_bench DICOM_FOLDER [RUNS [DCM2NIIX]]
#include "BenchKit.h"
#include "MainWindowViews.h"
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "Fle_Strings.h"
#include "Fle_System.h"
#include "NativeChooser.h"
#include "NativeChooserBackend.h"
#include "ParallelFor.h"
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

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <list>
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

// One dcm2niix conversion of the folder into a scratch folder, as a user
// would run it (no compression); the folder is an argument, never shell text.
double dcm2niix_run(const std::string& program, const std::string& folder) {
  std::string scratch = (std::filesystem::temp_directory_path() / "import_bench_XXXXXX").string();
  if (!mkdtemp(scratch.data())) {
    std::cerr << "no scratch folder for dcm2niix\n";
    std::exit(1);
  }
  std::vector<std::string> arguments = {program, "-z", "n", "-o", scratch, "-f", "series", folder};
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  int status = -1;
  const auto start = Clock::now();
  pid_t child = 0;
  const bool spawned = posix_spawn(&child, program.c_str(), &quiet, nullptr, argv.data(), environ) == 0 &&
                       waitpid(child, &status, 0) == child;
  const double seconds = seconds_since(start);
  posix_spawn_file_actions_destroy(&quiet);
  bool converted = false;
  for (const auto& entry : std::filesystem::directory_iterator(scratch))
    converted = converted || entry.path().extension() == ".nii";
  std::filesystem::remove_all(scratch);
  if (!spawned || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !converted) {
    std::cerr << "dcm2niix did not convert " << folder << "\n";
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

// The four views the default layout shows, in the order volume,
// sagittal, coronal, axial.
std::array<vtkRenderWindow*, 4> four_views(fvkMainWindow& window) {
  return {window.VolumeWindow->RenderWindow, window.SliceViews->GetView(0)->Interactor->GetRenderWindow(),
          window.SliceViews->GetView(1)->Interactor->GetRenderWindow(),
          window.SliceViews->GetView(2)->Interactor->GetRenderWindow()};
}

struct CommandTimes {
  double seconds;
  std::array<int, 4> frames; // of each of the four views
};

// The folder comes through the chooser, as a user's would. The command is
// over once the event loop's next pass has drawn what it left to draw; each
// of the four views must have drawn the volume by then.
CommandTimes command_run() {
  std::unique_ptr<fvkMainWindow> window = start_window();
  std::vector<std::unique_ptr<FrameCount>> views;
  for (vtkRenderWindow* view : four_views(*window))
    views.push_back(std::make_unique<FrameCount>(view));
  CommandTimes times{};
  times.seconds = time_of([&] {
    add_dicom_cb(window->menu_bar, window.get());
    Fl::flush();
  });
  if (window->VolumeWindow->Volumes.size() != 1) {
    std::cerr << "the command imported " << window->VolumeWindow->Volumes.size() << " volumes\n";
    std::exit(1);
  }
  for (int i = 0; i < 4; ++i) {
    times.frames[i] = views[i]->frames;
    if (!times.frames[i]) {
      std::cerr << "a view did not draw the imported volume\n";
      std::exit(1);
    }
  }
  return times;
}

// What happened when, from a start: marks, and the spans between a start
// and an end event of VTK objects (frames, the shading pass, ray casts).
class Timeline {
public:
  explicit Timeline(Clock::time_point origin) : origin_(origin) {}
  Timeline(const Timeline&) = delete;
  Timeline& operator=(const Timeline&) = delete;
  ~Timeline() {
    for (const auto& [object, tag] : tags_)
      object->RemoveObserver(tag);
  }
  void watch(vtkObject* object, const std::string& name, unsigned long start_event = vtkCommand::StartEvent,
             unsigned long end_event = vtkCommand::EndEvent) {
    for (unsigned long event : {start_event, end_event}) {
      sources_.push_back({this, name + (event == start_event ? " begins" : " ends")});
      auto command = vtkSmartPointer<vtkCallbackCommand>::New();
      command->SetClientData(&sources_.back());
      command->SetCallback(&Timeline::Heard);
      tags_.emplace_back(object, object->AddObserver(event, command));
    }
  }
  void mark(const std::string& what) { entries_.emplace_back(seconds_since(origin_), what); }
  std::string text() const {
    std::string lines;
    for (const auto& [seconds, what] : entries_) {
      char line[160];
      std::snprintf(line, sizeof line, "  %7.3f s  %s\n", seconds, what.c_str());
      lines += line;
    }
    return lines;
  }

private:
  struct Source {
    Timeline* timeline;
    std::string what;
  };
  static void Heard(vtkObject*, unsigned long, void* data, void*) {
    auto* source = static_cast<Source*>(data);
    source->timeline->mark(source->what);
  }
  Clock::time_point origin_;
  std::list<Source> sources_; // their addresses are the observers' data
  std::vector<std::pair<vtkObject*, unsigned long>> tags_;
  std::vector<std::pair<double, std::string>> entries_;
};

struct StepTimes {
  double search, add, activate, left;
  int volume_frames, slice_frames;
  double volume_frame_seconds, slice_frame_seconds;
  double gradient_seconds, ray_cast_seconds, leaping_seconds, worker_seconds;
  int surface_frames; // the surface view, parked off screen by the default layout
  std::string timeline;
};

StepTimes step_run(const std::string& folder) {
  std::unique_ptr<fvkMainWindow> window = start_window();
  StepTimes times{};
  std::vector<std::string> folders;
  fvkVolume* volume = nullptr;
  times.search = time_of([&] { folders = list_file_folders_sorted(folder, {}, ""); });
  Timeline timeline(Clock::now());
  times.add = time_of([&] {
    volume = window->VolumeWindow->AddDicomVolume(get_file_name(folders.front()), folders.front());
  });
  timeline.mark("volume view add done (the shading pass started)");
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
    timeline.watch(volume->FixedPointMapper, "shading pass", vtkCommand::VolumeMapperComputeGradientsStartEvent,
                   vtkCommand::VolumeMapperComputeGradientsEndEvent);
    timeline.watch(volume->FixedPointMapper, "  ray cast", vtkCommand::VolumeMapperRenderStartEvent,
                   vtkCommand::VolumeMapperRenderEndEvent);
    timeline.watch(window->VolumeWindow->RenderWindow, "volume frame");
    const char* slice_names[3] = {"sagittal frame", "coronal frame", "axial frame"};
    for (int axis = 0; axis < 3; ++axis)
      timeline.watch(window->SliceViews->GetView(axis)->Interactor->GetRenderWindow(), slice_names[axis]);
    times.activate = time_of([&] { window->ActivateImportedVolume(volume); });
    timeline.mark("activation done");
    times.left = time_of([] { Fl::flush(); });
    timeline.mark("event loop's drawing done");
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
  times.timeline = timeline.text();
  return times;
}

double load_average() {
  double load = 0;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: import_bench DICOM_FOLDER [RUNS [DCM2NIIX]]\n";
    return 2;
  }
  const std::string folder = argv[1];
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const std::string dcm2niix = argc > 3 ? argv[3] : "";
  apply_look_and_feel();
  install_native_chooser_backend([folder] { return std::make_unique<ChosenFolder>(folder); });

  // The series' tag lines and the volume count are not part of the figures.
  std::ostringstream console;
  std::streambuf* const standard_output = std::cout.rdbuf(console.rdbuf());

  const double load_before = load_average();
  loader_run(folder); // the files into the page cache, the helper started once
  if (!dcm2niix.empty())
    dcm2niix_run(dcm2niix, folder);
  std::vector<double> loader, command, converter, start, search, add, activate, left;
  std::array<std::vector<double>, 4> command_frames;
  std::vector<double> volume_frames, volume_frame_seconds, slice_frames, slice_frame_seconds;
  std::vector<double> gradient_seconds, ray_cast_seconds, leaping_seconds, worker_seconds;
  std::vector<double> surface_frames;
  std::string timeline;
  for (int i = 0; i < runs; ++i) {
    loader.push_back(loader_run(folder));
    const CommandTimes times = command_run();
    command.push_back(times.seconds);
    for (int view = 0; view < 4; ++view)
      command_frames[view].push_back(times.frames[view]);
    start.push_back(start_seconds);
    if (!dcm2niix.empty())
      converter.push_back(dcm2niix_run(dcm2niix, folder));
    const StepTimes steps = step_run(folder);
    search.push_back(steps.search);
    add.push_back(steps.add);
    activate.push_back(steps.activate);
    left.push_back(steps.left);
    volume_frames.push_back(steps.volume_frames);
    volume_frame_seconds.push_back(steps.volume_frame_seconds);
    slice_frames.push_back(steps.slice_frames);
    slice_frame_seconds.push_back(steps.slice_frame_seconds);
    gradient_seconds.push_back(steps.gradient_seconds);
    ray_cast_seconds.push_back(steps.ray_cast_seconds);
    leaping_seconds.push_back(steps.leaping_seconds);
    worker_seconds.push_back(steps.worker_seconds);
    surface_frames.push_back(steps.surface_frames);
    timeline = steps.timeline;
  }
  std::cout.rdbuf(standard_output);

  const auto report = [](const char* what, const std::vector<double>& values) {
    std::printf("%-50s %7.3f s\n", what, median(values));
  };
  std::printf("%d runs on %d cores, load average %.2f -> %.2f\n", runs, worker_count(), load_before,
              load_average());
  report("command (chooser's OK to the four views drawn)", command);
  std::printf("%-50s %g volume, %g + %g + %g slice frames\n", "  frames drawn", median(command_frames[0]),
              median(command_frames[1]), median(command_frames[2]), median(command_frames[3]));
  if (!dcm2niix.empty())
    report("dcm2niix converting the folder", converter);
  report("loader (load + conversion)", loader);
  report("program start before it (views drawn)", start);
  report("  step: folder search", search);
  report("  step: volume view add (loader, scene)", add);
  report("  step: activation (views, panel, tree, fly-to)", activate);
  std::printf("%-50s %7.3f s in %g frames\n", "    of it: volume view drawing", median(volume_frame_seconds),
              median(volume_frames));
  report("      of it: ray casting", ray_cast_seconds);
  report("      of it: space-leaping blocks and flags", leaping_seconds);
  std::printf("%-50s %7.3f s in %g frames\n", "    of it: slice views drawing", median(slice_frame_seconds),
              median(slice_frames));
  std::printf("%-50s %7g frames\n", "    of it: surface view (parked) drawing", median(surface_frames));
  report("    shading pass taken by the frame (from the add)", gradient_seconds);
  report("      of it: the pass and blocks on their threads", worker_seconds);
  report("  step: drawing the event loop does after it", left);
  std::printf("the last run's steps, from the add's start:\n%s", timeline.c_str());
  std::printf("command / loader: %.2f\n", median(command) / median(loader));
  if (!dcm2niix.empty())
    std::printf("BENCH dcm2niix_ratio=%.2f\n", median(command) / median(converter));
  return 0;
}
