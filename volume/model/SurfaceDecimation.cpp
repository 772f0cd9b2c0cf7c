/*
 * Simplifies a surface's mesh with a local VTK filter and copies the outcome back into the
 * surface's own vtkPolyData. The normals are recomputed at the end even when the outcome was
 * rejected.
 */
#include "SurfaceDecimation.h"

#include "fvkProgressWatch.h"
#include "fvkSurface.h"

#include <vtkDecimatePro.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>

#include <algorithm>

namespace TVX {

void decimate_surface(fvkSurface& surface, double feature_angle, double percentage) {
  if (!surface.PolyData || !surface.Normals)
    return;
  vtkNew<vtkDecimatePro> decimate;
  decimate->SetInputData(surface.PolyData);
  decimate->SplittingOff();
  decimate->PreserveTopologyOn();
  decimate->BoundaryVertexDeletionOff();
  decimate->SetErrorIsAbsolute(1);
  decimate->SetMaximumError(0.002);
  decimate->SetDegree(10);
  decimate->SetFeatureAngle(feature_angle);
  // VTK takes a fraction: 50 percent becomes 0.5, while zero or a negative percentage becomes
  // 0.00001.
  decimate->SetTargetReduction(std::max(percentage, 0.001) / 100);
  {
    fvkProgressWatch watch(decimate);
    decimate->Update();
  }
  vtkPolyData* result = decimate->GetOutput();
  if (result->GetNumberOfCells() > 2 && result->GetNumberOfPoints() > 2) {
    // The same object stays the input of the normals and transform filters.
    surface.PolyData->Initialize();
    // A deep copy gives the surface arrays of its own, apart from the output of the filter that
    // ends with this function.
    surface.PolyData->DeepCopy(result);
    surface.PolyData->Modified();
  }
  surface.Normals->SetInputData(surface.PolyData);
  surface.Normals->SetFeatureAngle(80);
  surface.Normals->Update();
}

} // namespace TVX
