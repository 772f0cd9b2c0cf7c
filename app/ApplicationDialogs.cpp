#include "ApplicationDialogs.h"

#include "Fle_Box.h"
#include "Fle_Button.h"
#include "Fle_Colors.h"
#include "Fle_Dialog.h"
#include "Fle_FloatInputSlider.h"
#include "Fle_HLayout.h"
#include "Fle_HLayoutL.h"
#include "Fle_HLayoutLR.h"
#include "Fle_InputWidget.h"
#include "Fle_Spinner.h"
#include "Fle_VHLayout.h"
#include "Fle_VLayout.h"

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Help_View.H>
#include <FL/Fl_Slider.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>

#include <FL/x.H> // last: its X11 macros break other headers

namespace TVX {

namespace {

Fl_Color interface_color() { return fl_rgb_color(74, 84, 89); }
Fl_Color field_color() { return fl_rgb_color(94, 104, 109); }
Fl_Color choice_selection_color() { return fl_rgb_color(253, 244, 191); }

constexpr int button_row_height = 23;
constexpr int button_width = 90;
constexpr int spinner_width = 100;
constexpr int field_row_height = 25;

constexpr ColumnMargins field_rows{10, 10, 15};
constexpr ColumnMargins text_rows{10, 10, 10};
constexpr ColumnMargins plain_bar{10, 10, 10};
constexpr ColumnMargins text_bar{10, 16, 10};

// The width of a text at a font, once the display is open.
int text_width(const char* text, Fl_Font font, int size) {
  fl_open_display();
  fl_font(font, size);
  return static_cast<int>(std::ceil(fl_width(text ? text : "")));
}

// Room a window manager takes beside a title: the icon and the buttons.
constexpr int title_bar_extra = 120;

// A dialog at least as wide as its title needs in the title bar, at the
// font in use: a narrower one has the title cut in the middle.
Fle_Dialog* new_dialog(int w, int h, const char* title) {
  w = std::max(w, text_width(title, FL_HELVETICA_BOLD, FL_NORMAL_SIZE) + title_bar_extra);
  auto* dialog = new Fle_Dialog(w, h, title);
  dialog->copy_label(title);
  dialog->callback(Fle_Dialog::close_callback, dialog);
  dialog->margin_left = dialog->margin_right = dialog->margin_top = dialog->margin_bottom = 10;
  return dialog;
}

// A content row, opened: the widgets made next go into it.
Fle_HLayout* open_row(Fle_Dialog& dialog, int h) {
  Fle_HLayout* row = dialog.content->add_hlayout(h);
  row->begin();
  return row;
}

Fle_Box* new_label_box(const std::string& text, int w, int h) {
  auto* box = new Fle_Box(0, 0, w, h);
  box->color(interface_color());
  box->text = text;
  box->text_color = FL_WHITE;
  box->text_align = FL_ALIGN_LEFT;
  return box;
}

// The step decides what the field shows: FLTK makes it an integer field for
// a whole step, otherwise a real one with as many decimals as the step.
Fl_Spinner* new_spinner(double value, double minimum, double maximum, double step,
                        Fl_Boxtype box) {
  auto* spinner = new Fle_Spinner(0, 0, spinner_width, field_row_height);
  spinner->type(FL_FLOAT_INPUT);
  spinner->box(box);
  auto* field = static_cast<Fl_Input*>(spinner->child(0));
  field->color(field_color());
  field->textcolor(FL_WHITE);
  field->selection_color(FL_WHITE);
  spinner->child(1)->color(field_color());
  spinner->child(2)->color(field_color());
  spinner->value(value);
  spinner->minimum(minimum);
  spinner->maximum(maximum);
  spinner->step(step);
  // Typed text reaches the spinner's value only through the field's
  // callback, so it must report every keystroke.
  spinner->when(FL_WHEN_CHANGED);
  field->when(FL_WHEN_CHANGED);
  return spinner;
}

Fl_Choice* new_choice(int w, const std::vector<std::string>& items) {
  auto* choice = new Fl_Choice(0, 0, w, field_row_height);
  choice->box(FL_FLAT_BOX);
  choice->down_box(FL_FLAT_BOX);
  choice->color(field_color());
  choice->selection_color(choice_selection_color());
  choice->textcolor(FL_WHITE);
  choice->textsize(12);
  choice->clear_visible_focus();
  for (const std::string& item : items)
    choice->add(item.c_str());
  return choice;
}

Fl_Help_View* new_text_area(int w, int h, const std::string& html, const HelpViewStyle& style,
                            Fl_Color background, Fl_Color selection) {
  auto* text = new Fl_Help_View(0, 0, w, h);
  text->box(FL_FLAT_BOX);
  text->color(background);
  text->selection_color(selection);
  text->value(html.c_str());
  text->align(static_cast<Fl_Align>(style.align));
  text->textsize(style.text_size);
  text->textcolor(style.text_color);
  text->textfont(style.text_font);
  return text;
}

// The button row at the bar's right edge; the first button answers OK or
// Yes, the second (when given) Cancel or No.
void add_buttons(Fle_Dialog& dialog, const char* first, const char* second, Fl_Color color) {
  const Rgb rgb = rgb_of(color);
  Fle_HLayoutLR* row = dialog.button_bar->add_hlayout_lr(button_row_height);
  row->color(rgb.r, rgb.g, rgb.b);
  row->begin_right();
  for (const char* label : {first, second}) {
    if (!label)
      continue;
    auto* button = new Fle_Button(0, 0, button_width, button_row_height, label);
    button->color(color);
    button->selection_color(color);
    button->labelcolor(FL_WHITE);
    button->labelsize(12);
    (dialog.ok_button ? dialog.cancel_button : dialog.ok_button) = button;
  }
  row->end();
}

// Closes the dialog's groups, fixes its size, and shows it modal in the
// middle of the work area of the screen under the mouse.
void show_dialog(Fle_Dialog& dialog, ColumnMargins content, ColumnMargins bar) {
  dialog.end();
  fit_dialog_areas(dialog, content, bar);

  dialog.resizable(nullptr);
  dialog.size_range(dialog.w(), dialog.h(), dialog.w(), dialog.h());
  dialog.set_modal();
  dialog.show();
  center_on_work_area(dialog);
}

// The OK and Cancel bar of the field dialogs, then the modal run.
int ask_ok_or_cancel(Fle_Dialog* dialog) {
  add_buttons(*dialog, "OK", "Cancel", interface_color());
  show_dialog(*dialog, field_rows, plain_bar);
  return run_dialog(dialog);
}

struct SpinnerRows {
  std::vector<Fl_Spinner*> spinners;

  void add(Fle_Dialog& dialog, const std::string& label, int label_width, double value,
           double minimum, double maximum, double step, Fl_Boxtype box = FL_UP_BOX) {
    Fle_HLayout* row = open_row(dialog, field_row_height);
    new_label_box(label, label_width, field_row_height);
    spinners.push_back(new_spinner(value, minimum, maximum, step, box));
    row->end();
  }

  void read_into(std::vector<double>& values) const {
    for (size_t i = 0; i < spinners.size(); ++i)
      values[i] = spinners[i]->value();
  }
};

// Rows are made for the entries every list has, so lists of unequal length
// never read past an end.
size_t common_length(std::initializer_list<size_t> lengths) {
  return std::min(lengths);
}

} // namespace

int warning_dialog(int height, const std::string& message, const HelpViewStyle& style,
                   Fl_Color background, Fl_Color selection) {
  constexpr int width = 400;
  Fle_Dialog* dialog = new_dialog(width, height, "Warning");
  Fle_HLayout* row = open_row(*dialog, height - 74);
  new_text_area(380, height - 74, message, style, background, selection);
  row->end();
  add_buttons(*dialog, "Yes", "No", interface_color());
  show_dialog(*dialog, text_rows, text_bar);
  fl_beep(FL_BEEP_DEFAULT);
  return run_dialog(dialog);
}

int value_dialog(const char* title, const char* label, double& value, double minimum,
                 double maximum, double step, ValueChanged changed, void* data) {
  Fle_Dialog* dialog = new_dialog(400, 120, title);
  Fle_HLayout* row = open_row(*dialog, 22);
  if (label)
    new_label_box(label, 132, 22);
  auto* slider = new Fle_FloatInputSlider(0, 0, label ? 240 : 377, 22);
  row->end();

  slider->slider->type(FL_HOR_SLIDER);
  for (Fl_Widget* part : {static_cast<Fl_Widget*>(slider->slider),
                          static_cast<Fl_Widget*>(slider->input)}) {
    part->box(FL_BORDER_BOX);
    part->color(field_color());
    part->selection_color(FL_WHITE);
  }
  slider->input->textcolor(FL_WHITE);
  slider->labelsize(12);
  slider->input->textsize(12);

  slider->slider->value(value);
  slider->update_input();
  slider->slider->bounds(minimum, maximum);
  slider->slider->step(step);
  // The field was first written with the widget's own step; written again
  // so that it shows the value with the decimals of this step. No callback
  // is installed yet, so neither writing reports the initial value.
  slider->update_input();
  slider->callback = changed;
  slider->user_data = data;
  slider->slider->when(FL_WHEN_CHANGED);

  if (!ask_ok_or_cancel(dialog))
    return 0;
  value = slider->slider->value();
  return 1;
}

int update_rate_dialog(double& rate, double minimum, double maximum, double step) {
  Fle_Dialog* dialog = new_dialog(300, 120, "Rendering Update Rate");
  SpinnerRows rows;
  rows.add(*dialog, "Rate: ", 168, rate, minimum, maximum, step, FL_FLAT_BOX);
  if (!ask_ok_or_cancel(dialog))
    return 0;
  rate = rows.spinners[0]->value();
  return 1;
}

int spinner_dialog(int w, int h, const char* title, const std::vector<std::string>& labels,
                   std::vector<double>& values, const std::vector<double>& minimums,
                   const std::vector<double>& maximums, const std::vector<double>& steps) {
  Fle_Dialog* dialog = new_dialog(w, h, title);
  SpinnerRows rows;
  const size_t count = common_length(
      {labels.size(), values.size(), minimums.size(), maximums.size(), steps.size()});
  for (size_t i = 0; i < count; ++i)
    rows.add(*dialog, labels[i], w - 132, values[i], minimums[i], maximums[i], steps[i]);
  if (!ask_ok_or_cancel(dialog))
    return 0;
  rows.read_into(values);
  return 1;
}

int volume_properties_dialog(const std::vector<std::string>& labels,
                             std::vector<double>& values, const std::vector<double>& minimums,
                             const std::vector<double>& maximums,
                             const std::vector<double>& steps,
                             const std::vector<std::string>& choice_labels,
                             std::vector<std::vector<std::string>>& choices,
                             const std::vector<std::string>& preselected) {
  constexpr int label_width = 168;
  Fle_Dialog* dialog = new_dialog(300, 320, "Specify the properties of volume data...");
  SpinnerRows rows;
  const size_t count = common_length(
      {labels.size(), values.size(), minimums.size(), maximums.size(), steps.size()});
  for (size_t i = 0; i < count; ++i)
    rows.add(*dialog, labels[i], label_width, values[i], minimums[i], maximums[i], steps[i]);

  std::vector<Fl_Choice*> lists;
  const size_t choice_count = common_length({choice_labels.size(), choices.size()});
  for (size_t i = 0; i < choice_count; ++i) {
    Fle_HLayout* row = open_row(*dialog, field_row_height);
    new_label_box(choice_labels[i], label_width, field_row_height);
    Fl_Choice* list = new_choice(spinner_width, choices[i]);
    const auto& items = choices[i];
    const auto found = i < preselected.size() ? std::find(items.begin(), items.end(), preselected[i]) : items.end();
    list->value(found == items.end() ? 0 : static_cast<int>(found - items.begin()));
    lists.push_back(list);
    row->end();
  }

  if (!ask_ok_or_cancel(dialog))
    return 0;
  rows.read_into(values);
  for (size_t i = 0; i < lists.size(); ++i) {
    const int picked = lists[i]->value();
    if (picked >= 0 && picked < static_cast<int>(choices[i].size()))
      choices[i] = {choices[i][picked]};
  }
  return 1;
}

int label_dialog(std::string& label) {
  Fle_Dialog* dialog = new_dialog(300, 120, "Enter New Label...");
  Fle_HLayout* row = open_row(*dialog, field_row_height);
  // The caption has a box of its own, as wide as its text: a label drawn
  // outside the field would fall beyond the dialog's margin.
  Fle_Box* caption = new_label_box("Label: ", 0, field_row_height);
  caption->size(text_width("Label: ", caption->text_font, caption->text_size) + 4,
                field_row_height);
  auto* field = new Fle_InputWidget(0, 0, 280 - caption->w(), field_row_height);
  field->box(FL_BORDER_BOX);
  field->color(interface_color());
  field->textcolor(FL_WHITE);
  field->textsize(12);
  field->menu_color = interface_color();
  field->menu_text_color = FL_WHITE;
  field->value(label.c_str());
  row->end();

  if (!ask_ok_or_cancel(dialog))
    return 0;
  label = field->value();
  return 1;
}

int axis_dialog(const std::vector<std::string>& items, int& index) {
  Fle_Dialog* dialog = new_dialog(300, 120, "Select the scan direction axis");
  Fle_HLayout* row = open_row(*dialog, field_row_height);
  new_label_box("Axis: ", 83, field_row_height);
  Fl_Choice* list = new_choice(189, items);
  list->value(index);
  list->tooltip("Select the scan direction axis");
  row->end();

  if (!ask_ok_or_cancel(dialog))
    return 0;
  index = list->value();
  return 1;
}

int about_dialog(const std::string& html, const HelpViewStyle& text_style, const char* heading,
                 const HelpViewStyle& heading_style, Fl_Color background, Fl_Color selection,
                 Fl_Color window_color) {
  constexpr int width = 550, height = 440;
  Fle_Dialog* dialog = new_dialog(width, height, "About");
  dialog->color(window_color);

  if (heading) {
    dialog->begin();
    auto* title = new Fle_Box(0, 0, width, 25);
    title->box(FL_FLAT_BOX);
    title->color(background);
    title->text = heading;
    title->text_size = heading_style.text_size;
    title->text_font = heading_style.text_font;
    title->text_color = heading_style.text_color;
    title->text_align = heading_style.align;
    title->fit_to_text = true;
    auto* separator = new Fle_Box(0, 0, width, 1);
    separator->box(FL_FLAT_BOX);
    separator->color(fl_rgb_color(142, 142, 142));
    dialog->end();
  }

  const int text_height = heading ? 330 : 366;
  Fle_HLayout* row = open_row(*dialog, text_height);
  row->color(window_color);
  new_text_area(530, text_height, html, text_style, background, selection);
  row->end();

  add_buttons(*dialog, "OK", nullptr, window_color);
  show_dialog(*dialog, text_rows, text_bar);
  return run_dialog(dialog);
}

} // namespace TVX
