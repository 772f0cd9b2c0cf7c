#pragma once

#include <vtkObject.h>
#include <vtkSmartPointer.h>

class vtkActor;
class vtkLineSource;
class vtkPolyDataMapper;
class vtkRenderer;

namespace TVX {

// A 3-D crosshair: three coloured lines (x red, y green, z blue) through a
// point, shown while a markup handle is dragged and moved with the slice
// cursor. The three lines share one unit line along y, turned onto each axis.
class fvkAxes3D : public vtkObject {
public:
  static fvkAxes3D* New();
  vtkTypeMacro(fvkAxes3D, vtkObject);

  fvkAxes3D();

  // Turns, scales and places the three lines after AxisLength or Position
  // changed.
  void UpdateTransform();
  void SetPosition(const double point[3]);
  // Centres each line on Position instead of starting it there.
  void CenterAxes();
  void SetLineWidth(double width);
  void Show(vtkRenderer* renderer, bool on);

  vtkSmartPointer<vtkLineSource> LineSource;
  vtkSmartPointer<vtkActor> XAxis;
  vtkSmartPointer<vtkActor> YAxis;
  vtkSmartPointer<vtkActor> ZAxis;
  vtkSmartPointer<vtkPolyDataMapper> Mapper;
  double AxisLength[3] = {1, 1, 1};
  double Position[3] = {0, 0, 0};

protected:
  ~fvkAxes3D() override;

private:
  fvkAxes3D(const fvkAxes3D&) = delete;
  void operator=(const fvkAxes3D&) = delete;
};

} // namespace TVX
