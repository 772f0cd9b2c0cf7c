/*
 * Searches the renderers' props for a visible one outside a short list of types, and stops at the
 * first found. With no renderers, or only hidden and listed props, the answer is false.
 */
#include "SliceViewSamples.h"

#include <vtkCornerAnnotation.h>
#include <vtkImageSlice.h>
#include <vtkProp.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkScalarBarActor.h>
#include <vtkTextActor.h>

namespace TVX {

namespace {

bool is_drawn_along_pixel_rows(vtkProp* prop) {
  // SafeDownCast accepts subclasses too, so a type derived from one of these also counts as drawn
  // along pixel rows.
  return vtkImageSlice::SafeDownCast(prop) || vtkTextActor::SafeDownCast(prop) ||
         vtkCornerAnnotation::SafeDownCast(prop) || vtkScalarBarActor::SafeDownCast(prop);
}

bool renderer_shows_slanted_edges(vtkRenderer* renderer) {
  vtkPropCollection* props = renderer->GetViewProps();
  // The position is kept here and not in the collection, so this walk does not disturb another one
  // over the same list.
  vtkCollectionSimpleIterator position;
  props->InitTraversal(position);
  while (vtkProp* prop = props->GetNextProp(position))
    if (prop->GetVisibility() && !is_drawn_along_pixel_rows(prop))
      return true;
  return false;
}

} // namespace

bool shows_slanted_edges(vtkRendererCollection* renderers) {
  vtkCollectionSimpleIterator position;
  renderers->InitTraversal(position);
  while (vtkRenderer* renderer = renderers->GetNextRenderer(position))
    if (renderer_shows_slanted_edges(renderer))
      return true;
  return false;
}

} // namespace TVX
