/*
 * Keeps volumes in insertion order as owned raw pointers and finds them by linear search on name,
 * selection or address. Each volume holds its own iso-surface preview, whose prop must also be put
 * into a renderer and taken out again. Showing previews therefore clears all of them first and
 * then rebuilds those of the selected volumes.
 */
#include "fvkVolumeList.h"

#include "fvkVolume.h"

#include <vtkLODProp3D.h>
#include <vtkRenderer.h>

#include <algorithm>

namespace TVX {

namespace {

void hide_preview(fvkVolume* volume, vtkRenderer* renderer) {
  fvkIsoSurfacePreview& preview = volume->IsoSurfacePreview;
  preview.Shown = false;
  // The prop leaves the renderer before Clear empties the preview, while LodProp is still the one
  // that was added.
  if (renderer && preview.LodProp)
    renderer->RemoveViewProp(preview.LodProp);
  preview.Clear();
}

} // namespace

fvkVolumeList::~fvkVolumeList() {
  ReleaseAll();
}

fvkVolume* fvkVolumeList::Add(const std::string& name, const std::string& path) {
  if (name.empty() || FindByName(name))
    return nullptr;
  auto* volume = new fvkVolume(name, path);
  Volumes.push_back(volume);
  return volume;
}

fvkVolume* fvkVolumeList::FindByName(const std::string& name) const {
  for (fvkVolume* volume : Volumes)
    if (volume->Name == name)
      return volume;
  return nullptr;
}

fvkVolume* fvkVolumeList::GetFirstSelected() const {
  for (fvkVolume* volume : Volumes)
    if (volume->Selected)
      return volume;
  return nullptr;
}

void fvkVolumeList::SetAllSelected(bool selected) {
  for (fvkVolume* volume : Volumes)
    volume->Selected = selected;
}

void fvkVolumeList::ShowIsoSurfacePreview(bool on, double iso_value, vtkRenderer* renderer) {
  // Unselected volumes are included, so one deselected since the last call loses its preview too.
  for (fvkVolume* volume : Volumes)
    hide_preview(volume, renderer);
  if (!on)
    return;
  for (fvkVolume* volume : Volumes) {
    if (!volume->Selected)
      continue;
    fvkIsoSurfacePreview& preview = volume->IsoSurfacePreview;
    preview.Build(volume->ScalarRange, iso_value, volume->ImageData);
    if (!preview.IsBuilt())
      continue;
    // The preview takes the user transform of the volume's prop, so it follows a moved volume;
    // without a prop it gets none.
    preview.LodProp->SetUserTransform(volume->LodProp ? volume->LodProp->GetUserTransform()
                                                      : nullptr);
    preview.Shown = true;
    if (renderer)
      renderer->AddViewProp(preview.LodProp);
  }
}

bool fvkVolumeList::Remove(fvkVolume* volume) {
  // Compares addresses only, so an unlisted pointer is never dereferenced.
  auto found = std::find(Volumes.begin(), Volumes.end(), volume);
  if (found == Volumes.end())
    return false;
  Volumes.erase(found);
  delete volume;
  return true;
}

void fvkVolumeList::ReleaseAll() {
  for (fvkVolume* volume : Volumes) {
    volume->Release();
    delete volume;
  }
  Volumes.clear();
}

} // namespace TVX
