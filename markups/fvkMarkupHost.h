#pragma once

#include <string>

class vtkRenderer;

namespace TVX {

enum class fvkMarkupKind { Fiducial, Ruler, Angle, Line };

// What the markup observers need of the program around them: the main
// window implements it, tests give their own. Every call may be made while
// a VTK event is being dispatched.
class fvkMarkupHost {
public:
  virtual ~fvkMarkupHost() = default;

  // The coordinate readout.
  virtual void ShowMarkupCoordinates(const double point[3]) = 0;
  // Empties it: a click that picked nothing has no coordinates to show.
  virtual void ClearMarkupCoordinates() = 0;
  // Rebuilds the kind's branch of the object tree.
  virtual void UpdateMarkupTree(fvkMarkupKind kind) = 0;
  // Line width of the markup crosshair.
  virtual double GetCrosshairThickness() const = 0;
  // The volume view's renderer, where the crosshair is shown; none while
  // there is no volume view.
  virtual vtkRenderer* GetMarkupCrosshairRenderer() const = 0;
  // The bounds size of the first selected volume; false when none is
  // selected.
  virtual bool GetSelectedVolumeBoundsSize(double size[3]) const = 0;
  // Tells the user why a click did nothing, in the status bar.
  virtual void ShowMarkupMessage(const std::string&) {}
};

// The arm length of the markup crosshair: 1/1.7 of the diagonal of the
// selected volume's bounds, 100 without a volume.
double markup_crosshair_arm_length(const double* boundsSize);

} // namespace TVX
