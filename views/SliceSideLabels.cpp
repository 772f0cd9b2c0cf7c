/*
 * Names a view's four edges from its camera vectors: each edge's direction is reduced to its
 * largest component, whose axis and sign pick the letter.
 */
#include "SliceSideLabels.h"

#include <vtkMath.h>

#include <cmath>

namespace TVX {

namespace {

std::string patient_side(const double v[3]) {
  int axis = 0;
  // The comparison is strict, so on a tie the lower axis wins: (1, -1, 0) gives "R".
  for (int i = 1; i < 3; ++i)
    if (std::fabs(v[i]) > std::fabs(v[axis]))
      axis = i;
  static const char* const sides[3][2] = {{"R", "L"}, {"A", "P"}, {"S", "I"}};
  return sides[axis][v[axis] > 0 ? 0 : 1];
}

} // namespace

SliceSideLabels slice_side_labels(const double direction_of_projection[3], const double view_up[3]) {
  double right[3];
  // Looking along (0, 0, 1) with up (0, 1, 0), right is (-1, 0, 0), which is labelled "L".
  vtkMath::Cross(direction_of_projection, view_up, right);
  const double left[3] = {-right[0], -right[1], -right[2]};
  const double down[3] = {-view_up[0], -view_up[1], -view_up[2]};
  return {patient_side(left), patient_side(right), patient_side(view_up), patient_side(down)};
}

} // namespace TVX
