/*
 * Passes the box widget's current planes to each volume mapper that is set, and ignores events
 * from other callers. The mappers are plain pointers that this class does not keep alive.
 */
#include "fvkClippingBoxWidgetCallBack.h"

#include <vtkBoxWidget.h>
#include <vtkObjectFactory.h>
#include <vtkPlanes.h>
#include <vtkVolumeMapper.h>

vtkStandardNewMacro(fvkClippingBoxWidgetCallBack);

void fvkClippingBoxWidgetCallBack::Execute(vtkObject* caller, unsigned long, void*) {
  auto* box = vtkBoxWidget::SafeDownCast(caller);
  if (!box)
    return;
  vtkPlanes* planes = vtkPlanes::New();
  box->GetPlanes(planes);
  for (vtkVolumeMapper* mapper : Mappers)
    if (mapper)
      mapper->SetClippingPlanes(planes);
  planes->Delete();
}
