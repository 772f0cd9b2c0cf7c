/*
 * Builds the main menu bar as plain data: a vector with one row for each entry, in the order FLTK
 * is to add them. The path alone places a row, since its slashes part menu, submenu and item; the
 * flags say whether the row is a submenu, a toggle or a radio entry, starts marked or has a line
 * below it. Rows whose marks are set from elsewhere take their path from menu_path or
 * gradient_entry_path, so that the table and set_menu_mark use the same text. A returned table
 * does not follow a later change of the recent path.
 */
#include "fvkMenuTable.h"

#include "Fle_Strings.h"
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
#include "fvkMenuMarks.h"
#include "fvkMarkupsFileCommands.h"
#include "fvkRulerCommands.h"
#include "fvkScreenshotCommands.h"
#include "fvkSliceCommands.h"
#include "fvkSurfaceCommands.h"
#include "fvkViewCommands.h"
#include "fvkVolumeCommands.h"

#include <FL/Fl_Menu_Item.H>

namespace TVX {

// The label becomes the last part of a menu path, where FLTK opens a new level at each slash, so
// it has to hold a bare file name and no directories. For data/head.vti the result is four blanks,
// head.vti and three tabs. The row in main_menu_entries takes its text from here, so code that has
// to find that item by its path can build the same text from the same recent path.
std::string recent_file_item_label(const std::string& recent_path) {
  const std::string name = get_file_name(recent_path);
  // A path without a file name gives unknown.vti: with an empty name the item would be a row of
  // blanks in the menu. The outer blanks and tabs are added in either case, so the row lines up
  // the same way whichever name it shows.
  return "    " + (name.empty() ? std::string("unknown.vti") : name) + "\t\t\t";
}

// The labels keep their leading blanks and tabs and their three closing tabs:
// FLTK draws them as the blank space that sets the menus' look.
std::vector<fvkMenuEntry> main_menu_entries(const std::string& recent_path) {
  // Each prefix ends in the slash that parts the menu's title from the entry, and its blanks
  // belong to the title: a row written without them would open a second menu beside this one. In
  // this menu Recent Files has no submenu row; FLTK makes the submenu while it adds the item below
  // it. Exit has no command of its own and calls Fle_Window::close_callback. Remove Overlapped
  // Slices ends in one blank instead of three tabs, which a search by full path has to match.
  const std::string file = " FILE /";
  // Parallel starts marked, and set_projection_marks sets the pair to match the cameras. In
  // Standard Views FLTK takes neighbouring radio rows as one group until a divider or a row that
  // is no radio entry: the group runs from Front to Left, between Reset Zoom and Link Cameras, and
  // none of the six starts marked. A plain row put among them would split the group in two, each
  // half with its own mark. Reset View shares standard_view_cb with the six but is no radio entry,
  // so picking it moves no mark.
  const std::string view = " VIEW /";
  // Rows from menu_path stand among rows spelled out here, so each constant has to begin with
  // exactly the text of its submenu's row, tabs included; otherwise FLTK would make a second
  // Fiducial or Line submenu for it. line_create_between_fiducials_cb serves two rows, Create Line
  // under Fiducial and Create at Fiducials under Line, so a change to it shows in both places. The
  // eight thickness rows share one callback and form one radio group with no mark at the start;
  // the picked label is what differs between them.
  const std::string markups = " MARKUPS /";
  // The Reset shortcuts are Shift with a letter. FLTK offers a key to the widget with the focus
  // first, so while the user types in a text field, Shift+R stays a letter there and resets
  // nothing.
  const std::string slice = " SLICE /";
  // The radio rows start on CPU, Maximum Intensity and the first gradient, the marks
  // set_volume_setting_marks gives for mapper 0, blend 0 and colour map 0. The order within a pair
  // is no guide to the value: the GPU and Composite rows come first although 0 stands for the
  // other two. The gradient rows share a callback and are told apart by label:
  // gradient_color_map_id turns Black and White Inverse into 1 and RGB into 3, so a renamed label
  // needs the same change there.
  const std::string volume = " VOLUME /";
  // Neither interpolation row starts marked; set_surface_added_marks marks Flat when a surface is
  // added. The toggles start in the state that function also leaves them in, with Visibility on
  // and the others off. Their rows use the menu_path constants and not a copy of the text, because
  // set_menu_mark throws for a path the menu lacks.
  const std::string surface = " SURFACE /";
  // FL_F plus a number is a function key, so Documentation answers to Ctrl+F1 and Website to
  // Ctrl+F2, as Exit does to Alt+F4 and Fullscreen to Ctrl+F11. A shortcut of 0 gives an entry no
  // key.
  const std::string help = " HELP /";
  // For data/head.vti the path of the Recent Files row ends in a slash, four blanks, head.vti and
  // three tabs. The directory is not kept in the row, so the entry's callback cannot take the full
  // path from its label and has to get it another way.
  const std::string recent_name = recent_file_item_label(recent_path);

  // Order matters. A submenu's row comes before its items because FLTK would otherwise make the
  // submenu itself on meeting the first item, without the divider, and the row added afterwards
  // would become a second entry. Two rows must not share a full path, since adding a path that
  // exists refills the old entry instead of making a new one. Submenu rows have a null callback
  // and no shortcut, as picking one just opens it. FL_MENU_VALUE sets a starting mark without
  // running the callback, so the state behind it has to start the same way.
  return {
      {file + "\t Volume View\t\t\t", 0, nullptr, FL_SUBMENU},
      {file + "\t Volume View\t\t\t/    Add DICOM...\t\t\t", FL_CTRL | 'o', add_dicom_cb, 0},
      {file + "\t Volume View\t\t\t/    Add Raw Volume...\t\t\t", FL_ALT | 'o', add_raw_volume_cb, 0},
      {file + "\t Surface View\t\t\t", 0, nullptr, FL_SUBMENU | FL_MENU_DIVIDER},
      {file + "\t Surface View\t\t\t/    Add Surface...\t\t\t", FL_CTRL | 'm', add_surface_cb, 0},
      {file + "\t Export\t\t\t", 0, nullptr, FL_SUBMENU},
      {file + "\t Export\t\t\t/    Volume...\t\t\t", FL_ALT | 's', export_volume_cb, 0},
      {file + "\t Export\t\t\t/    Slice...\t\t\t", FL_SHIFT | 's', export_slice_cb, 0},
      {file + "\t Export\t\t\t/    Surface...\t\t\t", FL_CTRL | 's', export_surface_cb, 0},
      {file + "\t Save Screenshot\t\t\t", 0, nullptr, FL_SUBMENU},
      {file + "\t Save Screenshot\t\t\t/    Surface View...\t\t\t", 0, screenshot_surface_view_cb, 0},
      {file + "\t Save Screenshot\t\t\t/    Volume View...\t\t\t", 0, screenshot_volume_view_cb, 0},
      {file + "\t Save Screenshot\t\t\t/    Sagittal View...\t\t\t", 0, screenshot_sagittal_view_cb, 0},
      {file + "\t Save Screenshot\t\t\t/    Coronal View...\t\t\t", 0, screenshot_coronal_view_cb, 0},
      {file + "\t Save Screenshot\t\t\t/    Axial View...\t\t\t", 0, screenshot_axial_view_cb, FL_MENU_DIVIDER},
      {file + "\t Save Screenshot\t\t\t/    All Views...\t\t\t", 0, screenshot_all_views_cb, 0},
      {file + "\t Remove Overlapped Slices... ", 0, remove_overlapped_slices_cb, FL_MENU_DIVIDER},
      {file + "\t Recent Files\t\t\t/" + recent_name, 0, recent_file_cb, 0},
      {file + "\t Exit\t\t\t", FL_ALT | (FL_F + 4), Fle_Window::close_callback, 0},

      {view + "\t Layout\t\t\t", 0, nullptr, FL_SUBMENU},
      {view + "\t Layout\t\t\t/    Conventional\t\t\t", 0, layout_conventional_cb, 0},
      {view + "\t Layout\t\t\t/    Four-Up\t\t\t", 0, layout_four_up_cb, FL_MENU_DIVIDER},
      {view + "\t Layout\t\t\t/    Surface Volume Slices\t\t\t", 0, layout_surface_volume_slices_cb, 0},
      {view + "\t Layout\t\t\t/    Surface and Volume Horizontal\t\t\t", 0, layout_surface_volume_horizontal_cb, 0},
      {view + "\t Layout\t\t\t/    Surface and Volume Vertical\t\t\t", 0, layout_surface_volume_vertical_cb, FL_MENU_DIVIDER},
      {view + "\t Layout\t\t\t/    3D Surface Only\t\t\t", 0, layout_surface_only_cb, 0},
      {view + "\t Layout\t\t\t/    3D Volume Only\t\t\t", 0, layout_volume_only_cb, FL_MENU_DIVIDER},
      {view + "\t Layout\t\t\t/    Axial Slice Only\t\t\t", 0, layout_axial_only_cb, 0},
      {view + "\t Layout\t\t\t/    Coronal Slice Only\t\t\t", 0, layout_coronal_only_cb, 0},
      {view + "\t Layout\t\t\t/    Sagittal Slice Only\t\t\t", 0, layout_sagittal_only_cb, 0},
      {view + "\t Clear\t\t\t", 0, nullptr, FL_SUBMENU | FL_MENU_DIVIDER},
      {view + "\t Clear\t\t\t/\t Volume View\t\t\t", FL_ALT | 'v', clear_volume_view_cb, 0},
      {view + "\t Clear\t\t\t/\t Surface View\t\t\t", FL_ALT | 'c', clear_surface_view_cb, 0},
      {view + "\t Projection Mode\t\t\t", 0, nullptr, FL_SUBMENU},
      {view + "\t Projection Mode\t\t\t/    Parallel\t\t\t", 0, projection_mode_cb, FL_MENU_RADIO | FL_MENU_VALUE},
      {view + "\t Projection Mode\t\t\t/    Perspective\t\t\t", 0, projection_mode_cb, FL_MENU_RADIO},
      {view + "\t Standard Views\t\t\t", 0, nullptr, FL_SUBMENU | FL_MENU_DIVIDER},
      {view + "\t Standard Views\t\t\t/\t Reset View\t\t\t", 0, standard_view_cb, 0},
      {view + "\t Standard Views\t\t\t/\t Reset Zoom\t\t\t", 0, reset_zoom_cb, FL_MENU_DIVIDER},
      {view + "\t Standard Views\t\t\t/    Front\t\t\t", 0, standard_view_cb, FL_MENU_RADIO},
      {view + "\t Standard Views\t\t\t/    Top\t\t\t", 0, standard_view_cb, FL_MENU_RADIO},
      {view + "\t Standard Views\t\t\t/    Right\t\t\t", 0, standard_view_cb, FL_MENU_RADIO},
      {view + "\t Standard Views\t\t\t/    Back\t\t\t", 0, standard_view_cb, FL_MENU_RADIO},
      {view + "\t Standard Views\t\t\t/    Bottom\t\t\t", 0, standard_view_cb, FL_MENU_RADIO},
      {view + "\t Standard Views\t\t\t/    Left\t\t\t", 0, standard_view_cb, FL_MENU_RADIO | FL_MENU_DIVIDER},
      {view + "\t Standard Views\t\t\t/    Link Cameras\t\t\t", 0, link_cameras_cb, FL_MENU_TOGGLE},
      {view + "\t Horizontal Flip\t\t\t", 0, nullptr, FL_SUBMENU},
      {view + "\t Horizontal Flip\t\t\t/\t Axial\t\t\t", 0, flip_horizontal_axial_cb, 0},
      {view + "\t Horizontal Flip\t\t\t/\t Coronal\t\t\t", 0, flip_horizontal_coronal_cb, 0},
      {view + "\t Horizontal Flip\t\t\t/\t Sagittal\t\t\t", 0, flip_horizontal_sagittal_cb, 0},
      {view + "\t Vertical Flip\t\t\t", 0, nullptr, FL_SUBMENU | FL_MENU_DIVIDER},
      {view + "\t Vertical Flip\t\t\t/\t Axial\t\t\t", 0, flip_vertical_axial_cb, 0},
      {view + "\t Vertical Flip\t\t\t/\t Coronal\t\t\t", 0, flip_vertical_coronal_cb, 0},
      {view + "\t Vertical Flip\t\t\t/\t Sagittal\t\t\t", 0, flip_vertical_sagittal_cb, 0},
      {view + "\t Update Rate\t\t\t", 0, nullptr, FL_SUBMENU},
      {view + "\t Update Rate\t\t\t/\t Surface View...\t\t\t", 0, update_rate_surface_view_cb, 0},
      {view + "\t Update Rate\t\t\t/\t Volume View...\t\t\t", 0, update_rate_volume_view_cb, 0},
      {view + "\t Distance Ruler\t\t\t", 0, nullptr, FL_SUBMENU | FL_MENU_DIVIDER},
      {menu_path::distance_ruler_surface_view, 0, distance_ruler_surface_view_cb, FL_MENU_TOGGLE},
      {menu_path::distance_ruler_volume_view, 0, distance_ruler_volume_view_cb, FL_MENU_TOGGLE},
      {view + "\t Background\t\t\t", 0, nullptr, FL_SUBMENU},
      {view + "\t Background\t\t\t/\t Surface View...\t\t\t", 0, background_surface_view_cb, 0},
      {view + "\t Background\t\t\t/\t Volume View...\t\t\t", 0, background_volume_view_cb, 0},
      {view + "\t Bars\t\t\t", 0, nullptr, FL_SUBMENU | FL_MENU_DIVIDER},
      {view + "\t Bars\t\t\t/\t Toggle RightBar\t\t\t", 0, toggle_right_bar_cb, 0},
      {view + "\t Bars\t\t\t/\t Toggle StatusBar\t\t\t", 0, toggle_status_bar_cb, 0},
      {view + "    Fullscreen\t\t\t", FL_CTRL | (FL_F + 11), fullscreen_cb, FL_MENU_TOGGLE},

      {markups + "\t Fiducial\t\t\t", 0, nullptr, FL_SUBMENU},
      {markups + "\t Fiducial\t\t\t/\t Create by Mouse Click\t\t\t", FL_SHIFT | 'c', fiducial_create_cb, FL_MENU_DIVIDER},
      {menu_path::fiducial_crosshair_mode, 0, fiducial_crosshair_mode_cb, FL_MENU_TOGGLE},
      {markups + "\t Fiducial\t\t\t/\t Create At Crosshair Center\t\t\t", FL_SHIFT | 'a', fiducial_create_at_crosshair_cb, FL_MENU_DIVIDER},
      {markups + "\t Fiducial\t\t\t/    Dragable\t\t\t", 0, fiducial_dragable_cb, FL_MENU_TOGGLE | FL_MENU_VALUE},
      {menu_path::fiducial_visibility, 0, fiducial_visibility_cb, FL_MENU_TOGGLE | FL_MENU_VALUE | FL_MENU_DIVIDER},
      {menu_path::fiducial_label_visibility, 0, fiducial_label_visibility_cb, FL_MENU_TOGGLE | FL_MENU_VALUE},
      {markups + "\t Fiducial\t\t\t/\t Change Label Text...\t\t\t", 0, fiducial_change_label_cb, 0},
      {markups + "\t Fiducial\t\t\t/\t Label Text Color...\t\t\t", 0, fiducial_label_color_cb, 0},
      {markups + "\t Fiducial\t\t\t/\t Label Text Size...\t\t\t", 0, fiducial_label_size_cb, FL_MENU_DIVIDER},
      {markups + "\t Fiducial\t\t\t/\t Point Color...\t\t\t", 0, fiducial_point_color_cb, 0},
      {markups + "\t Fiducial\t\t\t/\t Point Size...\t\t\t", 0, fiducial_point_size_cb, FL_MENU_DIVIDER},
      {markups + "\t Fiducial\t\t\t/\t Opacity...\t\t\t", 0, fiducial_opacity_cb, FL_MENU_DIVIDER},
      {markups + "\t Fiducial\t\t\t/\t Create Line...\t\t\t", 0, line_create_between_fiducials_cb, FL_MENU_DIVIDER},
      {markups + "\t Fiducial\t\t\t/\t Delete Last\t\t\t", 0, fiducial_delete_last_cb, 0},
      {markups + "\t Fiducial\t\t\t/\t Delete All\t\t\t", 0, fiducial_delete_all_cb, 0},
      {markups + "\t Ruler\t\t\t", 0, nullptr, FL_SUBMENU},
      {markups + "\t Ruler\t\t\t/\t Create by Mouse Clicks\t\t\t", 0, ruler_create_cb, FL_MENU_DIVIDER},
      {markups + "\t Ruler\t\t\t/    Dragable\t\t\t", 0, ruler_dragable_cb, FL_MENU_TOGGLE | FL_MENU_VALUE},
      {markups + "\t Ruler\t\t\t/    Visibility\t\t\t", 0, ruler_visibility_cb, FL_MENU_TOGGLE | FL_MENU_VALUE | FL_MENU_DIVIDER},
      {markups + "\t Ruler\t\t\t/\t Change Label Text...\t\t\t", 0, ruler_change_label_cb, 0},
      {markups + "\t Ruler\t\t\t/\t Label Text Color...\t\t\t", 0, ruler_label_color_cb, 0},
      {markups + "\t Ruler\t\t\t/\t Label Text Size...\t\t\t", 0, ruler_label_size_cb, FL_MENU_DIVIDER},
      {markups + "\t Ruler\t\t\t/\t Point Color...\t\t\t", 0, ruler_point_color_cb, 0},
      {markups + "\t Ruler\t\t\t/\t Line Color...\t\t\t", 0, ruler_line_color_cb, FL_MENU_DIVIDER},
      {markups + "\t Ruler\t\t\t/\t Opacity...\t\t\t", 0, ruler_opacity_cb, FL_MENU_DIVIDER},
      {markups + "\t Ruler\t\t\t/\t Delete Last\t\t\t", 0, ruler_delete_last_cb, 0},
      {markups + "\t Ruler\t\t\t/\t Delete All\t\t\t", 0, ruler_delete_all_cb, 0},
      {markups + "\t Angle\t\t\t", 0, nullptr, FL_SUBMENU},
      {markups + "\t Angle\t\t\t/\t Create by Mouse Clicks\t\t\t", 0, angle_create_cb, FL_MENU_DIVIDER},
      {markups + "\t Angle\t\t\t/    Visibility\t\t\t", 0, angle_visibility_cb, FL_MENU_TOGGLE | FL_MENU_VALUE},
      {markups + "\t Angle\t\t\t/    Dragable\t\t\t", 0, angle_dragable_cb, FL_MENU_TOGGLE | FL_MENU_VALUE | FL_MENU_DIVIDER},
      {markups + "\t Angle\t\t\t/\t Change Label Text...\t\t\t", 0, angle_change_label_cb, 0},
      {markups + "\t Angle\t\t\t/\t Label Text Color...\t\t\t", 0, angle_label_color_cb, 0},
      {markups + "\t Angle\t\t\t/\t Label Text Size...\t\t\t", 0, angle_label_size_cb, FL_MENU_DIVIDER},
      {markups + "\t Angle\t\t\t/\t Point Color...\t\t\t", 0, angle_point_color_cb, 0},
      {markups + "\t Angle\t\t\t/\t Line Color...\t\t\t", 0, angle_line_color_cb, FL_MENU_DIVIDER},
      {markups + "\t Angle\t\t\t/\t Opacity...\t\t\t", 0, angle_opacity_cb, FL_MENU_DIVIDER},
      {markups + "\t Angle\t\t\t/\t Delete Last\t\t\t", 0, angle_delete_last_cb, 0},
      {markups + "\t Angle\t\t\t/\t Delete All\t\t\t", 0, angle_delete_all_cb, 0},
      {markups + "\t Line\t\t\t", 0, nullptr, FL_SUBMENU | FL_MENU_DIVIDER},
      {markups + "\t Line\t\t\t/\t Create...\t\t\t", 0, line_create_cb, 0},
      {markups + "\t Line\t\t\t/\t Create at Fiducials\t\t\t", 0, line_create_between_fiducials_cb, FL_MENU_DIVIDER},
      {menu_path::line_dragable, 0, line_dragable_cb, FL_MENU_TOGGLE | FL_MENU_VALUE},
      {menu_path::line_visibility, 0, line_visibility_cb, FL_MENU_TOGGLE | FL_MENU_VALUE | FL_MENU_DIVIDER},
      {markups + "\t Line\t\t\t/\t Change Label Text...\t\t\t", 0, line_change_label_cb, 0},
      {markups + "\t Line\t\t\t/\t Label Text Color...\t\t\t", 0, line_label_color_cb, 0},
      {markups + "\t Line\t\t\t/\t Label Text Size...\t\t\t", 0, line_label_size_cb, FL_MENU_DIVIDER},
      {markups + "\t Line\t\t\t/\t Line Color...\t\t\t", 0, line_line_color_cb, 0},
      {markups + "\t Line\t\t\t/\t Point Color...\t\t\t", 0, line_point_color_cb, FL_MENU_DIVIDER},
      {markups + "\t Line\t\t\t/\t Opacity...\t\t\t", 0, line_opacity_cb, FL_MENU_DIVIDER},
      {markups + "\t Line\t\t\t/\t Delete Last\t\t\t", 0, line_delete_last_cb, 0},
      {markups + "\t Line\t\t\t/\t Delete All\t\t\t", 0, line_delete_all_cb, 0},
      {markups + "\t Crosshair Thickness\t\t\t", 0, nullptr, FL_SUBMENU | FL_MENU_DIVIDER},
      {markups + "\t Crosshair Thickness\t\t\t/    0.5\t\t\t", 0, markups_crosshair_thickness_cb, FL_MENU_RADIO},
      {markups + "\t Crosshair Thickness\t\t\t/    1.0\t\t\t", 0, markups_crosshair_thickness_cb, FL_MENU_RADIO},
      {markups + "\t Crosshair Thickness\t\t\t/    1.5\t\t\t", 0, markups_crosshair_thickness_cb, FL_MENU_RADIO},
      {markups + "\t Crosshair Thickness\t\t\t/    2.0\t\t\t", 0, markups_crosshair_thickness_cb, FL_MENU_RADIO},
      {markups + "\t Crosshair Thickness\t\t\t/    2.5\t\t\t", 0, markups_crosshair_thickness_cb, FL_MENU_RADIO},
      {markups + "\t Crosshair Thickness\t\t\t/    3.0\t\t\t", 0, markups_crosshair_thickness_cb, FL_MENU_RADIO},
      {markups + "\t Crosshair Thickness\t\t\t/    3.5\t\t\t", 0, markups_crosshair_thickness_cb, FL_MENU_RADIO},
      {markups + "\t Crosshair Thickness\t\t\t/    4.0\t\t\t", 0, markups_crosshair_thickness_cb, FL_MENU_RADIO},
      {markups + "\t Save Changes\t\t\t", FL_SHIFT | 's', markups_save_cb, 0},
      {markups + "\t Load Changes\t\t\t", FL_SHIFT | 'l', markups_load_cb, FL_MENU_DIVIDER},
      {markups + "\t Save File As...\t\t\t", 0, markups_save_as_cb, 0},
      {markups + "\t Load File...\t\t\t", 0, markups_load_file_cb, 0},

      {slice + "\t Reorientation\t\t\t", 0, nullptr, FL_SUBMENU},
      {menu_path::slice_reorientation_visibility, 0, slice_reorientation_cb, FL_MENU_TOGGLE | FL_MENU_DIVIDER},
      {slice + "\t Reorientation\t\t\t/\t Rotate...\t\t\t", 0, slice_rotate_cb, 0},
      {slice + "\t Reset\t\t\t", 0, nullptr, FL_SUBMENU | FL_MENU_DIVIDER},
      {slice + "\t Reset\t\t\t/\t Window Level Only\t\t\t", FL_SHIFT | 'r', slice_reset_window_level_cb, FL_MENU_DIVIDER},
      {slice + "\t Reset\t\t\t/\t To Default\t\t\t", FL_SHIFT | 't', slice_reset_cb, 0},
      {menu_path::slice_crosshair, 0, slice_crosshair_cb, FL_MENU_TOGGLE},

      {volume + "\t Render\t\t\t", 0, nullptr, FL_SUBMENU | FL_MENU_DIVIDER},
      {volume + "\t Render\t\t\t/    Visibility\t\t\t", 0, volume_visibility_cb, FL_MENU_TOGGLE | FL_MENU_VALUE},
      {menu_path::volume_shading, 0, volume_shading_cb, FL_MENU_TOGGLE | FL_MENU_VALUE | FL_MENU_DIVIDER},
      {menu_path::volume_bounding_box, 0, volume_bounding_box_cb, FL_MENU_TOGGLE},
      {menu_path::volume_corner_bounding_box, 0, volume_corner_bounding_box_cb, FL_MENU_TOGGLE | FL_MENU_DIVIDER},
      {menu_path::volume_clip_planes, 0, volume_clip_planes_cb, FL_MENU_TOGGLE},
      {menu_path::volume_slice_planes, 0, volume_slice_planes_cb, FL_MENU_TOGGLE},
      {menu_path::volume_axes_planes, 0, volume_axes_planes_cb, FL_MENU_TOGGLE},
      {menu_path::volume_axes_labels, 0, volume_axes_labels_cb, FL_MENU_TOGGLE | FL_MENU_VALUE | FL_MENU_DIVIDER},
      {volume + "\t Render\t\t\t/\t Slice Planes Opacity...\t\t\t", 0, volume_slice_planes_opacity_cb, FL_MENU_DIVIDER},
      {volume + "\t Render\t\t\t/\t Hide All\t\t\t", 0, volume_hide_all_cb, 0},
      {volume + "\t Rendering Mapper\t\t\t", 0, nullptr, FL_SUBMENU},
      {menu_path::volume_mapper_gpu, 0, volume_mapper_cb, FL_MENU_RADIO},
      {menu_path::volume_mapper_cpu, 0, volume_mapper_cb, FL_MENU_RADIO | FL_MENU_VALUE},
      {volume + "\t Blending Mode\t\t\t", 0, nullptr, FL_SUBMENU},
      {menu_path::volume_blending_composite, 0, volume_blending_mode_cb, FL_MENU_RADIO},
      {menu_path::volume_blending_maximum, 0, volume_blending_mode_cb, FL_MENU_RADIO | FL_MENU_VALUE},
      {volume + "\t Gradient\t\t\t", 0, nullptr, FL_SUBMENU | FL_MENU_DIVIDER},
      {menu_path::volume_gradient_first, 0, volume_color_map_cb, FL_MENU_RADIO | FL_MENU_VALUE},
      {gradient_entry_path("Black and White Inverse"), 0, volume_color_map_cb, FL_MENU_RADIO},
      {gradient_entry_path("RGB"), 0, volume_color_map_cb, FL_MENU_RADIO},
      {gradient_entry_path("Spectrum"), 0, volume_color_map_cb, FL_MENU_RADIO},
      {gradient_entry_path("Hot Metal"), 0, volume_color_map_cb, FL_MENU_RADIO},
      {gradient_entry_path("GE Colors"), 0, volume_color_map_cb, FL_MENU_RADIO},
      {gradient_entry_path("Flow"), 0, volume_color_map_cb, FL_MENU_RADIO},
      {gradient_entry_path("Asymmetry"), 0, volume_color_map_cb, FL_MENU_RADIO},
      {volume + "\t Resample Data...\t\t\t", 0, volume_resample_cb, FL_MENU_DIVIDER},
      {volume + "\t Invert Data\t\t\t", 0, volume_invert_cb, 0},

      {surface + "\t Render\t\t\t", 0, nullptr, FL_SUBMENU},
      {menu_path::surface_show_in_volume_view, 0, surface_show_in_volume_view_cb, FL_MENU_TOGGLE | FL_MENU_DIVIDER},
      {menu_path::surface_visibility, 0, surface_visibility_cb, FL_MENU_TOGGLE | FL_MENU_VALUE},
      {menu_path::surface_wireframe, 0, surface_wireframe_cb, FL_MENU_TOGGLE},
      {menu_path::surface_points, 0, surface_points_cb, FL_MENU_TOGGLE},
      {menu_path::surface_bounding_box, 0, surface_bounding_box_cb, FL_MENU_TOGGLE},
      {menu_path::surface_corner_bounding_box, 0, surface_corner_bounding_box_cb, FL_MENU_TOGGLE},
      {surface + "\t Interpolation\t\t\t", 0, nullptr, FL_SUBMENU | FL_MENU_DIVIDER},
      {menu_path::surface_interpolation_flat, 0, surface_interpolation_cb, FL_MENU_RADIO},
      {surface + "\t Interpolation\t\t\t/    Phong\t\t\t", 0, surface_interpolation_cb, FL_MENU_RADIO},
      {surface + "\t Decimate...\t\t\t", 0, surface_decimate_cb, 0},

      {help + "\t Documentation...\t\t\t", FL_CTRL | (FL_F + 1), help_documentation_cb, FL_MENU_DIVIDER},
      {help + "\t Downloads...\t\t\t", 0, help_downloads_cb, 0},
      {help + "\t Website...\t\t\t", FL_CTRL | (FL_F + 2), help_website_cb, 0},
      {help + "\t Videos...\t\t\t", 0, help_videos_cb, FL_MENU_DIVIDER},
      {help + "\t Check for Updates...\t\t\t", 0, check_for_updates_cb, 0},
      {help + "\t About...\t\t\t", 0, about_cb, 0},
  };
}

} // namespace TVX
