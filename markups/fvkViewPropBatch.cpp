/*
 * Finds the renderers behind a set of interactors, copies their prop lists, and empties those
 * lists into a batch that refills them when destroyed. Each collection appends to what the earlier
 * ones took, which keeps the order of adding.
 */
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

std::vector<vtkSmartPointer<vtkProp>> view_props(vtkRenderer* renderer) {
  std::vector<vtkSmartPointer<vtkProp>> list;
  vtkPropCollection* props = renderer->GetViewProps();
  vtkCollectionSimpleIterator it;
  props->InitTraversal(it);
  while (vtkProp* prop = props->GetNextProp(it))
    list.emplace_back(prop);
  return list;
}

std::vector<vtkRenderer*> view_renderers(const std::vector<vtkRenderWindowInteractor*>& interactors) {
  std::vector<vtkRenderer*> found;
  for (vtkRenderWindowInteractor* interactor : interactors) {
    // A null interactor, or one without a window, contributes no renderers.
    vtkRenderWindow* window = interactor ? interactor->GetRenderWindow() : nullptr;
    vtkRendererCollection* renderers = window ? window->GetRenderers() : nullptr;
    if (!renderers)
      continue;
    vtkCollectionSimpleIterator it;
    renderers->InitTraversal(it);
    // Interactors sharing a window meet the same renderers again; the search keeps the first
    // occurrence.
    while (vtkRenderer* renderer = renderers->GetNextRenderer(it))
      if (std::find(found.begin(), found.end(), renderer) == found.end())
        found.push_back(renderer);
  }
  return found;
}

fvkViewPropBatch::fvkViewPropBatch(const std::vector<vtkRenderWindowInteractor*>& interactors) {
  for (vtkRenderer* renderer : view_renderers(interactors))
    Renderers.push_back({renderer, {}});
  // Props present beforehand are taken first, so they return ahead of later ones.
  Collect();
}

void fvkViewPropBatch::Collect() {
  for (Held& held : Renderers) {
    // The references must be held before the list is emptied, or a prop owned only by the list
    // would be freed.
    for (vtkSmartPointer<vtkProp>& prop : view_props(held.Renderer))
      held.Props.push_back(std::move(prop));
    held.Renderer->GetViewProps()->RemoveAllItems();
  }
}

// The renderer stays each prop's consumer throughout: only its list was
// emptied. A prop added twice (taken out, then added again) goes back once,
// where it was first.
fvkViewPropBatch::~fvkViewPropBatch() {
  // Picks up the props added since the last call and leaves the list empty for refilling.
  Collect();
  for (Held& held : Renderers) {
    vtkPropCollection* props = held.Renderer->GetViewProps();
    // With props A and B held and A added again, Props is A, B, A; the second insert of A fails,
    // so the list becomes A, B.
    std::unordered_set<vtkProp*> added;
    for (const vtkSmartPointer<vtkProp>& prop : held.Props)
      if (added.insert(prop).second)
        props->AddItem(prop);
  }
}

} // namespace TVX
