#pragma once

#include <vtkAngleRepresentation3D.h>

namespace TVX {

// VTK's 3-D angle representation, whose build also measures and labels an
// angle whose point 1 or point 2 lies at the centre's x. VTK's own build
// gives up there, keeping an angle of 0 and its text at the origin: a ray
// parallel to the sagittal plane, as whole-number points from a markups file
// or a right angle along the image axes easily are, left the angle without
// its label. Only a ray of no length leaves the angle unmeasured.
class fvkAngleRepresentation3D : public vtkAngleRepresentation3D {
public:
  static fvkAngleRepresentation3D* New();
  vtkTypeMacro(fvkAngleRepresentation3D, vtkAngleRepresentation3D);

  void BuildRepresentation() override;

protected:
  fvkAngleRepresentation3D() = default;
  ~fvkAngleRepresentation3D() override = default;

private:
  bool NeedsBuild();
  // The arc between the unit rays at half the shorter ray's length, and the
  // label at its middle.
  void PlaceArcAndLabel(const double centre[3], const double ray1[3], const double ray2[3],
                        double shorterRay);
  fvkAngleRepresentation3D(const fvkAngleRepresentation3D&) = delete;
  void operator=(const fvkAngleRepresentation3D&) = delete;
};

} // namespace TVX
