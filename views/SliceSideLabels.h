#pragma once

#include <string>

namespace TVX {

// The patient sides ("R", "L", "A", "P", "S", "I") at the four edges of a
// slice view, read from its camera: volumes are loaded on a grid toward the
// patient's Right (+x), Anterior (+y) and Superior (+z). An oblique view
// names the side each edge leans to most.
struct SliceSideLabels {
  std::string Left, Right, Top, Bottom;
};

SliceSideLabels slice_side_labels(const double direction_of_projection[3], const double view_up[3]);

} // namespace TVX
