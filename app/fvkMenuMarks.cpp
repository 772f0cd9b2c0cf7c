/*
 * Puts check and radio marks on a menu's entries from values its callers pass in, and turns
 * Gradient labels into colour map ids. Each setter names an entry by its full path text, looks it
 * up in the menu it is given and changes the mark on the item found. The setters for a new
 * surface, the volume settings and the projection are built from two single-entry setters, one for
 * check marks and one for radio groups. Nothing is remembered between calls, but the menu must
 * already hold the entries, since a path that isn't found throws.
 */
#include "fvkMenuMarks.h"

#include <FL/Fl_Menu_.H>
#include <FL/Fl_Menu_Item.H>

#include <stdexcept>
#include <string>

namespace TVX {

namespace menu_path {
// The blanks and tabs belong to the labels and a slash separates menu levels. The lookup compares
// the whole text, so a changed tab here without the same change in the menu makes the entry
// unfindable.
#define OMBRELIS_VOLUME_RENDER " VOLUME /\t Render\t\t\t/    "
const char* const volume_shading = OMBRELIS_VOLUME_RENDER "Shading\t\t\t";
const char* const volume_slice_planes = OMBRELIS_VOLUME_RENDER "Slice Planes\t\t\t";
const char* const volume_axes_planes = OMBRELIS_VOLUME_RENDER "Axes Planes\t\t\t";
const char* const volume_axes_labels = OMBRELIS_VOLUME_RENDER "Axes Labels\t\t\t";
const char* const volume_bounding_box = OMBRELIS_VOLUME_RENDER "Bounding Box\t\t\t";
const char* const volume_corner_bounding_box = OMBRELIS_VOLUME_RENDER "Corner Bounding Box\t\t\t";
const char* const volume_clip_planes = OMBRELIS_VOLUME_RENDER "Clip Planes\t\t\t";
#undef OMBRELIS_VOLUME_RENDER
const char* const volume_mapper_gpu = " VOLUME /\t Rendering Mapper\t\t\t/    GPU\t\t\t";
const char* const volume_mapper_cpu = " VOLUME /\t Rendering Mapper\t\t\t/    CPU\t\t\t";
const char* const volume_blending_composite = " VOLUME /\t Blending Mode\t\t\t/    Composite\t\t\t";
const char* const volume_blending_maximum = " VOLUME /\t Blending Mode\t\t\t/    Maximum Intensity\t\t\t";
#define OMBRELIS_VOLUME_GRADIENT " VOLUME /\t Gradient\t\t\t/    "
const char* const volume_gradient_first = OMBRELIS_VOLUME_GRADIENT "Black and White\t\t\t";
const char* const slice_reorientation_visibility = " SLICE /\t Reorientation\t\t\t/    Visibility\t\t\t";
const char* const slice_crosshair = " SLICE /    Crosshair\t\t\t";
const char* const fiducial_crosshair_mode = " MARKUPS /\t Fiducial\t\t\t/    Create by Crosshair\t\t\t";
const char* const fiducial_visibility = " MARKUPS /\t Fiducial\t\t\t/    Visibility\t\t\t";
const char* const fiducial_label_visibility = " MARKUPS /\t Fiducial\t\t\t/    Label Text Visibility\t\t\t";
const char* const line_visibility = " MARKUPS /\t Line\t\t\t/    Visibility\t\t\t";
const char* const line_dragable = " MARKUPS /\t Line\t\t\t/    Dragable\t\t\t";
const char* const distance_ruler_surface_view = " VIEW /\t Distance Ruler\t\t\t/\t Surface View...\t\t\t";
const char* const distance_ruler_volume_view = " VIEW /\t Distance Ruler\t\t\t/\t Volume View...\t\t\t";
#define OMBRELIS_SURFACE_RENDER " SURFACE /\t Render\t\t\t/    "
const char* const surface_show_in_volume_view = OMBRELIS_SURFACE_RENDER "Show In Volume View\t\t\t";
const char* const surface_visibility = OMBRELIS_SURFACE_RENDER "Visibility\t\t\t";
const char* const surface_wireframe = OMBRELIS_SURFACE_RENDER "Wireframe\t\t\t";
const char* const surface_points = OMBRELIS_SURFACE_RENDER "Points\t\t\t";
const char* const surface_bounding_box = OMBRELIS_SURFACE_RENDER "Bounding Box\t\t\t";
const char* const surface_corner_bounding_box = OMBRELIS_SURFACE_RENDER "Corner Bounding Box\t\t\t";
const char* const surface_interpolation_flat = " SURFACE /\t Interpolation\t\t\t/    Flat\t\t\t";
const char* const projection_parallel = " VIEW /\t Projection Mode\t\t\t/    Parallel\t\t\t";
const char* const projection_perspective = " VIEW /\t Projection Mode\t\t\t/    Perspective\t\t\t";
} // namespace menu_path

// Builds the path from the bare label with the prefix and trailing tabs of the constants above, so
// "Black and White" gives the same text as volume_gradient_first.
std::string gradient_entry_path(const std::string& label) {
  return OMBRELIS_VOLUME_GRADIENT + label + "\t\t\t";
}
#undef OMBRELIS_VOLUME_GRADIENT

namespace {

// Every path given here comes from the constants the menu table is built
// from, so a missing entry is a mistake in the program, never in the input.
Fl_Menu_Item& find_entry(Fl_Menu_& menu, const char* path) {
  const int index = menu.find_index(path);
  // Must come before the indexing below, because find_index answers -1 for an unknown path.
  if (index < 0)
    throw std::logic_error(std::string("The menu bar has no entry \"") + path + "\"");
  // The menu bar's items are its own copy, which it lets us change through
  // mode(); setonly needs the item itself.
  return const_cast<Fl_Menu_Item&>(menu.menu()[index]);
}

// The Gradient entries in menu order, with the colour map each names.
struct GradientEntry {
  const char* label;
  int color_map_id;
};
// The ids are not positions in this table: 2 is skipped, so "RGB" is the third entry but has id 3.
// Look entries up by id or label, not by index.
const GradientEntry gradient_entries[] = {
    {"Black and White", 0}, {"Black and White Inverse", 1}, {"RGB", 3},  {"Spectrum", 4},
    {"Hot Metal", 5},       {"GE Colors", 6},               {"Flow", 7}, {"Asymmetry", 8},
};

// One SURFACE mark of a newly added surface.
struct SurfaceMark {
  const char* path;
  bool on;
};
const SurfaceMark surface_added_marks[] = {
    {menu_path::surface_show_in_volume_view, false}, {menu_path::surface_visibility, true},
    {menu_path::surface_wireframe, false},           {menu_path::surface_points, false},
    {menu_path::surface_bounding_box, false},        {menu_path::surface_corner_bounding_box, false},
};

} // namespace

// Changes this one entry's mark only; its neighbours keep theirs and no callback runs.
void set_menu_mark(Fl_Menu_& menu, const char* path, bool on) {
  Fl_Menu_Item& entry = find_entry(menu, path);
  if (on)
    entry.set();
  else
    entry.clear();
}

// setonly also clears the other radio items of the entry's group, so the callers name just the one
// to turn on.
void set_radio_mark(Fl_Menu_& menu, const char* path) { find_entry(menu, path).setonly(); }

void set_surface_added_marks(Fl_Menu_& menu) {
  for (const SurfaceMark& mark : surface_added_marks)
    set_menu_mark(menu, mark.path, mark.on);
  set_radio_mark(menu, menu_path::surface_interpolation_flat);
}

// Visits every Gradient entry, because marking one does not clear the rest. Id 4 leaves only
// "Spectrum" marked; an id not in the table, such as 2 or -1, leaves none marked.
void set_color_map_mark(Fl_Menu_& menu, int color_map_id) {
  for (const GradientEntry& gradient : gradient_entries) {
    set_menu_mark(menu, gradient_entry_path(gradient.label).c_str(), gradient.color_map_id == color_map_id);
  }
}

// For mapper and blend any nonzero value picks the first choice: mapper 0 marks CPU, blend 0 marks
// Maximum Intensity.
void set_volume_setting_marks(Fl_Menu_& menu, int mapper, int blend, int color_map_id) {
  set_radio_mark(menu, mapper != 0 ? menu_path::volume_mapper_gpu : menu_path::volume_mapper_cpu);
  set_radio_mark(menu, blend != 0 ? menu_path::volume_blending_composite
                                  : menu_path::volume_blending_maximum);
  set_color_map_mark(menu, color_map_id);
}

// With both views parallel, Parallel is marked; with both in perspective, Perspective is. When
// they differ, same is false and both marks are cleared, a state setonly could not produce.
void set_projection_marks(Fl_Menu_& menu, bool surface_parallel, bool volume_parallel) {
  const bool same = surface_parallel == volume_parallel;
  set_menu_mark(menu, menu_path::projection_parallel, same && volume_parallel);
  set_menu_mark(menu, menu_path::projection_perspective, same && !volume_parallel);
}

// The match is exact and expects the bare label: "Flow" gives 7, while "Flow" with the menu's
// trailing tabs gives -1.
int gradient_color_map_id(const std::string& label) {
  for (const GradientEntry& gradient : gradient_entries)
    if (label == gradient.label)
      return gradient.color_map_id;
  return -1;
}

} // namespace TVX
