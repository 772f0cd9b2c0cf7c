#pragma once

class Fl_Widget;

namespace TVX {

// FILE / Volume View / Add DICOM...: asks for a folder and imports every
// folder below it that holds files. The data is the main window.
void add_dicom_cb(Fl_Widget* widget, void* data);

// FILE / Recent Files: imports the kept path again, a folder as DICOM, a
// .vti or .mhd file as an image file, a .raw or .vol file as raw data.
void recent_file_cb(Fl_Widget* widget, void* data);

} // namespace TVX
