#include "fvkViewPropBatch.h"

#include <vtkProp.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>

#include <algorithm>
#include <unordered_set>

namespace TVX {

namespace {

std::vector<vtkSmartPointer<vtkProp>> view_prop_batch_props_of(vtkRenderer* renderer) {
  std::vector<vtkSmartPointer<vtkProp>> list;
  vtkPropCollection* props = renderer->GetViewProps();
  vtkCollectionSimpleIterator it;
  props->InitTraversal(it);
  while (vtkProp* prop = props->GetNextProp(it))
    list.emplace_back(prop);
  return list;
}

} // namespace

std::vector<vtkRenderer*>
fvkViewPropBatch::RenderersOf(const std::vector<vtkRenderWindowInteractor*>& interactors) {
  std::vector<vtkRenderer*> found;
  for (vtkRenderWindowInteractor* interactor : interactors) {
    vtkRenderWindow* window = interactor ? interactor->GetRenderWindow() : nullptr;
    vtkRendererCollection* renderers = window ? window->GetRenderers() : nullptr;
    if (!renderers)
      continue;
    vtkCollectionSimpleIterator it;
    renderers->InitTraversal(it);
    while (vtkRenderer* renderer = renderers->GetNextRenderer(it))
      if (std::find(found.begin(), found.end(), renderer) == found.end())
        found.push_back(renderer);
  }
  return found;
}

fvkViewPropBatch::fvkViewPropBatch(const std::vector<vtkRenderWindowInteractor*>& interactors) {
  for (vtkRenderer* renderer : RenderersOf(interactors))
    Renderers.push_back({renderer, {}});
  Collect();
}

void fvkViewPropBatch::Collect() {
  for (Held& held : Renderers) {
    for (vtkSmartPointer<vtkProp>& prop : view_prop_batch_props_of(held.Renderer))
      held.Props.push_back(std::move(prop));
    held.Renderer->GetViewProps()->RemoveAllItems();
  }
}

// The renderer stays each prop's consumer throughout: only its list was
// emptied. A prop added twice (taken out, then added again) goes back once,
// where it was first.
fvkViewPropBatch::~fvkViewPropBatch() {
  Collect();
  for (Held& held : Renderers) {
    vtkPropCollection* props = held.Renderer->GetViewProps();
    std::unordered_set<vtkProp*> added;
    for (const vtkSmartPointer<vtkProp>& prop : held.Props)
      if (added.insert(prop).second)
        props->AddItem(prop);
  }
}

} // namespace TVX

namespace TVX {

namespace {

void view_prop_batch_reverse(vtkRenderer* renderer) {
  std::vector<vtkSmartPointer<vtkProp>> list = view_prop_batch_props_of(renderer);
  vtkPropCollection* props = renderer->GetViewProps();
  props->RemoveAllItems();
  for (auto prop = list.rbegin(); prop != list.rend(); ++prop)
    props->AddItem(*prop);
}

} // namespace

fvkViewPropBatch::Reversed::Reversed(
    const std::vector<vtkRenderWindowInteractor*>& interactors)
    : Renderers(RenderersOf(interactors)) {
  for (vtkRenderer* renderer : Renderers)
    view_prop_batch_reverse(renderer);
}

fvkViewPropBatch::Reversed::~Reversed() {
  for (vtkRenderer* renderer : Renderers)
    view_prop_batch_reverse(renderer);
}

} // namespace TVX
