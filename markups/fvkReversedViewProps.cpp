/*
 * Reverses each view renderer's prop list on construction and again on destruction, so the second
 * pass restores the order of whatever props remain.
 */
#include "fvkReversedViewProps.h"

#include "fvkViewPropBatch.h"

#include <vtkProp.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>

namespace TVX {

namespace {

void reverse_view_props(vtkRenderer* renderer) {
  // The copy's smart pointers keep the props alive while the collection, emptied below, holds no
  // reference.
  const std::vector<vtkSmartPointer<vtkProp>> list = view_props(renderer);
  vtkPropCollection* props = renderer->GetViewProps();
  props->RemoveAllItems();
  for (auto prop = list.rbegin(); prop != list.rend(); ++prop)
    props->AddItem(*prop);
}

} // namespace

fvkReversedViewProps::fvkReversedViewProps(
    const std::vector<vtkRenderWindowInteractor*>& interactors)
    : Renderers(view_renderers(interactors)) {
  for (vtkRenderer* renderer : Renderers)
    reverse_view_props(renderer);
}

// The renderers are plain pointers, so they must outlive this object.
fvkReversedViewProps::~fvkReversedViewProps() {
  for (vtkRenderer* renderer : Renderers)
    reverse_view_props(renderer);
}

} // namespace TVX
