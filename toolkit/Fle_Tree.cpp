#include "Fle_Tree.h"

#include "Fle_ContextMenu.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/fl_draw.H>

namespace TVX {

namespace {

const char* const folder_xpm[] = {
    "11 11 2 1",   ". c None",    "# c #4ec4cb", "...........", ".....####..",
    "....######.", "###########", "###########", "###########", "###########",
    "###########", "###########", "###########", "###########",
};

// A 5-pixel square with a clear column on each side, so that leaves line up
// with the folders' narrower look.
const char* const square_xpm[] = {
    "7 5 2 1", ". c None", "# c #4ec4cb", ".#####.", ".#####.", ".#####.", ".#####.", ".#####.",
};

// Made once, on first use, and kept for the whole run: every tree's items
// point at them.
Fl_Pixmap* folder_icon() {
  static Fl_Pixmap* icon = new Fl_Pixmap(folder_xpm);
  return icon;
}

Fl_Pixmap* square_icon() {
  static Fl_Pixmap* icon = new Fl_Pixmap(square_xpm);
  return icon;
}

} // namespace

Fle_Tree::Fle_Tree(int x, int y, int w, int h, const char* label)
    : Fl_Tree(x, y, w, h, label), menu_color(fl_rgb_color(234, 240, 255)) {
  color(FL_WHITE);
  box(FL_THIN_UP_BOX);
  labelcolor(fl_rgb_color(78, 196, 203));
  connectorcolor(FL_BLACK);
  item_labelsize(13);
  align(FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_TEXT_OVER_IMAGE | FL_ALIGN_CLIP |
        FL_ALIGN_WRAP);
}

Fl_Tree_Item* Fle_Tree::set_item_icons(Fle_Tree* tree) {
  if (!tree)
    return nullptr;
  for (Fl_Tree_Item* item = tree->first(); item; item = tree->next(item))
    item->usericon(item->has_children() ? folder_icon() : square_icon());
  return nullptr;
}

// FLTK 1.3.8 finds a clicked item only from its indentation on; the object
// tree wants the whole row, as far as the tree's own area goes.
Fl_Tree_Item* Fle_Tree::item_on_mouse_row() {
  if (!Fl::event_inside(this) || (_vscroll->visible() && Fl::event_inside(_vscroll)))
    return nullptr;
  const int mouse_y = Fl::event_y();
  for (Fl_Tree_Item* item = first_visible_item(); item; item = next_visible_item(item, FL_Down))
    if (mouse_y >= item->y() && mouse_y < item->y() + item->h())
      return item;
  return nullptr;
}

bool Fle_Tree::label_is_cut(Fl_Tree_Item* item) const {
  if (!item || !item->label())
    return false;
  fl_font(item->labelfont(), item->labelsize());
  const int text_right = item->label_x() + static_cast<int>(fl_width(item->label()));
  int right = x() + w() - Fl::box_dx(box());
  if (_vscroll->visible())
    right -= _vscroll->w();
  return text_right > right;
}

// The tree has one tooltip area at a time: the row under the mouse. It
// gives the item's full label when the tree's width cuts it (two volumes of
// one file, told apart only by their ends), then what the item says of
// itself (item_tooltip). FLTK keeps a pointer to the text, so it lives in
// row_tooltip_.
void Fle_Tree::update_row_tooltip() {
  Fl_Tree_Item* item = item_on_mouse_row();
  std::string tip = label_is_cut(item) ? item->label() : "";
  const std::string said = item && item_tooltip ? item_tooltip(item) : std::string();
  if (!said.empty())
    tip += (tip.empty() ? "" : "\n") + said;
  if (tip == row_tooltip_ && (tip.empty() || Fl_Tooltip::current() == this))
    return;
  row_tooltip_ = tip;
  if (row_tooltip_.empty())
    Fl_Tooltip::exit(this);
  else
    Fl_Tooltip::enter_area(this, 0, item->y() - y(), w(), item->h(), row_tooltip_.c_str());
}

void Fle_Tree::show_item_when_drawn(Fl_Tree_Item* item) {
  item_to_show_ = item;
  redraw();
}

void Fle_Tree::draw() {
  Fl_Tree::draw();
  Fl_Tree_Item* wanted = item_to_show_;
  item_to_show_ = nullptr;
  if (!wanted)
    return;
  // The item may have been removed since it was asked for.
  for (Fl_Tree_Item* item = first(); item; item = next(item)) {
    if (item != wanted)
      continue;
    if (!displayed(item)) {
      show_item(item);
      Fl_Tree::draw();
    }
    return;
  }
}

int Fle_Tree::handle(int event) {
  if (event == FL_MOVE || event == FL_ENTER) {
    const int used = Fl_Tree::handle(event);
    update_row_tooltip();
    return event == FL_ENTER ? 1 : used;
  }
  if (event != FL_PUSH)
    return Fl_Tree::handle(event);
  if (Fl::visible_focus() && handle(FL_FOCUS))
    Fl::focus(this);
  Fl_Tree_Item* item = item_on_mouse_row();
  if (!item)
    return Fl_Tree::handle(event);
  if (Fl::event_button() == FL_RIGHT_MOUSE)
    return handle_right_push(item);
  // Cleared only on the label, where FLTK selects the item again and so
  // reports it: a click on the icon, the open box or the rest of the row
  // selects nothing and would leave the item silently deselected.
  if (Fl::event_button() == FL_LEFT_MOUSE && item->event_on_label(prefs()))
    item->deselect();
  return Fl_Tree::handle(event);
}

int Fle_Tree::handle_right_push(Fl_Tree_Item* item) {
  set_item_focus(item);
  if (!item->event_on_label(prefs()))
    return Fl_Tree::handle(FL_PUSH);
  item->deselect();
  select_only(item, when() ? 1 : 0);
  // Tested after the callback, which may have chosen the menu for this item.
  if (context_menu && context_menu_enabled)
    popup_context_menu(
        {context_menu, context_menu_callback, context_menu_data, menu_color, menu_text_color});
  return 1;
}

} // namespace TVX
