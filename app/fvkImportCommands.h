#pragma once

class Fl_Widget;

namespace TVX {

// FILE / Volume View / Add Raw Volume...: one volume file, VTK image data,
// MetaImage or headerless raw data (whose size, spacing and voxel type the
// user gives). The data is the main window.
void add_raw_volume_cb(Fl_Widget* widget, void* data);

// FILE / Surface View / Add Surface...: one or more STL, PLY or OBJ meshes;
// the last one added becomes the selected surface.
void add_surface_cb(Fl_Widget* widget, void* data);

} // namespace TVX
