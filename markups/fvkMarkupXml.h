#pragma once

// The steps WriteXml and ReadXml of the four managers share, over the
// kind's own way of reading a widget into a record and of building a markup
// from one. Only the managers' sources include this header.

#include "fvkHeldRenders.h"
#include "fvkMarkupGroup.h"
#include "fvkMarkupParts.h"
#include "fvkMarkupsFile.h"
#include "fvkViewPropBatch.h"

#include <vtkRenderWindowInteractor.h>

#include <optional>
#include <type_traits>
#include <vector>

namespace TVX {

// What every kind's record holds of a widget: its label, its number and
// the colour and opacity of its points, line and label.
template <class Widget>
fvkMarkupRecord record_of_parts(Widget* widget) {
  fvkMarkupRecord record;
  record.Label = widget->Label;
  record.Id = widget->Id;
  read_parts_look(point_parts(widget), record.PointColor, record.PointAlpha);
  read_parts_look(line_parts(widget), record.LineColor, record.LineAlpha);
  read_parts_look(label_parts(widget), record.TextColor, record.TextAlpha);
  return record;
}

// Gives the widget's points, line and label the record's colours and
// opacities.
template <class Widget>
void set_parts_looks(Widget* widget, const fvkMarkupRecord& record) {
  set_parts_look(point_parts(widget), record.PointColor, record.PointAlpha);
  set_parts_look(line_parts(widget), record.LineColor, record.LineAlpha);
  set_parts_look(label_parts(widget), record.TextColor, record.TextAlpha);
}

// Appends the kind's element with one child per markup that record_of can
// read (its first widget). False, with nothing appended, without markups.
template <class Manager, class RecordOf>
bool write_markups_xml(const Manager& manager, fvkMarkupKind kind, pugi::xml_node node,
                       RecordOf record_of) {
  if (manager.Markups.empty())
    return false;
  std::vector<fvkMarkupRecord> records;
  for (fvkMarkupGroup* group : manager.Markups)
    if (std::optional<fvkMarkupRecord> record = record_of(manager.GetFirstWidget(group)))
      records.push_back(*record);
  return append_markup_records(node, kind, records);
}

// Replaces the kind's markups by those of node's kind element: each made at
// its points by create (numbered afresh from 0), given the stored looks by
// apply on every widget and labelled as stored; then each view draws once.
// False, with the markups as they were, without views or element.
template <class Manager, class Create, class Apply>
bool read_markups_xml(Manager& manager, fvkMarkupKind kind, pugi::xml_node node, Create create,
                      Apply apply) {
  using Widget = std::remove_pointer_t<decltype(manager.GetFirstWidget(nullptr))>;
  std::vector<fvkMarkupRecord> records;
  if (manager.Interactors.empty() || !node || !read_markup_records(node, kind, records))
    return false;
  {
    const fvkHeldRenders held(manager.Interactors);
    manager.RemoveAll();
    fvkViewPropBatch props(manager.Interactors);
    for (const fvkMarkupRecord& record : records) {
      fvkMarkupGroup* group = create(record);
      props.Collect();
      if (!group)
        continue;
      for (std::size_t i = 0; i < group->Size(); ++i)
        apply(group->template Get<Widget>(i), record);
      manager.SetMarkupLabel(group, record.Label);
    }
  }
  for (vtkRenderWindowInteractor* interactor : manager.Interactors)
    interactor->Render();
  return true;
}

} // namespace TVX
