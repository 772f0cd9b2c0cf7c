/*
 * Builds three wire-frame rectangles, one per axis, each with its own source, mapper and actor
 * that share the index k. The constructor connects the pipelines and gives them starting corners.
 * SetPoints later moves a plane by changing only its source, and the mapper and actor follow
 * through the connection.
 */
#include "fvkAxesPlanes.h"

#include <vtkActor.h>
#include <vtkPlaneSource.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>

namespace TVX {

namespace {
constexpr double plane_colours[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
} // namespace

fvkAxesPlanes::fvkAxesPlanes() {
  for (int k = 0; k < 3; ++k) {
    Mappers[k] = vtkSmartPointer<vtkPolyDataMapper>::New();
    Sources[k] = vtkSmartPointer<vtkPlaneSource>::New();
    Actors[k] = vtkSmartPointer<vtkActor>::New();
    Sources[k]->SetResolution(1, 1);
    // Placeholder corners at +-1 with the normal along axis k, until the
    // volume's image places the plane.
    double origin[3] = {-1, -1, -1}, point1[3] = {-1, -1, -1}, point2[3] = {-1, -1, -1};
    origin[k] = point1[k] = point2[k] = 0;
    // For k = 0 the corners are (0, -1, -1), (0, 1, -1) and (0, -1, 1): the edges run along y and
    // z, and their cross product points along +x.
    point1[(k + 1) % 3] = 1;
    point2[(k + 2) % 3] = 1;
    SetPoints(k, origin, point1, point2);
    Mappers[k]->SetInputConnection(Sources[k]->GetOutputPort());
    Actors[k]->SetMapper(Mappers[k]);
    vtkProperty* property = Actors[k]->GetProperty();
    property->SetRepresentationToWireframe();
    // Without lighting the lines keep their full colour from every viewing angle.
    property->LightingOff();
    property->SetColor(plane_colours[k][0], plane_colours[k][1], plane_colours[k][2]);
    Actors[k]->VisibilityOff();
  }
}

void fvkAxesPlanes::SetPoints(int k, const double origin[3], const double point1[3],
                              const double point2[3]) {
  Sources[k]->SetOrigin(origin[0], origin[1], origin[2]);
  Sources[k]->SetPoint1(point1[0], point1[1], point1[2]);
  Sources[k]->SetPoint2(point2[0], point2[1], point2[2]);
  Sources[k]->Update();
}

} // namespace TVX
