#pragma once

#include <string>

class Fl_Widget;

namespace TVX {

class fvkMainWindow;
class fvkVolume;

// FILE / Volume View / Add DICOM...: asks for a folder and imports every
// folder below it that holds files. The data is the main window.
void add_dicom_cb(Fl_Widget* widget, void* data);

// FILE / Recent Files: imports the kept path again, a folder as DICOM, a
// .vti or .mhd file as an image file, a .raw or .vol file as raw data.
void recent_file_cb(Fl_Widget* widget, void* data);

// Imports a headerless raw file with the size, spacing and voxel type the
// user confirms in the raw-volume dialog, which offers the values confirmed
// last time (kept in the preferences whatever the import gives).
void import_raw_volume(fvkMainWindow& window, const std::string& path);

// Adds a volume file ("vti" or "mhd" kind) named after the file, its
// progress in the status bar meanwhile; the volume, or none.
fvkVolume* add_image_file_volume(fvkMainWindow& window, const std::string& path, const std::string& kind);

} // namespace TVX
