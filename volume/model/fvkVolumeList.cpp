/*
 * Shows and hides the iso-surface previews of the listed volumes: a call first clears them all,
 * then rebuilds those of the selected volumes if asked to, so a new iso value or selection leaves
 * no earlier surface in the renderer.
 */
#include "fvkVolumeList.h"

#include "fvkOwningList.hxx"
#include "fvkVolume.h"

#include <vtkLODProp3D.h>
#include <vtkRenderer.h>

namespace TVX {

template class fvkOwningList<fvkVolume>;

namespace {

void hide_preview(fvkVolume* volume, vtkRenderer* renderer) {
  fvkIsoSurfacePreview& preview = volume->IsoSurfacePreview;
  preview.Shown = false;
  // Done while the preview still names its prop, ahead of Clear.
  if (renderer && preview.LodProp)
    renderer->RemoveViewProp(preview.LodProp);
  preview.Clear();
}

} // namespace

fvkVolumeList::fvkVolumeList() : fvkOwningList(EmptyName::Refused) {}

void fvkVolumeList::ShowIsoSurfacePreview(bool on, double iso_value, vtkRenderer* renderer) {
  for (fvkVolume* volume : *this)
    hide_preview(volume, renderer);
  if (!on)
    return;
  for (fvkVolume* volume : *this) {
    if (!volume->Selected)
      continue;
    fvkIsoSurfacePreview& preview = volume->IsoSurfacePreview;
    // Converted per volume, as each has its own Units.
    preview.Build(volume->ScalarRange, volume->Units.ToStored(iso_value), volume->ImageData);
    if (!preview.IsBuilt())
      continue;
    preview.LodProp->SetUserTransform(volume->LodProp ? volume->LodProp->GetUserTransform()
                                                      : nullptr);
    preview.Shown = true;
    if (renderer)
      renderer->AddViewProp(preview.LodProp);
  }
}

} // namespace TVX
