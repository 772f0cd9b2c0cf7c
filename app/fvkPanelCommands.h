#pragma once

class Fl_Widget;

namespace TVX {

// The callbacks of the right panel's controls and of the slice sliders. Each
// takes the main window as its data and does nothing without one. They act
// on the selected volumes of the volume view and redraw at once.

// The opacity-threshold sliders OTF1 and OTF2: the lower one is kept below
// the upper one by moving the slider that was just set, number field
// included. The opacity and iso sliders pause 10 ms after each redraw, so a
// drag does not flood the event loop.
void otf1_slider_cb(int value, void* data);
void otf2_slider_cb(int value, void* data);
// Moves the surface of the shown previews while the preview switch is on.
void iso_slider_cb(int value, void* data);
// The live iso-surface preview switch; refused (and switched back off)
// without a volume or for a flat one.
void iso_preview_cb(Fl_Widget* widget, void* data);
// "Extract Surface": the iso-surface of each selected volume's previewed
// part becomes a new surface of the surface view, named after a counter
// that runs for the whole program ("0-surface.stl", "1-surface.stl"...).
void extract_surface_cb(Fl_Widget* widget, void* data);
// The slice sliders beside the sagittal, coronal and axial views.
void sagittal_slider_cb(Fl_Widget* widget, void* data);
void coronal_slider_cb(Fl_Widget* widget, void* data);
void axial_slider_cb(Fl_Widget* widget, void* data);

// How many surfaces the extraction has named so far in this run.
int extracted_surface_count();

} // namespace TVX
