// The main window's right-hand panel and its status readouts.
#include "fvkMainWindow.h"
#include "fvkSurfaceCommands.h"

#include "Fle_Box.h"
#include "Fle_Button.h"
#include "Fle_Group.h"
#include "Fle_HLayout.h"
#include "Fle_InputSlider.h"
#include "Fle_ToolBar.h"
#include "Fle_VLayout.h"
#include "Fle_VLayoutT.h"
#include "Fle_VLayoutTB.h"
#include "NumberText.h"
#include "WidgetFactories.h"
#include "fvkObjectTree.h"
#include "fvkPanelCommands.h"
#include "fvkViewCommands.h"

#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Int_Input.H>
#include <FL/Fl_Slider.H>

#include <algorithm>

#include "Fle_Tree.h" // last: FLTK's tree header brings in Xlib's macros
#include <FL/x.H>

namespace TVX {

namespace {

const Rgb highlight{78, 196, 203};

// Sized for DejaVu Sans, which stands in for the narrower "Segoe UI": a
// bold "OTF1" at 14 and a 5-digit value at 11 show whole, as do the clip
// fields' "100".
constexpr int row_label_w = 44, value_field_w = 46, clip_field_w = 30;

const char* const otf_label_tip =
    "Specify the desired value of the Opacity\nTransfer Function for the volume rendering.";
const char* const field_tip = "Specify the desired value and press enter.";

// Tooltips for the two parts of an input slider. FLTK keeps the pointer and does not copy the
// text, so both must point to strings that outlive the widget, as literals do.
struct SliderTips {
  const char* slider;
  const char* field;
};

// Has to run after style_panel_slider, which writes field_tip into the number field; the other way
// round the specific field text would be lost.
void set_tips(Fle_InputSlider* slider, const SliderTips& tips) {
  slider->slider->tooltip(tips.slider);
  slider->input->tooltip(tips.field);
}

// The panel's look for an input slider and its number field.
void style_panel_slider(Fle_InputSlider* widget, const Rgb& ui_color) {
  for (Fl_Widget* part : {static_cast<Fl_Widget*>(widget->slider),
                          static_cast<Fl_Widget*>(widget->input)}) {
    part->box(FL_GLEAM_UP_BOX);
    part->color(to_fl_color(ui_color));
    part->selection_color(to_fl_color(highlight));
  }
  widget->input->textcolor(FL_WHITE);
  widget->input->textsize(11);
  widget->input->tooltip(field_tip);
}

// A titled group of the panel and the column inside it, open for its rows.
Fle_VLayout* open_titled_group(const char* title, int w, int h, const Rgb& ui_color) {
  // FLTK adds a new widget to whichever group is current. The group therefore joins the caller's
  // open column, and its begin() makes it the parent of the column made below. That column is
  // returned still open, so rows made next land in it until close_titled_group runs.
  auto* group = new Fle_Group(0, 0, w, h, title);
  group->box(FL_BORDER_FRAME);
  group->color(to_fl_color(ui_color));
  // A shade 15 steps lighter than the panel: a channel of 45 becomes 60. fl_rgb_color takes bytes,
  // so the channels of ui_color must stay at or below 240 or they wrap round to dark.
  group->selection_color(fl_rgb_color(ui_color.r + 15, ui_color.g + 15, ui_color.b + 15));
  group->labelcolor(to_fl_color(highlight));
  group->labelsize(18);
  group->labelfont(FL_HELVETICA_BOLD);
  group->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
  group->begin();
  auto* column = new Fle_VLayout(4, 35, w, h);
  column->spacing(4);
  column->color(group->color());
  column->selection_color(group->selection_color());
  column->begin();
  return column;
}

// Closes a group opened by open_titled_group.
void close_titled_group(Fle_VLayout* column) {
  // Innermost first: FLTK's end() makes the closed group's parent current, so after both calls new
  // widgets go beside the titled group and not inside it. The column's direct parent must be that
  // group.
  column->end();
  column->parent()->end();
}

} // namespace

// Fills the bar from top to bottom and, once the widgets exist, gives them their tooltips, user
// data and callbacks. The members keep plain pointers, while the FLTK groups own the widgets.
// Without a right_bar nothing is built and those members stay as they were.
void fvkMainWindow::CreateRightBar() {
  if (!right_bar)
    return;
  const Fl_Color ui_color = to_fl_color(UiColor);
  // The widths below follow from this 250: the panel takes 240, and each titled group 230 through
  // group_w.
  right_bar->resize(right_bar->x(), right_bar->y(), 250, right_bar->h());
  right_bar->margin_left = right_bar->margin_right = 4;
  right_bar->margin_top = right_bar->margin_bottom = 4;
  right_bar->color(UiColor.r, UiColor.g, UiColor.b);
  right_bar->column->top->pack->spacing(10);
  right_bar->end();
  right_bar->column->begin_top();

  // The tree and the four groups ask for 270 + 100 + 100 + 75 + 128 = 673 of the 735 pixels, which
  // leaves 62 for gaps. A taller group may need more height here and in the column.
  auto* panel = new Fl_Group(0, 0, right_bar->w() - 10, 735);
  panel->resizable(nullptr);
  panel->box(FL_FLAT_BOX);
  panel->color(ui_color);
  auto* column = new Fle_VLayoutTB(1, 0, panel->w(), 735);
  column->color(UiColor.r, UiColor.g, UiColor.b);
  column->begin_top();

  ObjectTree = new Fle_Tree(0, 0, column->w(), 270);
  ObjectTree->showroot(0);
  ObjectTree->menu_color = ui_color;
  ObjectTree->menu_text_color = FL_WHITE;
  ObjectTree->selection_color(fl_rgb_color(240, 240, 240));
  ObjectTree->item_labelsize(14);
  ObjectTree->align(FL_ALIGN_TOP);
  ObjectTree->connectorstyle(FL_TREE_CONNECTOR_NONE);
  ObjectTree->selectmode(FL_TREE_SELECT_SINGLE);
  ObjectTree->marginleft(15);
  ObjectTree->connectorwidth(15);
  ObjectTree->scrollbar_size(15);
  ObjectTree->callback(object_tree_cb, this);
  ObjectTree->item_tooltip = [this](const Fl_Tree_Item* item) { return ObjectTreeTooltip(item); };
  ObjectTree->when(FL_WHEN_CHANGED);
  Fle_Tree::set_item_icons(ObjectTree);

  const int group_w = column->w() - 10;
  Fle_VLayout* group = open_titled_group("Opacity Threshold", group_w, 100, UiColor);
  // The pair starts at the two ends of one scale, 0 and 65536, and so spans all of it until a
  // slider is moved.
  Otf1Slider = CreateLabelledSlider(group->w(), "OTF1", 0, 65536);
  Otf2Slider = CreateLabelledSlider(group->w(), "OTF2", 65536, 65536);
  close_titled_group(group);

  group = open_titled_group("Surface Extraction", group_w, 100, UiColor);
  IsoSlider = CreateLabelledSlider(group->w(), "ISO", 0, 65536);
  CreateSurfaceExtractionRow(group->w());
  close_titled_group(group);

  group = open_titled_group("Surface Transparency", group_w, 75, UiColor);
  TransparencySlider = CreateLabelledSlider(group->w(), "%", 0, 100);
  close_titled_group(group);

  group = open_titled_group("Clip Planes", group_w, 128, UiColor);
  // One row per axis, with the minus side at the even index and the plus side at the next: axis 1
  // fills ClipSliders[2] for -Y, starting at 0, and ClipSliders[3] for +Y, starting at 100.
  for (int axis = 0; axis < 3; ++axis) {
    auto* row = new Fle_HLayout(0, 0, group->w(), 22);
    row->color(ui_color);
    row->begin();
    ClipSliders[2 * axis] = CreateClipSlider(row->w() - 6, row->h(), 0);
    ClipSliders[2 * axis + 1] = CreateClipSlider(row->w() - 6, row->h(), 100);
    row->end();
  }
  close_titled_group(group);

  const SliderTips otf_tips{
      "Adjust the Opacity Transfer Function for the volume rendering.",
      "Specify the desired value of the Opacity\nTransfer Function for the volume rendering."};
  set_tips(Otf1Slider, otf_tips);
  set_tips(Otf2Slider, otf_tips);
  set_tips(IsoSlider, {"Adjust the ISO value to\nextract surface from the volume.",
                       "Specify the desired Iso value to\nextract surface from the volume."});
  set_tips(TransparencySlider,
           {"Adjust the transparency of the\nextracted or imported surface.",
            "Specify the transparency value of\nthe extracted or imported surface."});
  // Same order as ClipSliders, minus before plus for each axis. clip_callbacks below follows it
  // too, so a change of order has to be made in all three places.
  const char* const clip_tips[6] = {
      "Adjust the clip plane along -X axis.", "Adjust the clip plane along +X axis.",
      "Adjust the clip plane along -Y axis.", "Adjust the clip plane along +Y axis.",
      "Adjust the clip plane along -Z axis.", "Adjust the clip plane along +Z axis."};
  for (int i = 0; i < 6; ++i)
    set_tips(ClipSliders[i], {clip_tips[i], field_tip});
  // Wired last: the starting values are already in place, so building the panel cannot run these
  // commands.
  for (Fle_InputSlider* slider : {Otf1Slider, Otf2Slider, IsoSlider, TransparencySlider})
    slider->user_data = this;
  Otf1Slider->callback = otf1_slider_cb;
  Otf2Slider->callback = otf2_slider_cb;
  IsoSlider->callback = iso_slider_cb;
  for (Fle_InputSlider* slider : ClipSliders)
    slider->user_data = this;
  TransparencySlider->callback = surface_transparency_cb;
  const Fle_InputSlider::Callback clip_callbacks[6] = {clip_minus_x_cb, clip_plus_x_cb,
                                                       clip_minus_y_cb, clip_plus_y_cb,
                                                       clip_minus_z_cb, clip_plus_z_cb};
  for (int i = 0; i < 6; ++i)
    ClipSliders[i]->callback = clip_callbacks[i];

  column->end();
  panel->end();
  right_bar->column->end();
  right_bar->end();
  // Without this, a group left current by the last end() would adopt widgets created later
  // elsewhere.
  Fl_Group::current(nullptr);
  right_bar->show();
}

// Returns the slider for the caller to keep; its own tooltips and callback are still to be set.
// The row joins the FLTK group that is open, so call this between open_titled_group and
// close_titled_group.
Fle_InputSlider* fvkMainWindow::CreateLabelledSlider(int w, const char* label, int value,
                                                     int maximum) {
  auto* row = new Fle_HLayout(0, 0, w, 22);
  row->color(to_fl_color(UiColor));
  row->begin();
  Fle_Box* name = make_label_box(row_label_w, row->h(), label);
  name->color(to_fl_color(UiColor));
  name->text_size = 14;
  name->text_font = FL_HELVETICA_BOLD;
  name->text_color = to_fl_color(highlight);
  name->tooltip(otf_label_tip);
  // The slider gets what the name and the gap leave: in a row of 230 that is 186 less the row's
  // spacing.
  Fle_InputSlider* slider =
      make_input_slider(w - row_label_w - row->spacing(), row->h(), value, maximum, value_field_w);
  style_panel_slider(slider, UiColor);
  row->end();
  return slider;
}

// w is the room for a pair of sliders, so each takes half: 224 gives 112. Both sides share a scale
// that ends at 100.
Fle_InputSlider* fvkMainWindow::CreateClipSlider(int w, int h, int value) {
  Fle_InputSlider* slider = make_input_slider(w / 2, h, value, 100, clip_field_w);
  style_panel_slider(slider, UiColor);
  return slider;
}

// Sizes the switch and the button by their measured labels, so that a wider font does not cut the
// text.
void fvkMainWindow::CreateSurfaceExtractionRow(int w) {
  const Fl_Color ui_color = to_fl_color(UiColor);
  auto* row = new Fle_HLayout(0, 0, w, 22);
  row->color(ui_color);
  row->begin();

  Fle_Box* spacer = make_label_box(33, 22, "");
  spacer->box(FL_FLAT_BOX);
  spacer->color(ui_color);

  PreviewCheck = new Fl_Check_Button(0, 0, 22, 22, "Preview");
  PreviewCheck->labelcolor(to_fl_color(highlight));
  PreviewCheck->labelfont(FL_HELVETICA_BOLD);
  PreviewCheck->labelsize(FL_NORMAL_SIZE);
  // As wide as the box and its label at the font in use.
  fl_open_display();
  // Measuring needs the open display and the label's font and size set beforehand. The width goes
  // in as 0 because FLTK takes any other value as a width to wrap at.
  int label_w = 0, label_h = 0;
  PreviewCheck->measure_label(label_w, label_h);
  PreviewCheck->size(22 + label_w + 6, 22);
  PreviewCheck->value(0);
  PreviewCheck->box(FL_FLAT_BOX);
  PreviewCheck->down_box(FL_ENGRAVED_BOX);
  PreviewCheck->color(ui_color);
  PreviewCheck->selection_color(to_fl_color(highlight));
  PreviewCheck->callback(iso_preview_cb, this);
  PreviewCheck->tooltip(
      "If it is checked, the live preview of\nthe extractable iso-surface can be visualized.");

  ExtractButton = new Fle_Button(0, 0, 160, 22, "Extract Surface");
  ExtractButton->labelsize(14);
  ExtractButton->labelfont(FL_HELVETICA_BOLD);
  int button_w = 0, button_h = 0;
  ExtractButton->measure_label(button_w, button_h);
  // The row holds both at the font in use: the space before the switch
  // gives way first.
  const int button_need = button_w + 16;
  // With w 230, a switch of 78 and a button need of 126, the spacer gets 230 - 78 - 126 - 8 = 18
  // and the button 126. With a need of 106 the sum is 38, so the spacer stops at 33 and the button
  // grows to 111. When space runs out the spacer drops to 0 and the button still keeps its need.
  spacer->size(std::clamp(w - PreviewCheck->w() - button_need - 8, 0, 33), 22);
  ExtractButton->size(std::max(button_need, w - spacer->w() - PreviewCheck->w() - 8), 22);
  ExtractButton->type(FL_NORMAL_BUTTON);
  ExtractButton->toggle = false;
  ExtractButton->state = false;
  ExtractButton->clear_visible_focus();
  ExtractButton->box(FL_ENGRAVED_BOX);
  ExtractButton->color(ui_color);
  ExtractButton->selection_color(ui_color);
  ExtractButton->labelcolor(to_fl_color(highlight));
  ExtractButton->callback(extract_surface_cb, this);
  ExtractButton->tooltip(
      "Click to extract the iso-surface from the\nvolume, and display into the surface view.");
  row->end();
}

// Returns quietly when there is no readout box, so callers need not check. The text is a plain
// member that FLTK does not watch, hence the explicit redraw().
void fvkMainWindow::ShowCoordinates(double x, double y, double z) {
  if (!CoordinateBox)
    return;
  CoordinateBox->text = "XYZ : " + to_string_fixed(x, 3) + ", " + to_string_fixed(y, 3) + ", " +
                        to_string_fixed(z, 3);
  CoordinateBox->redraw();
}

// Works as ShowCoordinates does, with one decimal instead of three and a space after the level.
void fvkMainWindow::ShowWindowLevel(double window, double level) {
  if (!WindowLevelBox)
    return;
  WindowLevelBox->text =
      "Window, Level : " + to_string_fixed(window, 1) + ", " + to_string_fixed(level, 1) + " ";
  WindowLevelBox->redraw();
}

} // namespace TVX
