// The main menu bar against the menu as users know it: every entry's path,
// shortcut, flags, callback and data, and how FLTK resolves shortcuts and
// radio marks through the menu itself.
#include "FileEdits.h"
#include "Fle_MenuBar.h"
#include "FltkTestKit.h"
#include "fvkAngleCommands.h"
#include "fvkEditCommands.h"
#include "fvkExportCommands.h"
#include "fvkFiducialCommands.h"
#include "fvkFileCommands.h"
#include "fvkHelpCommands.h"
#include "fvkImportCommands.h"
#include "fvkLayoutCommands.h"
#include "fvkLineCommands.h"
#include "fvkMainWindow.h"
#include "fvkMarkupsFileCommands.h"
#include "fvkMenuMarks.h"
#include "fvkRulerCommands.h"
#include "fvkScreenshotCommands.h"
#include "fvkSliceCommands.h"
#include "fvkSurfaceCommands.h"
#include "fvkViewCommands.h"
#include "fvkVolumeCommands.h"
#include "ScratchHome.h"
#include "ScriptedNativeChooser.h"
#include "TestData.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Preferences.H>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace TVX;
using namespace TVX::testing;

namespace {

// One row of the hand-written menu table that the tests compare with the menu a real fvkMainWindow
// builds. read_menu flattens FLTK's item array into rows of the same shape, and built_callback
// turns a row's callback name into a function address, so the two sides can be compared field by
// field. Other tests take a row by its number and use its path to find the live item, then press
// its shortcut or pick it. Table order matters twice: it must equal the menu's order, and it
// decides which entry wins a shared shortcut.
struct ExpectedEntry {
  // One-based and equal to the row's position plus one. expected_by_number turns it straight into
  // an index, so adding or removing a row means renumbering all the rows after it, along with the
  // entry numbers written into the tests.
  int number;
  // Labels from the top-level title down, joined by a slash as FLTK's own path lookup expects.
  // Leading blanks and trailing tabs belong to the label and are compared exactly: the title "
  // FILE " and the label "\t Exit\t\t\t" give " FILE /\t Exit\t\t\t".
  const char* path;
  // FLTK modifier bits combined with a key, or 0 for none. Letters are written in lower case even
  // with FL_SHIFT, since the key part names the key and not the character it types.
  int shortcut;
  // The complete flag word of a freshly built menu, compared for equality. It therefore fixes
  // submenu, divider, toggle and radio bits as well as the marks set at start, and one extra bit
  // on an entry is a failure.
  int flags;
  const char* callback; // empty: a submenu's own entry, which has none
};

// Entry 18, the recent file, has an empty path here: its label depends on
// the store and is checked on its own.
const std::vector<ExpectedEntry> expected_menu = {
    {1, " FILE /" "\t Volume View\t\t\t", 0, FL_SUBMENU, ""},
    {2, " FILE /" "\t Volume View\t\t\t/    Add DICOM...\t\t\t", FL_CTRL | 'o', 0, "add_dicom_cb"},
    {3, " FILE /" "\t Volume View\t\t\t/    Add Raw Volume...\t\t\t", FL_ALT | 'o', 0, "add_raw_volume_cb"},
    {4, " FILE /" "\t Surface View\t\t\t", 0, FL_SUBMENU | FL_MENU_DIVIDER, ""},
    {5, " FILE /" "\t Surface View\t\t\t/    Add Surface...\t\t\t", FL_CTRL | 'm', 0, "add_surface_cb"},
    {6, " FILE /" "\t Export\t\t\t", 0, FL_SUBMENU, ""},
    {7, " FILE /" "\t Export\t\t\t/    Volume...\t\t\t", FL_ALT | 's', 0, "export_volume_cb"},
    {8, " FILE /" "\t Export\t\t\t/    Slice...\t\t\t", FL_SHIFT | 's', 0, "export_slice_cb"},
    {9, " FILE /" "\t Export\t\t\t/    Surface...\t\t\t", FL_CTRL | 's', 0, "export_surface_cb"},
    {10, " FILE /" "\t Save Screenshot\t\t\t", 0, FL_SUBMENU, ""},
    {11, " FILE /" "\t Save Screenshot\t\t\t/    Surface View...\t\t\t", 0, 0, "screenshot_surface_view_cb"},
    {12, " FILE /" "\t Save Screenshot\t\t\t/    Volume View...\t\t\t", 0, 0, "screenshot_volume_view_cb"},
    {13, " FILE /" "\t Save Screenshot\t\t\t/    Sagittal View...\t\t\t", 0, 0, "screenshot_sagittal_view_cb"},
    {14, " FILE /" "\t Save Screenshot\t\t\t/    Coronal View...\t\t\t", 0, 0, "screenshot_coronal_view_cb"},
    {15, " FILE /" "\t Save Screenshot\t\t\t/    Axial View...\t\t\t", 0, FL_MENU_DIVIDER, "screenshot_axial_view_cb"},
    {16, " FILE /" "\t Save Screenshot\t\t\t/    All Views...\t\t\t", 0, 0, "screenshot_all_views_cb"},
    {17, " FILE /" "\t Remove Overlapped Slices... ", 0, FL_MENU_DIVIDER, "remove_overlapped_slices_cb"},
    {18, "", 0, 0, "recent_file_cb"}, // the recent file, checked on its own
    {19, " FILE /" "\t Exit\t\t\t", FL_ALT | (FL_F + 4), 0, "Fle_Window::close_callback"},
    {20, " VIEW /" "\t Layout\t\t\t", 0, FL_SUBMENU, ""},
    {21, " VIEW /" "\t Layout\t\t\t/    Conventional\t\t\t", 0, 0, "layout_conventional_cb"},
    {22, " VIEW /" "\t Layout\t\t\t/    Four-Up\t\t\t", 0, FL_MENU_DIVIDER, "layout_four_up_cb"},
    {23, " VIEW /" "\t Layout\t\t\t/    Surface Volume Slices\t\t\t", 0, 0, "layout_surface_volume_slices_cb"},
    {24, " VIEW /" "\t Layout\t\t\t/    Surface and Volume Horizontal\t\t\t", 0, 0, "layout_surface_volume_horizontal_cb"},
    {25, " VIEW /" "\t Layout\t\t\t/    Surface and Volume Vertical\t\t\t", 0, FL_MENU_DIVIDER, "layout_surface_volume_vertical_cb"},
    {26, " VIEW /" "\t Layout\t\t\t/    3D Surface Only\t\t\t", 0, 0, "layout_surface_only_cb"},
    {27, " VIEW /" "\t Layout\t\t\t/    3D Volume Only\t\t\t", 0, FL_MENU_DIVIDER, "layout_volume_only_cb"},
    {28, " VIEW /" "\t Layout\t\t\t/    Axial Slice Only\t\t\t", 0, 0, "layout_axial_only_cb"},
    {29, " VIEW /" "\t Layout\t\t\t/    Coronal Slice Only\t\t\t", 0, 0, "layout_coronal_only_cb"},
    {30, " VIEW /" "\t Layout\t\t\t/    Sagittal Slice Only\t\t\t", 0, 0, "layout_sagittal_only_cb"},
    {31, " VIEW /" "\t Clear\t\t\t", 0, FL_SUBMENU | FL_MENU_DIVIDER, ""},
    {32, " VIEW /" "\t Clear\t\t\t/\t Volume View\t\t\t", FL_ALT | 'v', 0, "clear_volume_view_cb"},
    {33, " VIEW /" "\t Clear\t\t\t/\t Surface View\t\t\t", FL_ALT | 'c', 0, "clear_surface_view_cb"},
    {34, " VIEW /" "\t Projection Mode\t\t\t", 0, FL_SUBMENU, ""},
    {35, " VIEW /" "\t Projection Mode\t\t\t/    Parallel\t\t\t", 0, FL_MENU_RADIO | FL_MENU_VALUE, "projection_mode_cb"},
    {36, " VIEW /" "\t Projection Mode\t\t\t/    Perspective\t\t\t", 0, FL_MENU_RADIO, "projection_mode_cb"},
    {37, " VIEW /" "\t Standard Views\t\t\t", 0, FL_SUBMENU | FL_MENU_DIVIDER, ""},
    {38, " VIEW /" "\t Standard Views\t\t\t/\t Reset View\t\t\t", 0, 0, "standard_view_cb"},
    {39, " VIEW /" "\t Standard Views\t\t\t/\t Reset Zoom\t\t\t", 0, FL_MENU_DIVIDER, "reset_zoom_cb"},
    {40, " VIEW /" "\t Standard Views\t\t\t/    Front\t\t\t", 0, FL_MENU_RADIO, "standard_view_cb"},
    {41, " VIEW /" "\t Standard Views\t\t\t/    Top\t\t\t", 0, FL_MENU_RADIO, "standard_view_cb"},
    {42, " VIEW /" "\t Standard Views\t\t\t/    Right\t\t\t", 0, FL_MENU_RADIO, "standard_view_cb"},
    {43, " VIEW /" "\t Standard Views\t\t\t/    Back\t\t\t", 0, FL_MENU_RADIO, "standard_view_cb"},
    {44, " VIEW /" "\t Standard Views\t\t\t/    Bottom\t\t\t", 0, FL_MENU_RADIO, "standard_view_cb"},
    {45, " VIEW /" "\t Standard Views\t\t\t/    Left\t\t\t", 0, FL_MENU_RADIO | FL_MENU_DIVIDER, "standard_view_cb"},
    {46, " VIEW /" "\t Standard Views\t\t\t/    Link Cameras\t\t\t", 0, FL_MENU_TOGGLE, "link_cameras_cb"},
    {47, " VIEW /" "\t Horizontal Flip\t\t\t", 0, FL_SUBMENU, ""},
    {48, " VIEW /" "\t Horizontal Flip\t\t\t/\t Axial\t\t\t", 0, 0, "flip_horizontal_axial_cb"},
    {49, " VIEW /" "\t Horizontal Flip\t\t\t/\t Coronal\t\t\t", 0, 0, "flip_horizontal_coronal_cb"},
    {50, " VIEW /" "\t Horizontal Flip\t\t\t/\t Sagittal\t\t\t", 0, 0, "flip_horizontal_sagittal_cb"},
    {51, " VIEW /" "\t Vertical Flip\t\t\t", 0, FL_SUBMENU | FL_MENU_DIVIDER, ""},
    {52, " VIEW /" "\t Vertical Flip\t\t\t/\t Axial\t\t\t", 0, 0, "flip_vertical_axial_cb"},
    {53, " VIEW /" "\t Vertical Flip\t\t\t/\t Coronal\t\t\t", 0, 0, "flip_vertical_coronal_cb"},
    {54, " VIEW /" "\t Vertical Flip\t\t\t/\t Sagittal\t\t\t", 0, 0, "flip_vertical_sagittal_cb"},
    {55, " VIEW /" "\t Update Rate\t\t\t", 0, FL_SUBMENU, ""},
    {56, " VIEW /" "\t Update Rate\t\t\t/\t Surface View...\t\t\t", 0, 0, "update_rate_surface_view_cb"},
    {57, " VIEW /" "\t Update Rate\t\t\t/\t Volume View...\t\t\t", 0, 0, "update_rate_volume_view_cb"},
    {58, " VIEW /" "\t Distance Ruler\t\t\t", 0, FL_SUBMENU | FL_MENU_DIVIDER, ""},
    {59, menu_path::distance_ruler_surface_view, 0, FL_MENU_TOGGLE, "distance_ruler_surface_view_cb"},
    {60, menu_path::distance_ruler_volume_view, 0, FL_MENU_TOGGLE, "distance_ruler_volume_view_cb"},
    {61, " VIEW /" "\t Background\t\t\t", 0, FL_SUBMENU, ""},
    {62, " VIEW /" "\t Background\t\t\t/\t Surface View...\t\t\t", 0, 0, "background_surface_view_cb"},
    {63, " VIEW /" "\t Background\t\t\t/\t Volume View...\t\t\t", 0, 0, "background_volume_view_cb"},
    {64, " VIEW /" "\t Bars\t\t\t", 0, FL_SUBMENU | FL_MENU_DIVIDER, ""},
    {65, " VIEW /" "\t Bars\t\t\t/\t Toggle RightBar\t\t\t", 0, 0, "toggle_right_bar_cb"},
    {66, " VIEW /" "\t Bars\t\t\t/\t Toggle StatusBar\t\t\t", 0, 0, "toggle_status_bar_cb"},
    {67, " VIEW /" "    Fullscreen\t\t\t", FL_CTRL | (FL_F + 11), FL_MENU_TOGGLE, "fullscreen_cb"},
    {68, " MARKUPS /" "\t Fiducial\t\t\t", 0, FL_SUBMENU, ""},
    {69, " MARKUPS /" "\t Fiducial\t\t\t/\t Create by Mouse Click\t\t\t", FL_SHIFT | 'c', FL_MENU_DIVIDER, "fiducial_create_cb"},
    {70, menu_path::fiducial_crosshair_mode, 0, FL_MENU_TOGGLE, "fiducial_crosshair_mode_cb"},
    {71, " MARKUPS /" "\t Fiducial\t\t\t/\t Create At Crosshair Center\t\t\t", FL_SHIFT | 'a', FL_MENU_DIVIDER, "fiducial_create_at_crosshair_cb"},
    {72, " MARKUPS /" "\t Fiducial\t\t\t/    Dragable\t\t\t", 0, FL_MENU_TOGGLE | FL_MENU_VALUE, "fiducial_dragable_cb"},
    {73, menu_path::fiducial_visibility, 0, FL_MENU_TOGGLE | FL_MENU_VALUE | FL_MENU_DIVIDER, "fiducial_visibility_cb"},
    {74, menu_path::fiducial_label_visibility, 0, FL_MENU_TOGGLE | FL_MENU_VALUE, "fiducial_label_visibility_cb"},
    {75, " MARKUPS /" "\t Fiducial\t\t\t/\t Change Label Text...\t\t\t", 0, 0, "fiducial_change_label_cb"},
    {76, " MARKUPS /" "\t Fiducial\t\t\t/\t Label Text Color...\t\t\t", 0, 0, "fiducial_label_color_cb"},
    {77, " MARKUPS /" "\t Fiducial\t\t\t/\t Label Text Size...\t\t\t", 0, FL_MENU_DIVIDER, "fiducial_label_size_cb"},
    {78, " MARKUPS /" "\t Fiducial\t\t\t/\t Point Color...\t\t\t", 0, 0, "fiducial_point_color_cb"},
    {79, " MARKUPS /" "\t Fiducial\t\t\t/\t Point Size...\t\t\t", 0, FL_MENU_DIVIDER, "fiducial_point_size_cb"},
    {80, " MARKUPS /" "\t Fiducial\t\t\t/\t Opacity...\t\t\t", 0, FL_MENU_DIVIDER, "fiducial_opacity_cb"},
    {81, " MARKUPS /" "\t Fiducial\t\t\t/\t Create Line...\t\t\t", 0, FL_MENU_DIVIDER, "line_create_between_fiducials_cb"},
    {82, " MARKUPS /" "\t Fiducial\t\t\t/\t Delete Last\t\t\t", 0, 0, "fiducial_delete_last_cb"},
    {83, " MARKUPS /" "\t Fiducial\t\t\t/\t Delete All\t\t\t", 0, 0, "fiducial_delete_all_cb"},
    {84, " MARKUPS /" "\t Ruler\t\t\t", 0, FL_SUBMENU, ""},
    {85, " MARKUPS /" "\t Ruler\t\t\t/\t Create by Mouse Clicks\t\t\t", 0, FL_MENU_DIVIDER, "ruler_create_cb"},
    {86, " MARKUPS /" "\t Ruler\t\t\t/    Dragable\t\t\t", 0, FL_MENU_TOGGLE | FL_MENU_VALUE, "ruler_dragable_cb"},
    {87, " MARKUPS /" "\t Ruler\t\t\t/    Visibility\t\t\t", 0, FL_MENU_TOGGLE | FL_MENU_VALUE | FL_MENU_DIVIDER, "ruler_visibility_cb"},
    {88, " MARKUPS /" "\t Ruler\t\t\t/\t Change Label Text...\t\t\t", 0, 0, "ruler_change_label_cb"},
    {89, " MARKUPS /" "\t Ruler\t\t\t/\t Label Text Color...\t\t\t", 0, 0, "ruler_label_color_cb"},
    {90, " MARKUPS /" "\t Ruler\t\t\t/\t Label Text Size...\t\t\t", 0, FL_MENU_DIVIDER, "ruler_label_size_cb"},
    {91, " MARKUPS /" "\t Ruler\t\t\t/\t Point Color...\t\t\t", 0, 0, "ruler_point_color_cb"},
    {92, " MARKUPS /" "\t Ruler\t\t\t/\t Line Color...\t\t\t", 0, FL_MENU_DIVIDER, "ruler_line_color_cb"},
    {93, " MARKUPS /" "\t Ruler\t\t\t/\t Opacity...\t\t\t", 0, FL_MENU_DIVIDER, "ruler_opacity_cb"},
    {94, " MARKUPS /" "\t Ruler\t\t\t/\t Delete Last\t\t\t", 0, 0, "ruler_delete_last_cb"},
    {95, " MARKUPS /" "\t Ruler\t\t\t/\t Delete All\t\t\t", 0, 0, "ruler_delete_all_cb"},
    {96, " MARKUPS /" "\t Angle\t\t\t", 0, FL_SUBMENU, ""},
    {97, " MARKUPS /" "\t Angle\t\t\t/\t Create by Mouse Clicks\t\t\t", 0, FL_MENU_DIVIDER, "angle_create_cb"},
    {98, " MARKUPS /" "\t Angle\t\t\t/    Visibility\t\t\t", 0, FL_MENU_TOGGLE | FL_MENU_VALUE, "angle_visibility_cb"},
    {99, " MARKUPS /" "\t Angle\t\t\t/    Dragable\t\t\t", 0, FL_MENU_TOGGLE | FL_MENU_VALUE | FL_MENU_DIVIDER, "angle_dragable_cb"},
    {100, " MARKUPS /" "\t Angle\t\t\t/\t Change Label Text...\t\t\t", 0, 0, "angle_change_label_cb"},
    {101, " MARKUPS /" "\t Angle\t\t\t/\t Label Text Color...\t\t\t", 0, 0, "angle_label_color_cb"},
    {102, " MARKUPS /" "\t Angle\t\t\t/\t Label Text Size...\t\t\t", 0, FL_MENU_DIVIDER, "angle_label_size_cb"},
    {103, " MARKUPS /" "\t Angle\t\t\t/\t Point Color...\t\t\t", 0, 0, "angle_point_color_cb"},
    {104, " MARKUPS /" "\t Angle\t\t\t/\t Line Color...\t\t\t", 0, FL_MENU_DIVIDER, "angle_line_color_cb"},
    {105, " MARKUPS /" "\t Angle\t\t\t/\t Opacity...\t\t\t", 0, FL_MENU_DIVIDER, "angle_opacity_cb"},
    {106, " MARKUPS /" "\t Angle\t\t\t/\t Delete Last\t\t\t", 0, 0, "angle_delete_last_cb"},
    {107, " MARKUPS /" "\t Angle\t\t\t/\t Delete All\t\t\t", 0, 0, "angle_delete_all_cb"},
    {108, " MARKUPS /" "\t Line\t\t\t", 0, FL_SUBMENU | FL_MENU_DIVIDER, ""},
    {109, " MARKUPS /" "\t Line\t\t\t/\t Create...\t\t\t", 0, 0, "line_create_cb"},
    {110, " MARKUPS /" "\t Line\t\t\t/\t Create at Fiducials\t\t\t", 0, FL_MENU_DIVIDER, "line_create_between_fiducials_cb"},
    {111, menu_path::line_dragable, 0, FL_MENU_TOGGLE | FL_MENU_VALUE, "line_dragable_cb"},
    {112, menu_path::line_visibility, 0, FL_MENU_TOGGLE | FL_MENU_VALUE | FL_MENU_DIVIDER, "line_visibility_cb"},
    {113, " MARKUPS /" "\t Line\t\t\t/\t Change Label Text...\t\t\t", 0, 0, "line_change_label_cb"},
    {114, " MARKUPS /" "\t Line\t\t\t/\t Label Text Color...\t\t\t", 0, 0, "line_label_color_cb"},
    {115, " MARKUPS /" "\t Line\t\t\t/\t Label Text Size...\t\t\t", 0, FL_MENU_DIVIDER, "line_label_size_cb"},
    {116, " MARKUPS /" "\t Line\t\t\t/\t Line Color...\t\t\t", 0, 0, "line_line_color_cb"},
    {117, " MARKUPS /" "\t Line\t\t\t/\t Point Color...\t\t\t", 0, FL_MENU_DIVIDER, "line_point_color_cb"},
    {118, " MARKUPS /" "\t Line\t\t\t/\t Opacity...\t\t\t", 0, FL_MENU_DIVIDER, "line_opacity_cb"},
    {119, " MARKUPS /" "\t Line\t\t\t/\t Delete Last\t\t\t", 0, 0, "line_delete_last_cb"},
    {120, " MARKUPS /" "\t Line\t\t\t/\t Delete All\t\t\t", 0, 0, "line_delete_all_cb"},
    {121, " MARKUPS /" "\t Crosshair Thickness\t\t\t", 0, FL_SUBMENU | FL_MENU_DIVIDER, ""},
    {122, " MARKUPS /" "\t Crosshair Thickness\t\t\t/    0.5\t\t\t", 0, FL_MENU_RADIO, "markups_crosshair_thickness_cb"},
    {123, " MARKUPS /" "\t Crosshair Thickness\t\t\t/    1.0\t\t\t", 0, FL_MENU_RADIO, "markups_crosshair_thickness_cb"},
    {124, " MARKUPS /" "\t Crosshair Thickness\t\t\t/    1.5\t\t\t", 0, FL_MENU_RADIO, "markups_crosshair_thickness_cb"},
    {125, " MARKUPS /" "\t Crosshair Thickness\t\t\t/    2.0\t\t\t", 0, FL_MENU_RADIO, "markups_crosshair_thickness_cb"},
    {126, " MARKUPS /" "\t Crosshair Thickness\t\t\t/    2.5\t\t\t", 0, FL_MENU_RADIO, "markups_crosshair_thickness_cb"},
    {127, " MARKUPS /" "\t Crosshair Thickness\t\t\t/    3.0\t\t\t", 0, FL_MENU_RADIO, "markups_crosshair_thickness_cb"},
    {128, " MARKUPS /" "\t Crosshair Thickness\t\t\t/    3.5\t\t\t", 0, FL_MENU_RADIO, "markups_crosshair_thickness_cb"},
    {129, " MARKUPS /" "\t Crosshair Thickness\t\t\t/    4.0\t\t\t", 0, FL_MENU_RADIO, "markups_crosshair_thickness_cb"},
    {130, " MARKUPS /" "\t Save Changes\t\t\t", FL_SHIFT | 's', 0, "markups_save_cb"},
    {131, " MARKUPS /" "\t Load Changes\t\t\t", FL_SHIFT | 'l', FL_MENU_DIVIDER, "markups_load_cb"},
    {132, " MARKUPS /" "\t Save File As...\t\t\t", 0, 0, "markups_save_as_cb"},
    {133, " MARKUPS /" "\t Load File...\t\t\t", 0, 0, "markups_load_file_cb"},
    {134, " SLICE /" "\t Reorientation\t\t\t", 0, FL_SUBMENU, ""},
    {135, menu_path::slice_reorientation_visibility, 0, FL_MENU_TOGGLE | FL_MENU_DIVIDER, "slice_reorientation_cb"},
    {136, " SLICE /" "\t Reorientation\t\t\t/\t Rotate...\t\t\t", 0, 0, "slice_rotate_cb"},
    {137, " SLICE /" "\t Reset\t\t\t", 0, FL_SUBMENU | FL_MENU_DIVIDER, ""},
    {138, " SLICE /" "\t Reset\t\t\t/\t Window Level Only\t\t\t", FL_SHIFT | 'r', FL_MENU_DIVIDER, "slice_reset_window_level_cb"},
    {139, " SLICE /" "\t Reset\t\t\t/\t To Default\t\t\t", FL_SHIFT | 't', 0, "slice_reset_cb"},
    {140, menu_path::slice_crosshair, 0, FL_MENU_TOGGLE, "slice_crosshair_cb"},
    {141, " VOLUME /" "\t Render\t\t\t", 0, FL_SUBMENU | FL_MENU_DIVIDER, ""},
    {142, " VOLUME /" "\t Render\t\t\t/    Visibility\t\t\t", 0, FL_MENU_TOGGLE | FL_MENU_VALUE, "volume_visibility_cb"},
    {143, menu_path::volume_shading, 0, FL_MENU_TOGGLE | FL_MENU_VALUE | FL_MENU_DIVIDER, "volume_shading_cb"},
    {144, menu_path::volume_bounding_box, 0, FL_MENU_TOGGLE, "volume_bounding_box_cb"},
    {145, menu_path::volume_corner_bounding_box, 0, FL_MENU_TOGGLE | FL_MENU_DIVIDER, "volume_corner_bounding_box_cb"},
    {146, menu_path::volume_clip_planes, 0, FL_MENU_TOGGLE, "volume_clip_planes_cb"},
    {147, menu_path::volume_slice_planes, 0, FL_MENU_TOGGLE, "volume_slice_planes_cb"},
    {148, menu_path::volume_axes_planes, 0, FL_MENU_TOGGLE, "volume_axes_planes_cb"},
    {149, menu_path::volume_axes_labels, 0, FL_MENU_TOGGLE | FL_MENU_VALUE | FL_MENU_DIVIDER, "volume_axes_labels_cb"},
    {150, " VOLUME /" "\t Render\t\t\t/\t Slice Planes Opacity...\t\t\t", 0, FL_MENU_DIVIDER, "volume_slice_planes_opacity_cb"},
    {151, " VOLUME /" "\t Render\t\t\t/\t Hide All\t\t\t", 0, 0, "volume_hide_all_cb"},
    {152, " VOLUME /" "\t Rendering Mapper\t\t\t", 0, FL_SUBMENU, ""},
    {153, menu_path::volume_mapper_gpu, 0, FL_MENU_RADIO, "volume_mapper_cb"},
    {154, menu_path::volume_mapper_cpu, 0, FL_MENU_RADIO | FL_MENU_VALUE, "volume_mapper_cb"},
    {155, " VOLUME /" "\t Blending Mode\t\t\t", 0, FL_SUBMENU, ""},
    {156, menu_path::volume_blending_composite, 0, FL_MENU_RADIO, "volume_blending_mode_cb"},
    {157, " VOLUME /" "\t Blending Mode\t\t\t/    Maximum Intensity\t\t\t", 0, FL_MENU_RADIO | FL_MENU_VALUE, "volume_blending_mode_cb"},
    {158, " VOLUME /" "\t Gradient\t\t\t", 0, FL_SUBMENU | FL_MENU_DIVIDER, ""},
    {159, menu_path::volume_gradient_first, 0, FL_MENU_RADIO | FL_MENU_VALUE, "volume_color_map_cb"},
    {160, " VOLUME /" "\t Gradient\t\t\t/    Black and White Inverse\t\t\t", 0, FL_MENU_RADIO, "volume_color_map_cb"},
    {161, " VOLUME /" "\t Gradient\t\t\t/    RGB\t\t\t", 0, FL_MENU_RADIO, "volume_color_map_cb"},
    {162, " VOLUME /" "\t Gradient\t\t\t/    Spectrum\t\t\t", 0, FL_MENU_RADIO, "volume_color_map_cb"},
    {163, " VOLUME /" "\t Gradient\t\t\t/    Hot Metal\t\t\t", 0, FL_MENU_RADIO, "volume_color_map_cb"},
    {164, " VOLUME /" "\t Gradient\t\t\t/    GE Colors\t\t\t", 0, FL_MENU_RADIO, "volume_color_map_cb"},
    {165, " VOLUME /" "\t Gradient\t\t\t/    Flow\t\t\t", 0, FL_MENU_RADIO, "volume_color_map_cb"},
    {166, " VOLUME /" "\t Gradient\t\t\t/    Asymmetry\t\t\t", 0, FL_MENU_RADIO, "volume_color_map_cb"},
    {167, " VOLUME /" "\t Resample Data...\t\t\t", 0, FL_MENU_DIVIDER, "volume_resample_cb"},
    {168, " VOLUME /" "\t Invert Data\t\t\t", 0, 0, "volume_invert_cb"},
    {169, " SURFACE /" "\t Render\t\t\t", 0, FL_SUBMENU, ""},
    {170, menu_path::surface_show_in_volume_view, 0, FL_MENU_TOGGLE | FL_MENU_DIVIDER, "surface_show_in_volume_view_cb"},
    {171, menu_path::surface_visibility, 0, FL_MENU_TOGGLE | FL_MENU_VALUE, "surface_visibility_cb"},
    {172, menu_path::surface_wireframe, 0, FL_MENU_TOGGLE, "surface_wireframe_cb"},
    {173, menu_path::surface_points, 0, FL_MENU_TOGGLE, "surface_points_cb"},
    {174, menu_path::surface_bounding_box, 0, FL_MENU_TOGGLE, "surface_bounding_box_cb"},
    {175, menu_path::surface_corner_bounding_box, 0, FL_MENU_TOGGLE, "surface_corner_bounding_box_cb"},
    {176, " SURFACE /" "\t Interpolation\t\t\t", 0, FL_SUBMENU | FL_MENU_DIVIDER, ""},
    {177, menu_path::surface_interpolation_flat, 0, FL_MENU_RADIO, "surface_interpolation_cb"},
    {178, " SURFACE /" "\t Interpolation\t\t\t/    Phong\t\t\t", 0, FL_MENU_RADIO, "surface_interpolation_cb"},
    {179, " SURFACE /" "\t Decimate...\t\t\t", 0, 0, "surface_decimate_cb"},
    {180, " HELP /" "\t Documentation...\t\t\t", FL_CTRL | (FL_F + 1), FL_MENU_DIVIDER, "help_documentation_cb"},
    {181, " HELP /" "\t Downloads...\t\t\t", 0, 0, "help_downloads_cb"},
    {182, " HELP /" "\t Website...\t\t\t", FL_CTRL | (FL_F + 2), 0, "help_website_cb"},
    {183, " HELP /" "\t Videos...\t\t\t", 0, FL_MENU_DIVIDER, "help_videos_cb"},
    {184, " HELP /" "\t Check for Updates...\t\t\t", 0, 0, "check_for_updates_cb"},
    {185, " HELP /" "\t About...\t\t\t", 0, 0, "about_cb"},
};

// Has the form read_menu gives a path, title and submenu label each followed by a slash, so adding
// the recent file's label gives the full path of entry 18.
const char* const recent_file_prefix = " FILE /\t Recent Files\t\t\t/";

// The callbacks that exist so far, by their names in the table; an entry
// whose command is not built yet must have none. Each command adds itself
// here when it is wired.
Fl_Callback* built_callback(const std::string& name) {
  // Built once, on the first call. The tests compare these addresses with what the menu items
  // hold, so a wrong pairing here shows up as a failure on every entry that uses the name.
  static const std::map<std::string, Fl_Callback*> built = {
      {"Fle_Window::close_callback", &Fle_Window::close_callback},
      {"add_dicom_cb", &add_dicom_cb},
      {"recent_file_cb", &recent_file_cb},
      {"markups_crosshair_thickness_cb", &markups_crosshair_thickness_cb},
      {"markups_save_cb", &markups_save_cb},
      {"markups_load_cb", &markups_load_cb},
      {"markups_save_as_cb", &markups_save_as_cb},
      {"markups_load_file_cb", &markups_load_file_cb},
      {"add_raw_volume_cb", &add_raw_volume_cb},
      {"add_surface_cb", &add_surface_cb},
      {"export_volume_cb", &export_volume_cb},
      {"export_slice_cb", &export_slice_cb},
      {"export_surface_cb", &export_surface_cb},
      {"remove_overlapped_slices_cb", &remove_overlapped_slices_cb},
      {"fullscreen_cb", &fullscreen_cb},
      {"layout_conventional_cb", &layout_conventional_cb},
      {"layout_four_up_cb", &layout_four_up_cb},
      {"layout_surface_volume_slices_cb", &layout_surface_volume_slices_cb},
      {"layout_surface_volume_horizontal_cb", &layout_surface_volume_horizontal_cb},
      {"layout_surface_volume_vertical_cb", &layout_surface_volume_vertical_cb},
      {"layout_surface_only_cb", &layout_surface_only_cb},
      {"layout_volume_only_cb", &layout_volume_only_cb},
      {"layout_axial_only_cb", &layout_axial_only_cb},
      {"layout_coronal_only_cb", &layout_coronal_only_cb},
      {"layout_sagittal_only_cb", &layout_sagittal_only_cb},
      {"slice_reorientation_cb", &slice_reorientation_cb},
      {"slice_rotate_cb", &slice_rotate_cb},
      {"slice_reset_window_level_cb", &slice_reset_window_level_cb},
      {"slice_reset_cb", &slice_reset_cb},
      {"slice_crosshair_cb", &slice_crosshair_cb},
      {"volume_visibility_cb", &volume_visibility_cb},
      {"volume_shading_cb", &volume_shading_cb},
      {"volume_bounding_box_cb", &volume_bounding_box_cb},
      {"volume_corner_bounding_box_cb", &volume_corner_bounding_box_cb},
      {"volume_clip_planes_cb", &volume_clip_planes_cb},
      {"volume_slice_planes_cb", &volume_slice_planes_cb},
      {"volume_axes_planes_cb", &volume_axes_planes_cb},
      {"volume_axes_labels_cb", &volume_axes_labels_cb},
      {"volume_slice_planes_opacity_cb", &volume_slice_planes_opacity_cb},
      {"volume_hide_all_cb", &volume_hide_all_cb},
      {"volume_mapper_cb", &volume_mapper_cb},
      {"volume_blending_mode_cb", &volume_blending_mode_cb},
      {"volume_color_map_cb", &volume_color_map_cb},
      {"volume_resample_cb", &volume_resample_cb},
      {"surface_show_in_volume_view_cb", &surface_show_in_volume_view_cb},
      {"surface_visibility_cb", &surface_visibility_cb},
      {"surface_wireframe_cb", &surface_wireframe_cb},
      {"surface_points_cb", &surface_points_cb},
      {"surface_bounding_box_cb", &surface_bounding_box_cb},
      {"surface_corner_bounding_box_cb", &surface_corner_bounding_box_cb},
      {"surface_interpolation_cb", &surface_interpolation_cb},
      {"surface_decimate_cb", &surface_decimate_cb},
      {"projection_mode_cb", &projection_mode_cb},
      {"standard_view_cb", &standard_view_cb},
      {"reset_zoom_cb", &reset_zoom_cb},
      {"link_cameras_cb", &link_cameras_cb},
      {"flip_horizontal_axial_cb", &flip_horizontal_axial_cb},
      {"flip_horizontal_coronal_cb", &flip_horizontal_coronal_cb},
      {"flip_horizontal_sagittal_cb", &flip_horizontal_sagittal_cb},
      {"flip_vertical_axial_cb", &flip_vertical_axial_cb},
      {"flip_vertical_coronal_cb", &flip_vertical_coronal_cb},
      {"flip_vertical_sagittal_cb", &flip_vertical_sagittal_cb},
      {"update_rate_surface_view_cb", &update_rate_surface_view_cb},
      {"update_rate_volume_view_cb", &update_rate_volume_view_cb},
      {"distance_ruler_surface_view_cb", &distance_ruler_surface_view_cb},
      {"distance_ruler_volume_view_cb", &distance_ruler_volume_view_cb},
      {"background_surface_view_cb", &background_surface_view_cb},
      {"background_volume_view_cb", &background_volume_view_cb},
      {"toggle_right_bar_cb", &toggle_right_bar_cb},
      {"toggle_status_bar_cb", &toggle_status_bar_cb},
      {"clear_volume_view_cb", &clear_volume_view_cb},
      {"clear_surface_view_cb", &clear_surface_view_cb},
      {"volume_invert_cb", &volume_invert_cb},
      {"angle_change_label_cb", &angle_change_label_cb},
      {"angle_create_cb", &angle_create_cb},
      {"angle_delete_all_cb", &angle_delete_all_cb},
      {"angle_delete_last_cb", &angle_delete_last_cb},
      {"angle_dragable_cb", &angle_dragable_cb},
      {"angle_label_color_cb", &angle_label_color_cb},
      {"angle_label_size_cb", &angle_label_size_cb},
      {"angle_line_color_cb", &angle_line_color_cb},
      {"angle_opacity_cb", &angle_opacity_cb},
      {"angle_point_color_cb", &angle_point_color_cb},
      {"angle_visibility_cb", &angle_visibility_cb},
      {"fiducial_change_label_cb", &fiducial_change_label_cb},
      {"fiducial_create_at_crosshair_cb", &fiducial_create_at_crosshair_cb},
      {"fiducial_create_cb", &fiducial_create_cb},
      {"fiducial_crosshair_mode_cb", &fiducial_crosshair_mode_cb},
      {"fiducial_delete_all_cb", &fiducial_delete_all_cb},
      {"fiducial_delete_last_cb", &fiducial_delete_last_cb},
      {"fiducial_dragable_cb", &fiducial_dragable_cb},
      {"fiducial_label_color_cb", &fiducial_label_color_cb},
      {"fiducial_label_size_cb", &fiducial_label_size_cb},
      {"fiducial_label_visibility_cb", &fiducial_label_visibility_cb},
      {"fiducial_opacity_cb", &fiducial_opacity_cb},
      {"fiducial_point_color_cb", &fiducial_point_color_cb},
      {"fiducial_point_size_cb", &fiducial_point_size_cb},
      {"fiducial_visibility_cb", &fiducial_visibility_cb},
      {"line_change_label_cb", &line_change_label_cb},
      {"line_create_between_fiducials_cb", &line_create_between_fiducials_cb},
      {"line_create_cb", &line_create_cb},
      {"line_delete_all_cb", &line_delete_all_cb},
      {"line_delete_last_cb", &line_delete_last_cb},
      {"line_dragable_cb", &line_dragable_cb},
      {"line_label_color_cb", &line_label_color_cb},
      {"line_label_size_cb", &line_label_size_cb},
      {"line_line_color_cb", &line_line_color_cb},
      {"line_opacity_cb", &line_opacity_cb},
      {"line_point_color_cb", &line_point_color_cb},
      {"line_visibility_cb", &line_visibility_cb},
      {"ruler_change_label_cb", &ruler_change_label_cb},
      {"ruler_create_cb", &ruler_create_cb},
      {"ruler_delete_all_cb", &ruler_delete_all_cb},
      {"ruler_delete_last_cb", &ruler_delete_last_cb},
      {"ruler_dragable_cb", &ruler_dragable_cb},
      {"ruler_label_color_cb", &ruler_label_color_cb},
      {"ruler_label_size_cb", &ruler_label_size_cb},
      {"ruler_line_color_cb", &ruler_line_color_cb},
      {"ruler_opacity_cb", &ruler_opacity_cb},
      {"ruler_point_color_cb", &ruler_point_color_cb},
      {"ruler_visibility_cb", &ruler_visibility_cb},
      {"help_documentation_cb", &help_documentation_cb},
      {"help_downloads_cb", &help_downloads_cb},
      {"help_website_cb", &help_website_cb},
      {"help_videos_cb", &help_videos_cb},
      {"check_for_updates_cb", &check_for_updates_cb},
      {"about_cb", &about_cb},
      {"screenshot_surface_view_cb", &screenshot_surface_view_cb},
      {"screenshot_volume_view_cb", &screenshot_volume_view_cb},
      {"screenshot_sagittal_view_cb", &screenshot_sagittal_view_cb},
      {"screenshot_coronal_view_cb", &screenshot_coronal_view_cb},
      {"screenshot_axial_view_cb", &screenshot_axial_view_cb},
      {"screenshot_all_views_cb", &screenshot_all_views_cb},
  };
  // A name without an entry gives null instead of an error. The empty name of a submenu row takes
  // this way too, which makes the table expect no callback there. A misspelt name in the table
  // also becomes null, and then fails against an item that does have a callback.
  const auto found = built.find(name);
  return found == built.end() ? nullptr : found->second;
}

// What the menu really holds for one entry, copied out of FLTK's array so that the rows can be
// searched, cut and compared after the walk. The callback and data stay plain pointers because
// only their identity is tested.
struct ActualEntry {
  std::string path;
  int shortcut;
  int flags;
  Fl_Callback* callback;
  void* data;
};

// Walks FLTK's flat menu array: a submenu's items follow its entry and end
// with an empty item. Top-level titles are returned apart.
std::vector<ActualEntry> read_menu(const Fl_Menu_& menu, std::vector<std::string>* titles) {
  std::vector<ActualEntry> entries;
  // Works as a stack of the labels whose submenus enclose the current item. At Add DICOM it holds
  // " FILE " and "\t Volume View\t\t\t", which gives the path " FILE /\t Volume View\t\t\t/    Add
  // DICOM...\t\t\t".
  std::vector<std::string> open_submenus;
  const Fl_Menu_Item* items = menu.menu();
  // The size counts the empty items that close submenus as well as the entries, so a single index
  // passes over the nested levels without recursion.
  for (int i = 0; i < menu.size(); ++i) {
    const Fl_Menu_Item& item = items[i];
    // An item without a label is a terminator. With a submenu open it closes the innermost one and
    // the walk goes on; with none open it ends the whole menu.
    if (!item.label()) {
      if (open_submenus.empty())
        break;
      open_submenus.pop_back();
      continue;
    }
    // The path is put together before the item's own label can go on the stack, so a submenu's
    // entry is listed under its parents and not inside itself.
    std::string path;
    for (const std::string& submenu : open_submenus)
      path += submenu + "/";
    path += item.label();
    // Nothing open means the item is a top-level title. Only its label is kept, so its shortcut,
    // flags and callback are not compared by the tests, and titles take up no number in the table.
    if (open_submenus.empty())
      titles->push_back(item.label());
    else
      entries.push_back({path, item.shortcut(), item.flags, item.callback(), item.user_data()});
    // Only FL_SUBMENU has its children next in the same array. The push must come after the title
    // test above, or a title would already count as an entry below itself.
    if (item.flags & FL_SUBMENU)
      open_submenus.push_back(item.label());
  }
  return entries;
}

// The checked access throws for a number outside the table: 186 is past the last row, and 0
// becomes -1, which turns into a huge unsigned index. The reference points into the constant table
// and stays valid for the whole run. Entry 18 has no path to look up, so callers that need a path
// must not ask for it.
const ExpectedEntry& expected_by_number(int number) {
  return expected_menu.at(static_cast<size_t>(number - 1));
}

// Position of the item in FLTK's flat array, terminators counted, so it differs from the table's
// numbers. It is -1 when no item has exactly this path.
int index_of(Fl_Menu_& menu, const std::string& path) {
  return menu.find_index(path.c_str());
}

// Google Test makes a new fixture for each test, so each one starts with its own ScratchHome. The
// home is built before the test body and destroyed after it, which means that windows local to a
// body are gone before it is.
class MenuBarTest : public ::testing::Test {
protected:
  // Its preferences file is where the main window finds the recent file's path, so the label of
  // entry 18 depends on it. Only the recent-file test changes that file directly.
  ScratchHome home;
};

} // namespace

TEST_F(MenuBarTest, HoldsEveryEntryOfTheTableInOrder) {
  // The window is not shown in this test: the constructor alone has to leave the menu complete.
  fvkMainWindow window(0, nullptr, 1000, 700);
  std::vector<std::string> titles;
  const std::vector<ActualEntry> actual = read_menu(*window.menu_bar, &titles);

  // The blanks around each title are part of its label, and every path in the table starts with
  // them.
  EXPECT_EQ(titles, (std::vector<std::string>{" FILE ", " VIEW ", " MARKUPS ", " SLICE ",
                                              " VOLUME ", " SURFACE ", " HELP "}));
  // Adding the recent-file item makes FLTK create its submenu on the way,
  // with no callback and no data of its own.
  const std::string recent_submenu = " FILE /\t Recent Files\t\t\t";
  // The extra submenu has to be located and taken out before the comparison, as it has no row in
  // the table and does not carry the window as its data.
  const auto recent = std::find_if(actual.begin(), actual.end(),
                                   [&](const ActualEntry& e) { return e.path == recent_submenu; });
  // Fatal, because the lines below dereference the iterator and split the list at it.
  ASSERT_NE(recent, actual.end());
  // Zero-based: entries 1 to 17 fill positions 0 to 16, so the submenu stands at 17, directly
  // before the recent file it contains.
  EXPECT_EQ(recent - actual.begin(), 17);
  EXPECT_EQ(recent->flags, FL_SUBMENU);
  EXPECT_EQ(recent->callback, nullptr);
  EXPECT_EQ(recent->shortcut, 0);
  // Copies what lies before and after the submenu, which closes the gap. The recent file moves
  // from position 18 to 17, and from there on a position is again the table number minus one.
  std::vector<ActualEntry> added(actual.begin(), recent);
  added.insert(added.end(), recent + 1, actual.end());

  // Fatal, since the loop uses one index for both lists and a shorter menu would be read past its
  // end.
  ASSERT_EQ(added.size(), expected_menu.size());
  for (size_t i = 0; i < expected_menu.size(); ++i) {
    const ExpectedEntry& expected = expected_menu[i];
    const ActualEntry& entry = added[i];
    SCOPED_TRACE("entry " + std::to_string(expected.number));
    // Checks the table itself, not the menu: expected_by_number is right only while the numbers
    // run without gaps from 1.
    ASSERT_EQ(expected.number, static_cast<int>(i) + 1);
    // The scratch home has no recent file stored, so the entry shows the fallback name. The
    // std::string is needed because two character pointers cannot be added.
    const std::string expected_path = expected.number == 18
                                          ? recent_file_prefix + std::string("    unknown.vti\t\t\t")
                                          : expected.path;
    EXPECT_EQ(entry.path, expected_path);
    EXPECT_EQ(entry.shortcut, expected.shortcut);
    EXPECT_EQ(entry.flags, expected.flags);
    // Works in both directions: a missing callback fails, and so does one on an entry for which
    // the lookup gives null, such as a submenu.
    EXPECT_EQ(entry.callback, built_callback(expected.callback));
    // Each entry that was added explicitly carries the window, submenus included, and the commands
    // receive it as their user data. An entry with other data would hand its callback the wrong
    // object.
    EXPECT_EQ(entry.data, &window);
  }
}

TEST_F(MenuBarTest, MarksAtStartAreTheDesignedOnes) {
  fvkMainWindow window(0, nullptr, 1000, 700);
  std::vector<std::string> titles;
  // Collected as a set, so only which entries are marked counts here and not where they stand.
  // Unmarked radio groups matter as much as marked ones: Standard Views, Crosshair Thickness and
  // Interpolation all start with nothing selected, and a mark appearing in one of them fails the
  // comparison.
  std::set<std::string> marked;
  for (const ActualEntry& entry : read_menu(*window.menu_bar, &titles))
    if (entry.flags & FL_MENU_VALUE)
      marked.insert(entry.path);

  const std::set<std::string> expected = {
      " VIEW /\t Projection Mode\t\t\t/    Parallel\t\t\t",
      " MARKUPS /\t Fiducial\t\t\t/    Dragable\t\t\t",
      menu_path::fiducial_visibility,
      menu_path::fiducial_label_visibility,
      " MARKUPS /\t Ruler\t\t\t/    Dragable\t\t\t",
      " MARKUPS /\t Ruler\t\t\t/    Visibility\t\t\t",
      " MARKUPS /\t Angle\t\t\t/    Dragable\t\t\t",
      " MARKUPS /\t Angle\t\t\t/    Visibility\t\t\t",
      menu_path::line_dragable,
      menu_path::line_visibility,
      " VOLUME /\t Render\t\t\t/    Visibility\t\t\t",
      menu_path::volume_shading,
      menu_path::volume_axes_labels,
      menu_path::volume_mapper_cpu,
      " VOLUME /\t Blending Mode\t\t\t/    Maximum Intensity\t\t\t",
      menu_path::volume_gradient_first,
      menu_path::surface_visibility,
  };
  EXPECT_EQ(marked, expected);
}

TEST_F(MenuBarTest, ShortcutsRunTheFirstEntryThatCarriesThem) {
  ScriptedChoosers choosers; // every file dialog a shortcut opens is cancelled
  // The manual's and the web site's keys must not start the desktop's viewer.
  TempDir bin;
  write_file(bin.file("xdg-open"), "#!/bin/sh\n");
  // Without the execute permission the search along PATH would pass over the script and go on to
  // the desktop's real one.
  std::filesystem::permissions(bin.file("xdg-open"), std::filesystem::perms::owner_all);
  // The script's directory goes in front so that it is found first, while the rest of PATH stays
  // usable. This has to be in place before the first key is sent, because the help commands really
  // run.
  ScopedEnv path_env("PATH", bin.path() + ":" + std::getenv("PATH"));
  fvkMainWindow window(0, nullptr, 1000, 700);
  window.show();
  // Keys are sent only once the window is up. The condition is fatal, as the key presses below
  // would prove nothing on a window that did not appear.
  ASSERT_TRUE(run_until([&] { return window.shown(); }, 5));
  Fl_Menu_Bar& menu = *window.menu_bar;

  // Exit and Fullscreen act on the window; their keys are tried elsewhere.
  const std::set<int> acting_entries = {19, 67};
  // Maps a shortcut to the lowest entry number that carries it. emplace leaves an existing key
  // alone, so for Shift+S entry 8 goes in and entry 130 is ignored, just as FLTK takes the first
  // match when it goes through the menu from the start.
  std::map<int, int> first_with_shortcut;
  for (const ExpectedEntry& entry : expected_menu)
    if (entry.shortcut)
      first_with_shortcut.emplace(entry.shortcut, entry.number);
  // Makes sure the clash is still in the table. If Export / Slice lost its key, entry 130 would
  // become the first holder and the loop would quietly test something else.
  ASSERT_EQ(first_with_shortcut.at(FL_SHIFT | 's'), 8) << "the documented clash: Export / Slice...";

  // Counts the keys really sent, so that a filter that skips too much cannot let the test pass
  // without trying anything.
  int tried = 0;
  for (const ExpectedEntry& entry : expected_menu) {
    if (!entry.shortcut || acting_entries.count(entry.number))
      continue;
    SCOPED_TRACE(entry.path);
    // Splits the combined value into the two parts FLTK keeps apart in an event. Shift+S gives the
    // key 's' and the state FL_SHIFT; Ctrl+F1 gives FL_F + 1 and FL_CTRL.
    const int key = entry.shortcut & FL_KEY_MASK;
    const int modifiers = entry.shortcut & (FL_SHIFT | FL_CTRL | FL_ALT);
    // The text the key press would type, with its terminating zero. Letter keys lie below 128 and
    // become upper case under Shift, so Shift+S types "S". Function keys lie far above and type
    // nothing, which leaves the text empty and its length 0.
    char text[2] = {0, 0};
    if (key < 128)
      text[0] = static_cast<char>((modifiers & FL_SHIFT) ? std::toupper(key) : key);
    // Forgets the item picked in the previous round. Otherwise a key that reaches no entry would
    // leave the old item in place, and the checks below would judge that one.
    menu.value(static_cast<const Fl_Menu_Item*>(nullptr));
    // These globals are what FLTK reads while it handles an event, and its platform layer normally
    // fills them. They must all be set before the call, since a value left from the previous key
    // would change which shortcut matches.
    Fl::e_keysym = key;
    Fl::e_original_keysym = key;
    Fl::e_state = modifiers;
    Fl::e_text = text;
    Fl::e_length = text[0] ? 1 : 0;
    // Goes through FLTK's normal dispatch, where a key that no widget uses is offered again as a
    // shortcut and so reaches the menu bar. The matching entry's command runs for real, here with
    // nothing loaded.
    EXPECT_TRUE(Fl::handle(FL_KEYDOWN, &window));
    // Null would mean that something other than the menu used the key. Fatal, because the item is
    // needed to tell which entry ran.
    ASSERT_NE(menu.mvalue(), nullptr);
    // For entry 130 this is 8: pressing the key of MARKUPS / Save Changes runs Export / Slice, and
    // the test holds that as the expected behaviour.
    const int expected_number = first_with_shortcut.at(entry.shortcut);
    EXPECT_EQ(menu.find_index(menu.mvalue()),
              index_of(menu, expected_by_number(expected_number).path));
    ++tried;
  }
  // Eighteen rows have a shortcut, and leaving out entries 19 and 67 gives 16. Both holders of
  // Shift+S are counted. A new shortcut in the table has to raise this number.
  EXPECT_EQ(tried, 16);
  // The commands that ran must have left the main window open.
  EXPECT_TRUE(window.shown());
}

TEST_F(MenuBarTest, PickingARadioEntryClearsOnlyItsOwnGroup) {
  // Entries are given by their table numbers. A group lists the picked entry too, so one loop can
  // check that it gained the mark and that its neighbours have none.
  struct Case {
    int picked;
    std::vector<int> group; // the picked entry's group, in order
    int marked_elsewhere;   // a marked radio entry of another group, kept
  };
  // Each entry named as marked elsewhere (35, 154, 157 or 159) is marked at start and lies in
  // another submenu. The groups of 42, 125 and 178 start without a mark, so there the test shows
  // that the pick sets exactly one. The first three cases and 163 also show an existing mark being
  // removed.
  const Case cases[] = {
      {153, {153, 154}, 157},                          // GPU unmarks CPU
      {156, {156, 157}, 154},                          // Composite unmarks Maximum Intensity
      {36, {35, 36}, 159},                             // Perspective unmarks Parallel
      {42, {38, 39, 40, 41, 42, 43, 44, 45}, 35},      // Reset View and Zoom are no radios
      {125, {122, 123, 124, 125, 126, 127, 128, 129}, 159},
      {163, {159, 160, 161, 162, 163, 164, 165, 166}, 157},
      {178, {177, 178}, 154},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("entry " + std::to_string(c.picked));
    // A new window for each case brings back the marks of the start. With a shared one, picking
    // 153 would have unmarked 154, which the next case expects to find marked.
    fvkMainWindow window(0, nullptr, 1000, 700);
    Fl_Menu_Bar& menu = *window.menu_bar;
    // Looks the item up by path on each call, because table numbers are not positions in FLTK's
    // array: terminators and the extra Recent Files submenu shift them.
    const auto item = [&](int number) -> const Fl_Menu_Item& {
      return menu.menu()[index_of(menu, expected_by_number(number).path)];
    };

    // FLTK's own marking is under test: the entry's command, which with
    // nothing loaded takes the mark away again, is left out.
    const_cast<Fl_Menu_Item&>(item(c.picked)).callback(static_cast<Fl_Callback*>(nullptr));
    // Does what a click on the entry does: FLTK marks the radio item and clears its neighbours up
    // to a divider, a terminator or an item that is no radio. That border is why picking Right
    // leaves Reset View and Reset Zoom alone.
    menu.picked(&item(c.picked));

    // Compares two truth values, so the picked entry must be marked and each other one must not.
    // The two plain entries in the group of 42 pass because they carry no mark at all.
    for (int number : c.group)
      EXPECT_EQ(item(number).value() != 0, number == c.picked) << "entry " << number;
    EXPECT_NE(item(c.marked_elsewhere).value(), 0);
  }
}

TEST_F(MenuBarTest, RecentFileEntryIsNamedAfterTheStoredPath) {
  // 610 characters: a slash, 600 letters and the nine of "/scan.vti". The directory name alone is
  // longer than what is kept, so the cut falls inside it and the file name is lost.
  const std::string long_path = "/" + std::string(600, 'a') + "/scan.vti";
  // No stored value and an empty stored value are separate cases, since the first leaves the store
  // without the key and the second writes the key with nothing behind it. Both must end in the
  // same fallback.
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    std::string item;
    std::string recent_path;
  };
  // The label is what follows the last slash. Without a slash it falls back to unknown.vti,
  // although the path itself is kept. The long path is cut to 511 characters, a slash and 510
  // letters, so its last slash is the first character and the label is the 510 letters.
  const Case cases[] = {
      {"no entry", std::nullopt, "unknown.vti", ""},
      {"empty", std::string(), "unknown.vti", ""},
      {"a path", std::string("/data/scans/head.vti"), "head.vti", "/data/scans/head.vti"},
      {"no separator", std::string("head.vti"), "unknown.vti", "head.vti"},
      {"longer than the buffer", long_path, std::string(510, 'a'), long_path.substr(0, 511)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh store rather than deleteEntry, which leaks the entry in FLTK 1.3.
    std::remove(home.preferences_file().c_str());
    // The preferences object is a temporary and is destroyed at the end of this statement, which
    // writes its changes to the file. The value is therefore on disk before the window below is
    // built and reads it.
    if (c.stored)
      Fl_Preferences(Fl_Preferences::USER, "Talvex", "Ombrelis").set("Recent_File", c.stored->c_str());
    // The store is read during construction, so each case needs its own window, built after the
    // file has been prepared.
    fvkMainWindow window(0, nullptr, 1000, 700);
    EXPECT_EQ(window.RecentPath, c.recent_path);
    // The stored name gets the same four blanks and three tabs as other labels, and the lookup
    // needs them exactly.
    const std::string path = recent_file_prefix + std::string("    ") + c.item + "\t\t\t";
    const int index = index_of(*window.menu_bar, path);
    // Fatal, because -1 would be used as an index on the next line. The message shows the path,
    // whose tabs and blanks are the usual reason for a miss.
    ASSERT_GE(index, 0) << "no entry " << path;
    // The command is attached in every case, even when the label is only the fallback name.
    EXPECT_EQ(window.menu_bar->menu()[index].callback(), built_callback("recent_file_cb"));
  }
}

// A mark set through a path that drifted from the table (a label changed in
// one place only) stops the program with the path, instead of leaving the
// mark quietly wrong.
TEST_F(MenuBarTest, MarkOnAPathTheMenuDoesNotHoldFailsNamingThePath) {
  fvkMainWindow window(0, nullptr, 1000, 700);
  // Correct as far as the Render submenu, with only the last label misspelt, so a lookup that
  // accepted the nearest parent would be caught as well.
  const std::string drifted = " VOLUME /\t Render\t\t\t/    Shadeing\t\t\t";
  // The toggle and the radio setter go through the same check. They capture the window and the
  // path by reference, and both outlive the loop.
  const std::function<void()> setters[] = {
      [&] { set_menu_mark(*window.menu_bar, drifted.c_str(), true); },
      [&] { set_radio_mark(*window.menu_bar, drifted.c_str()); },
  };
  for (const auto& set_mark : setters) {
    try {
      set_mark();
      // Reached only when the setter returned normally. It records the failure without leaving the
      // test, so the second setter is still tried.
      ADD_FAILURE() << "no error for a path the menu does not hold";
    } catch (const std::logic_error& error) {
      // The message has to contain the whole path, which tells the maintainer which label drifted.
      // An exception of another type is not caught here and fails the test by itself.
      EXPECT_NE(std::string(error.what()).find(drifted), std::string::npos) << error.what();
    }
  }
  // The counterpart with a valid path, on the same menu after both failures. The gradients are
  // entries 159 to 166 and Asymmetry is the last of the eight, so the number counts from 1: a
  // count from 0 would point one past the end.
  EXPECT_NO_THROW(set_color_map_mark(*window.menu_bar, 8));
  // gradient_entry_path has to give the full path for the bare name, since find_item matches
  // nothing less and would return null.
  EXPECT_NE(window.menu_bar->find_item(gradient_entry_path("Asymmetry").c_str())->value(), 0);
}

TEST_F(MenuBarTest, BarIsStyledAndSpansTheWindow) {
  fvkMainWindow window(0, nullptr, 1000, 700);
  Fle_MenuBar& bar = *window.menu_bar;
  EXPECT_TRUE(bar.visible());
  // Two pixels more than the window's 1000, so the bar covers the full width with a little to
  // spare.
  EXPECT_EQ(bar.w(), 1002);
  EXPECT_EQ(bar.h(), 25);
  // The bar's own colour field and the colour FLTK draws with are separate values, and both must
  // hold the same one.
  EXPECT_EQ(bar.bar_color, fl_rgb_color(74, 84, 89));
  EXPECT_EQ(bar.color(), fl_rgb_color(74, 84, 89));
  EXPECT_EQ(bar.bar_box, FL_FLAT_BOX);
  EXPECT_EQ(bar.textsize(), 12);
  EXPECT_EQ(bar.textcolor(), FL_WHITE);

  // Its right-click menu offers the menu bar, the right bar and the status bar only.
  std::vector<std::string> offered;
  // The array ends at an item without text, and a null menu gives an empty list, which then fails
  // the comparison instead of crashing. Hidden items are passed over, so the menu may hold more
  // entries than the three it offers.
  for (const Fl_Menu_Item* item = bar.context_menu; item && item->text; ++item)
    if (item->visible())
      offered.push_back(item->text);
  EXPECT_EQ(offered, (std::vector<std::string>{"\tMenuBar\t", "\tRightBar\t", "\tStatusBar\t"}));
  EXPECT_TRUE(bar.context_menu_enabled);
  // The right-click menu has colours of its own, and they must match the bar's so that the two
  // look alike.
  EXPECT_EQ(bar.menu_color, fl_rgb_color(74, 84, 89));
  EXPECT_EQ(bar.menu_text_color, FL_WHITE);
}
