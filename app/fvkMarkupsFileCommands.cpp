// The markups file as the main window saves and loads it, and the MARKUPS
// commands around it.
#include "fvkMarkupsFileCommands.h"

#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "Fle_Strings.h"
#include "FolderFiles.h"
#include "NativeFileChoosers.h"
#include "fvkAngleCommands.h"
#include "fvkAngleWidget3DManager.h"
#include "fvkAxes3D.h"
#include "fvkDistanceWidget3DManager.h"
#include "fvkFiducialCommands.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkHeldRenders.h"
#include "fvkLineWidgetManager.h"
#include "fvkMainWindow.h"
#include "fvkMarkupCommandRules.h"
#include "fvkMarkupsFile.h"
#include "fvkRulerCommands.h"
#include "fvkSliceViews.h"
#include "fvkVolumeWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_.H>
#include <FL/Fl_Menu_Item.H>

#include <ctime>
#include <filesystem>
#include <system_error>

namespace TVX {

namespace {

const char* const not_found_message = "Couldn't find settings file!";
const char* const save_failed_message = "Couldn't save, something went wrong!";

// The marks a loaded file leaves: every loaded markup shows, with its label,
// and rulers and angles can be dragged. Lines and the fiducials' Dragable
// keep theirs.
struct LoadedMark {
  Fl_Callback* callback;
  bool on;
};
const LoadedMark loaded_marks[] = {
    {fiducial_crosshair_mode_cb, false}, {fiducial_visibility_cb, true},
    {fiducial_label_visibility_cb, true}, {ruler_visibility_cb, true},
    {ruler_dragable_cb, true},            {angle_visibility_cb, true},
    {angle_dragable_cb, true},
};

// Reads one kind; a kind the file lacks is said and does not stop the others.
template <class Manager>
void read_kind(fvkMainWindow& window, Manager* manager, const pugi::xml_document& document,
               const char* failure) {
  if (!manager || !manager->ReadXml(document))
    post_message(window, failure, 8);
}

// The data folder made, with its Documents folder when a fresh account has
// none, under the user's umask; false, with the message said, when it cannot
// be.
bool make_data_folder(fvkMainWindow& window) {
  const std::string& folder = window.AppInfo.DataFolder;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder, error)) {
    post_message(window, "Couldn't save, couldn't create the folder " + folder + "!", 8);
    return false;
  }
  return true;
}

void save_to(fvkMainWindow& window, const std::string& path, const char* success) {
  post_message(window, window.SaveMarkups(path) ? success : save_failed_message, 8);
}

// The file the user picks in a chooser of the kind, with no name proposed;
// none when the chooser was cancelled.
std::optional<std::string> chosen_file(int kind, const char* filter, const char* title) {
  NativeChooserHolder holder;
  if (native_file_chooser(holder, kind, filter, title) <= 0)
    return std::nullopt;
  return native_chooser_filename(holder, 0);
}

// Said after a load that cut labels, which the user would otherwise take
// for the labels stored.
std::string cut_labels_note(std::size_t cut) {
  if (cut == 0)
    return {};
  return " " + std::to_string(cut) + (cut == 1 ? " label was" : " labels were") + " longer than " +
         std::to_string(MaxMarkupLabelBytes) + " characters and " + (cut == 1 ? "was" : "were") +
         " cut.";
}

void load_from(fvkMainWindow& window, const std::string& path, int seconds) {
  std::size_t cut = 0;
  if (!window.LoadMarkups(path, &cut))
    return;
  if (window.VolumeWindow && window.VolumeWindow->Crosshair)
    window.VolumeWindow->Crosshair->Show(window.VolumeWindow->Renderer, false);
  for (const LoadedMark& mark : loaded_marks)
    set_command_mark(window, mark.callback, mark.on);
  post_message(window, "All Markups have been added to the views." + cut_labels_note(cut), seconds);
}

} // namespace

bool fvkMainWindow::SaveMarkups(const std::string& path) {
  pugi::xml_document document;
  append_product_element(document, AppInfo.Version, markups_file_time(std::time(nullptr)));
  if (FiducialManager)
    FiducialManager->WriteXml(document);
  if (RulerManager)
    RulerManager->WriteXml(document);
  if (AngleManager)
    AngleManager->WriteXml(document);
  if (LineManager)
    LineManager->WriteXml(document);
  return save_markups_document(document, path);
}

bool fvkMainWindow::LoadMarkups(const std::string& path, std::size_t* cut_labels) {
  pugi::xml_document document;
  std::string fault;
  switch (load_markups_document(document, path, &fault)) {
  case fvkMarkupsFileRead::Unreadable:
    post_message(*this, not_found_message, 8);
    return false;
  case fvkMarkupsFileRead::NoMarkups:
    // Nothing to replace the markups with: the views stay as they are.
    post_message(*this, "Couldn't find any markups in the file!", 8);
    return false;
  case fvkMarkupsFileRead::BadNumber:
    // Refused whole, before any manager reads it: the markups shown stay.
    post_message(*this, "Couldn't load " + file_name_of(path) + ", " + fault + "!", 15);
    return false;
  case fvkMarkupsFileRead::Read:
    break;
  }
  if (cut_labels)
    *cut_labels = count_cut_markup_labels(document);
  {
    // Each view draws once, with every kind's markups, at the next flush;
    // a frame of the volume view can take a second.
    const fvkHeldRenders held(FiducialManager ? FiducialManager->Interactors
                                              : std::vector<vtkRenderWindowInteractor*>{});
    read_kind(*this, FiducialManager.get(), document, "Couldn't load Fiducials!");
    read_kind(*this, LineManager.get(), document, "Couldn't load Lines!");
    read_kind(*this, RulerManager.get(), document, "Couldn't load Rulers!");
    read_kind(*this, AngleManager.get(), document, "Couldn't load Angles!");
  }
  if (VolumeWindow)
    VolumeWindow->Interactor->redraw();
  if (SliceViews)
    SliceViews->Redraw();
  UpdateTreeFiducials();
  UpdateTreeRulers();
  UpdateTreeAngles();
  UpdateTreeLines();
  redraw();
  return true;
}

void markups_save_cb(Fl_Widget*, void* data) {
  fvkMainWindow* window = command_window(data);
  if (!window || !make_data_folder(*window))
    return;
  save_to(*window, window->AppInfo.MarkupsFile,
          "All markups have been saved to Documents folder successfully!");
}

void markups_save_as_cb(Fl_Widget*, void* data) {
  fvkMainWindow* window = command_window(data);
  if (!window)
    return;
  // The name is taken as chosen: no extension is added.
  const std::optional<std::string> path = chosen_file(choose_file_to_save, "*{.xml}", "Save File");
  if (!path)
    return;
  post_message(*window, "Saving! please wait...", 3600);
  Fl::wait(0.01);
  save_to(*window, *path, "All markups have been saved successfully!");
}

void markups_load_cb(Fl_Widget*, void* data) {
  if (fvkMainWindow* window = command_window(data))
    load_from(*window, window->AppInfo.MarkupsFile, 15);
}

void markups_load_file_cb(Fl_Widget*, void* data) {
  fvkMainWindow* window = command_window(data);
  if (!window)
    return;
  if (const std::optional<std::string> path = chosen_file(choose_one_file, "*.{xml}", "Open File"))
    load_from(*window, *path, 30);
}

std::optional<double> crosshair_thickness_of_text(const std::string& text) {
  static const struct {
    const char* text;
    double thickness;
  } thicknesses[] = {{"0.25", 0.25}, {"0.5", 0.5},   {"1.0", 1.0},   {"1.25", 1.25}, {"1.5", 1.5},
                     {"1.75", 1.75}, {"2.0", 2.0},   {"2.25", 2.25}, {"2.5", 2.5},   {"2.75", 2.75},
                     {"3.0", 3.0},   {"3.5", 3.5},   {"4.0", 4.0}};
  const std::string trimmed = trim(text);
  for (const auto& entry : thicknesses)
    if (trimmed == entry.text)
      return entry.thickness;
  return std::nullopt;
}

void markups_crosshair_thickness_cb(Fl_Widget* widget, void* data) {
  fvkMainWindow* window = command_window(data);
  auto* menu = dynamic_cast<Fl_Menu_*>(widget);
  const Fl_Menu_Item* picked = menu ? menu->mvalue() : nullptr;
  if (!window || !picked || !picked->label())
    return;
  if (const std::optional<double> thickness = crosshair_thickness_of_text(picked->label()))
    window->CrosshairThickness = *thickness;
}

} // namespace TVX
