#pragma once

#include <vtkAbstractWidget.h>
#include <vtkSmartPointer.h>

#include <cstddef>
#include <vector>

namespace TVX {

// One markup: its widgets, one per registered view, in the order the views
// were registered. The group owns them: destroying it releases each widget
// once. The first widget stands for the markup (label, selection, states).
class fvkMarkupGroup {
public:
  explicit fvkMarkupGroup(std::size_t views) : Widgets(views) {}
  fvkMarkupGroup(const fvkMarkupGroup&) = delete;
  fvkMarkupGroup& operator=(const fvkMarkupGroup&) = delete;

  std::size_t Size() const { return Widgets.size(); }
  // The widget of view i, as the manager's kind.
  template <class Widget>
  Widget* Get(std::size_t i) const {
    return static_cast<Widget*>(Widgets[i].Get());
  }

  std::vector<vtkSmartPointer<vtkAbstractWidget>> Widgets;
};

} // namespace TVX
