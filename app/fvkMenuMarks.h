#pragma once

#include <string>

class Fl_Menu_;

namespace TVX {

// The menu-bar entries whose check marks commands and preferences set
// without running the entry's command, by their full label path. For a
// radio group the path names the group's first entry.
namespace menu_path {
extern const char* const volume_shading;
extern const char* const volume_slice_planes;
extern const char* const volume_axes_planes;
extern const char* const volume_axes_labels;
extern const char* const volume_bounding_box;
extern const char* const volume_corner_bounding_box;
extern const char* const volume_clip_planes;
extern const char* const volume_mapper_gpu;
extern const char* const volume_mapper_cpu;
extern const char* const volume_blending_composite;
extern const char* const volume_blending_maximum;
extern const char* const volume_gradient_first;
extern const char* const slice_reorientation_visibility;
extern const char* const slice_crosshair;
extern const char* const fiducial_crosshair_mode;
extern const char* const fiducial_visibility;
extern const char* const fiducial_label_visibility;
extern const char* const line_visibility;
extern const char* const line_dragable;
extern const char* const distance_ruler_surface_view;
extern const char* const distance_ruler_volume_view;
extern const char* const surface_show_in_volume_view;
extern const char* const surface_visibility;
extern const char* const surface_wireframe;
extern const char* const surface_points;
extern const char* const surface_bounding_box;
extern const char* const surface_corner_bounding_box;
extern const char* const surface_interpolation_flat;
extern const char* const projection_parallel;
extern const char* const projection_perspective;
} // namespace menu_path

// The path of the VOLUME / Gradient entry of the given label.
std::string gradient_entry_path(const std::string& label);

// Sets or clears the mark of the entry at path directly (no callback runs).
// Throws std::logic_error naming the path when the menu has no such entry:
// a path that drifted from the table is found at once.
void set_menu_mark(Fl_Menu_& menu, const char* path, bool on);

// One check mark of a table of marks a command sets or clears together.
struct fvkMenuMark {
  const char* path;
  bool on;
};

// Makes the entry at path the only marked entry of its radio group; throws
// as set_menu_mark does.
void set_radio_mark(Fl_Menu_& menu, const char* path);

// The SURFACE marks of a newly added surface: Visibility and the Flat
// interpolation set; Show In Volume View, Wireframe, Points and both boxes
// cleared.
void set_surface_added_marks(Fl_Menu_& menu);

// Marks the VOLUME / Gradient entry that names the colour map (ids 0, 1 and
// 3 to 8) as the only one of its group; an id that no entry names leaves
// every entry of the group unmarked.
void set_color_map_mark(Fl_Menu_& menu, int color_map_id);

// The Rendering Mapper, Blending Mode and Gradient marks of the volume
// view's settings, which each new volume takes (mapper and blend as the
// volume view keeps them: 0 CPU or Maximum Intensity, else GPU or
// Composite).
void set_volume_setting_marks(Fl_Menu_& menu, int mapper, int blend, int color_map_id);

// The Projection Mode marks of the two 3-D views' cameras; neither entry is
// marked while the cameras differ.
void set_projection_marks(Fl_Menu_& menu, bool surface_parallel, bool volume_parallel);

// The colour map a VOLUME / Gradient entry names, by its trimmed label
// ("Black and White" 0, "Black and White Inverse" 1, "RGB" 3 ... "Asymmetry"
// 8); -1 for any other label.
int gradient_color_map_id(const std::string& label);

} // namespace TVX
