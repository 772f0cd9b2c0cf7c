/*
 * Sets defaults that FLTK and VTK keep for the whole process, with one helper for each area and
 * apply_look_and_feel running them all in a fixed order.
 */
#include "fvkLookAndFeel.h"

#include <vtkObject.h>

#include "Fle_Window.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Icon.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/Fl_Tooltip.H>

namespace TVX {

// The sans face that stands for FLTK's Helvetica, the face of every label.
static const char* const interface_font_face = "DejaVu Sans";

static void set_up_vtk() {
  vtkObject::GlobalWarningDisplayOff();
}

static void set_up_fonts_and_tooltips() {
  Fl::set_font(FL_HELVETICA, interface_font_face);
  Fl_Tooltip::delay(0.5f);
  // Widgets copy this into their label size when constructed, so one built earlier would keep the
  // old size.
  FL_NORMAL_SIZE = 13;
  Fl_Tooltip::size(11);
  Fl_Tooltip::color(fl_rgb_color(240, 240, 240));
  Fl_Tooltip::textcolor(fl_rgb_color(87, 87, 87));
}

static void set_up_images() {
  fl_register_images();
  Fl_RGB_Image::RGB_scaling(FL_RGB_SCALING_BILINEAR);
}

static void set_up_colors() {
  Fl::set_color(FL_BACKGROUND2_COLOR, 255, 255, 255);
  Fl::set_color(FL_BACKGROUND_COLOR, 74, 84, 89);
  Fl::set_color(FL_FOREGROUND_COLOR, 0, 0, 0);
  // fl_rgb_color(0, 0, 0) returns this same index, so black asked for by RGB also draws as 50, 50,
  // 50.
  Fl::set_color(FL_BLACK, 50, 50, 50);
  Fl::set_color(FL_DARK3, 74, 84, 89);
  Fl::set_color(FL_LIGHT3, 84, 94, 99);
}

static void set_up_box_types() {
  Fl::set_boxtype(FL_UP_BOX, FL_FLAT_BOX);
  Fl::set_boxtype(FL_DOWN_BOX, FL_BORDER_BOX);
  Fl::set_boxtype(static_cast<Fl_Boxtype>(23), FL_BORDER_BOX); // the round down box
  Fl::set_boxtype(static_cast<Fl_Boxtype>(22), FL_BORDER_BOX); // the round up box
}

void apply_look_and_feel() {
  set_up_vtk();
  Fl::scheme("gleam");
  Fl::visual(FL_RGB);
  Fl::gl_visual(FL_RGB);
  Fl::option(Fl::OPTION_VISIBLE_FOCUS, false);
  Fl::add_handler(escape_key_handler);
  Fl_File_Icon::load_system_icons();
  set_up_fonts_and_tooltips();
  set_up_images();
  set_up_colors();
  // Has to follow Fl::scheme: loading the gleam scheme assigns these box types itself and would
  // overwrite replacements made before it.
  set_up_box_types();
}

} // namespace TVX
