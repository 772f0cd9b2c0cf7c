// Times MARKUPS / Load File... on the main window with a CT shown in the
// four views: files of N markups of one kind, N from 50 up to 1000 (the cap
// a file may hold of a kind), each load timed until the window has drawn.
//   markups_load_bench DICOM_FOLDER [--counts N,N,...] [--kind Rulers] [--replace N | --close N]
// Prints one line per kind and count, and a final "BENCH" line with the
// slowest kind's time for the largest count:
//   BENCH count=N slowest=S
// With --replace N: loads N markups of each kind, then times a second file of
// N lines replacing the lines while the other kinds stay shown, deleting all
// markups (after loading them again) and closing the main window with them:
//   BENCH replace=S delete=S close=S
// With --close N: only the close, after N markups of each kind:
//   BENCH close=S
#include "BenchKit.h"
#include "fvkAngleWidget3DManager.h"
#include "fvkDistanceWidget3DManager.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkLineWidgetManager.h"
#include "fvkMainWindow.h"
#include "fvkMarkupsFile.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkLODProp3D.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include "vtkFlRenderWindowInteractor.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace TVX;
using namespace TVX::bench;

namespace {

std::vector<int> counts_of(const char* text) {
  std::vector<int> counts;
  std::stringstream list(text);
  for (std::string item; std::getline(list, item, ',');)
    if (const int n = std::atoi(item.c_str()); n > 0)
      counts.push_back(n);
  return counts;
}

// N markups of the kind on a grid in the middle of the volume's bounds, each
// 1 mm from the next, looking as a saved markup does.
std::vector<fvkMarkupRecord> records_in(const double bounds[6], int count) {
  const double centre[3] = {(bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2,
                            (bounds[4] + bounds[5]) / 2};
  std::vector<fvkMarkupRecord> records(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    fvkMarkupRecord& r = records[static_cast<std::size_t>(i)];
    r.Label = std::to_string(i) + " M ";
    const double x = centre[0] + (i % 32) - 16, y = centre[1] + (i / 32) - 16, z = centre[2];
    const double p1[3] = {x, y, z}, p2[3] = {x + 0.5, y + 0.5, z}, c[3] = {x, y + 0.5, z};
    std::copy_n(p1, 3, r.Point1);
    std::copy_n(p2, 3, r.Point2);
    std::copy_n(c, 3, r.Centre);
    for (double* color : {r.PointColor, r.LineColor, r.TextColor})
      std::fill_n(color, 3, 0.8);
    r.PointAlpha = r.LineAlpha = r.TextAlpha = 1;
    r.PointSize = 1.5;
    std::fill_n(r.TextScale, 3, 1.0);
  }
  return records;
}

std::size_t markups_of(const fvkMainWindow& window, fvkMarkupKind kind) {
  switch (kind) {
  case fvkMarkupKind::Fiducial: return window.FiducialManager->Markups.size();
  case fvkMarkupKind::Ruler: return window.RulerManager->Markups.size();
  case fvkMarkupKind::Angle: return window.AngleManager->Markups.size();
  case fvkMarkupKind::Line: return window.LineManager->Markups.size();
  }
  return 0;
}

bool save_records_file(const std::string& file, fvkMarkupKind kind,
                       const std::vector<fvkMarkupRecord>& records) {
  pugi::xml_document document;
  append_markup_records(document, kind, records);
  return save_markups_document(document, file);
}

// Loads `count` markups of every kind, as a file each.
bool load_every_kind(fvkMainWindow& window, const std::string& file, const double bounds[6],
                     int count) {
  for (fvkMarkupKind kind : {fvkMarkupKind::Fiducial, fvkMarkupKind::Ruler, fvkMarkupKind::Angle,
                             fvkMarkupKind::Line})
    if (!save_records_file(file, kind, records_in(bounds, count)) || !window.LoadMarkups(file) ||
        markups_of(window, kind) != static_cast<std::size_t>(count))
      return false;
  Fl::flush();
  return true;
}

// Loads `count` markups of each kind and times closing the window with them.
double time_close(fvkMainWindow* window, const std::string& file, const double bounds[6],
                  int count) {
  if (!load_every_kind(*window, file, bounds, count))
    return -1;
  const auto start = Clock::now();
  delete window;
  const double close = seconds_since(start);
  std::printf("close with %d markups: %.3f s\n", 4 * count, close);
  return close;
}

int replace_delete_close(fvkMainWindow* window, const std::string& file, const double bounds[6],
                         int count) {
  if (!load_every_kind(*window, file, bounds, count))
    return 1;
  auto start = Clock::now();
  if (!save_records_file(file, fvkMarkupKind::Line, records_in(bounds, count)) ||
      !window->LoadMarkups(file))
    return 1;
  Fl::flush();
  const double replace = seconds_since(start);
  std::printf("replace %d lines beside %d others: %.3f s\n", count, 3 * count, replace);
  std::fflush(stdout);

  start = Clock::now();
  window->FiducialManager->RemoveAll();
  window->RulerManager->RemoveAll();
  window->AngleManager->RemoveAll();
  window->LineManager->RemoveAll();
  window->LineManager->Render();
  const double removal = seconds_since(start);
  std::printf("delete %d markups: %.3f s\n", 4 * count, removal);
  std::fflush(stdout);

  const double close = time_close(window, file, bounds, count);
  std::filesystem::remove(file);
  if (close < 0)
    return 1;
  std::printf("BENCH replace=%.3f delete=%.3f close=%.3f\n", replace, removal, close);
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: markups_load_bench DICOM_FOLDER [--counts N,N,...] [--kind Rulers]"
                 " [--replace N | --close N]\n";
    return 2;
  }
  std::vector<int> counts = {50, 100, 200, 400, 1000};
  std::string only_kind;
  int replace = 0, close = 0;
  for (int i = 2; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--replace") && i + 1 < argc)
      replace = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--close") && i + 1 < argc)
      close = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--counts") && i + 1 < argc)
      counts = counts_of(argv[++i]);
    else if (!std::strcmp(argv[i], "--kind") && i + 1 < argc)
      only_kind = argv[++i];
  }
  if (counts.empty())
    return 2;

  Fl_Group::current(nullptr);
  // Closing the window is timed in the --replace and --close modes.
  auto* closing = new fvkMainWindow(0, nullptr, 1400, 900);
  fvkMainWindow& window = *closing;
  window.show();
  wait_until([&] { return window.VolumeWindow->Interactor->visible() != 0; }, 10);
  std::ostringstream console;
  std::streambuf* const standardOutput = std::cout.rdbuf(console.rdbuf());
  fvkVolume* volume = window.VolumeWindow->AddDicomVolume("ct", argv[1]);
  std::cout.rdbuf(standardOutput);
  if (!volume) {
    std::cerr << "could not load " << argv[1] << "\n";
    return 1;
  }
  window.ActivateImportedVolume(volume);
  Fl::flush();
  double bounds[6];
  volume->LodProp->GetBounds(bounds);
  std::printf("volume %d x %d x %d\n", volume->Dimensions[0], volume->Dimensions[1],
              volume->Dimensions[2]);

  // The frames the four views draw during a load and the time they take:
  // how much of a load is drawing.
  FrameCounter draws;
  for (int i = 0; i < 3; ++i)
    draws.watch(window.SliceViews->GetView(i)->Interactor->GetRenderWindow(), i);
  draws.watch(window.VolumeWindow->RenderWindow, 3);

  const std::string file =
      (std::filesystem::temp_directory_path() / "ombrelis-markups-load-bench.xml").string();
  if (replace > 0)
    return replace_delete_close(closing, file, bounds, replace);
  if (close > 0) {
    const double seconds = time_close(closing, file, bounds, close);
    std::filesystem::remove(file);
    std::printf("BENCH close=%.3f\n", seconds);
    return seconds < 0;
  }
  double slowest = 0;
  for (fvkMarkupKind kind : {fvkMarkupKind::Fiducial, fvkMarkupKind::Ruler, fvkMarkupKind::Angle,
                             fvkMarkupKind::Line}) {
    if (!only_kind.empty() && only_kind != markup_kind_element(kind))
      continue;
    for (int count : counts) {
      pugi::xml_document document;
      append_markup_records(document, kind, records_in(bounds, count));
      if (!save_markups_document(document, file))
        return 1;
      draws.windows = {};
      const auto start = Clock::now();
      const bool loaded = window.LoadMarkups(file);
      Fl::flush();
      const double seconds = seconds_since(start);
      if (!loaded || markups_of(window, kind) != static_cast<std::size_t>(count)) {
        std::cerr << markup_kind_element(kind) << ": " << count << " not loaded\n";
        return 1;
      }
      int frames = 0;
      double drawing = 0;
      for (const FrameCounter::Window& view : draws.windows) {
        frames += view.frames;
        drawing += view.seconds;
      }
      std::printf("%s %d: %.3f s, of which %d frames %.3f s\n", markup_kind_element(kind), count,
                  seconds, frames, drawing);
      std::fflush(stdout);
      if (count == counts.back())
        slowest = std::max(slowest, seconds);
    }
  }
  std::filesystem::remove(file);
  std::printf("BENCH count=%d slowest=%.3f\n", counts.back(), slowest);
  delete closing;
  return 0;
}
