#pragma once

namespace TVX {

// How a volume's stored voxel values read in the image's own units:
// Hounsfield units for a CT series (its rescale slope and intercept), the
// file's values for a volume file. Volumes stretched to 0..65535 on loading
// keep their voxels so; what the user reads and types is converted here.
class ValueUnits {
public:
  // The identity: voxels kept as their file holds them.
  ValueUnits() = default;
  // Values from minimum to maximum stretched over 0..65535; one value
  // (minimum equal to maximum) lands at 0.
  static ValueUnits OfStretch(double minimum, double maximum);

  double ToOwn(double stored) const { return stored * Slope + Intercept; }
  double ToStored(double own) const { return (own - Intercept) / Slope; }
  // A width (a window) rather than a position.
  double WidthToOwn(double stored) const { return stored * Slope; }

  bool IsIdentity() const { return Slope == 1 && Intercept == 0; }

private:
  ValueUnits(double slope, double intercept) : Slope(slope), Intercept(intercept) {}

  double Slope = 1;
  double Intercept = 0;
};

} // namespace TVX
