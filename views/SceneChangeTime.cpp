#include "SceneChangeTime.h"

#include <vtkAbstractMapper.h>
#include <vtkAbstractVolumeMapper.h>
#include <vtkActor.h>
#include <vtkImageMapper3D.h>
#include <vtkImageSlice.h>
#include <vtkMapper.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkVolume.h>
#include <vtkAlgorithm.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkLight.h>
#include <vtkLightCollection.h>
#include <vtkNew.h>
#include <vtkProp.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <vtkTexture.h>

#include <algorithm>

namespace TVX {

namespace {

// A texture's pixels come from its input's pipeline (a plane widget's
// reslice and colour map), which its own time does not follow.
vtkMTimeType scene_texture_change_time(vtkTexture* texture) {
  if (!texture)
    return 0;
  vtkMTimeType time = texture->GetMTime();
  if (vtkAlgorithm* source = texture->GetNumberOfInputPorts() > 0 ? texture->GetInputAlgorithm() : nullptr) {
    source->Update();
    if (vtkImageData* pixels = texture->GetInput())
      time = std::max(time, pixels->GetMTime());
  }
  return time;
}

// A mapper's time counts its list of clipping planes, not where they are.
vtkMTimeType scene_clipping_change_time(vtkAbstractMapper* mapper) {
  vtkPlaneCollection* planes = mapper ? mapper->GetClippingPlanes() : nullptr;
  if (!planes)
    return 0;
  vtkMTimeType time = planes->GetMTime();
  vtkCollectionSimpleIterator position;
  planes->InitTraversal(position);
  while (vtkPlane* plane = planes->GetNextPlane(position))
    time = std::max(time, plane->GetMTime());
  return time;
}

vtkAbstractMapper* scene_part_mapper(vtkProp* part) {
  if (auto* volume = vtkVolume::SafeDownCast(part))
    return volume->GetMapper();
  if (auto* actor = vtkActor::SafeDownCast(part))
    return actor->GetMapper();
  if (auto* image = vtkImageSlice::SafeDownCast(part))
    return image->GetMapper();
  return nullptr;
}

// A prop that groups others (an assembly, a level-of-detail prop) does not
// count their changes in its own time: each part counts.
vtkMTimeType scene_prop_change_time(vtkProp* prop) {
  vtkMTimeType time = prop->GetRedrawMTime();
  vtkNew<vtkPropCollection> parts;
  prop->GetActors(parts);
  prop->GetVolumes(parts);
  prop->GetActors2D(parts);
  if (prop->IsA("vtkImageSlice"))
    parts->AddItem(prop);
  vtkCollectionSimpleIterator position;
  parts->InitTraversal(position);
  while (vtkProp* part = parts->GetNextProp(position)) {
    time = std::max(time, part->GetRedrawMTime());
    time = std::max(time, scene_clipping_change_time(scene_part_mapper(part)));
    if (auto* actor = vtkActor::SafeDownCast(part))
      time = std::max(time, scene_texture_change_time(actor->GetTexture()));
  }
  return time;
}

} // namespace

vtkMTimeType scene_change_time(vtkRenderer* renderer) {
  if (!renderer)
    return 0;
  vtkMTimeType time = renderer->GetMTime();
  if (vtkCamera* camera = renderer->GetActiveCamera())
    time = std::max(time, camera->GetMTime());
  vtkCollectionSimpleIterator position;
  vtkLightCollection* lights = renderer->GetLights();
  // A light or prop added or taken away changes its collection's time.
  time = std::max(time, lights->GetMTime());
  lights->InitTraversal(position);
  while (vtkLight* light = lights->GetNextLight(position))
    time = std::max(time, light->GetMTime());
  vtkPropCollection* props = renderer->GetViewProps();
  time = std::max(time, props->GetMTime());
  props->InitTraversal(position);
  while (vtkProp* prop = props->GetNextProp(position))
    time = std::max(time, scene_prop_change_time(prop));
  return time;
}

} // namespace TVX
