#pragma once

#include "fvkCellPicker.h"

#include <vtkNew.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace TVX::testing {

// Points of a w x h volume view (FLTK coordinates), far apart, where a click
// meets the rendered scene: a CT is mostly drawn transparent, and a click
// beside what is drawn places nothing there.
inline std::vector<std::array<int, 2>> volume_hits(vtkRenderer* renderer, int w, int h,
                                                   std::size_t count) {
  vtkNew<fvkCellPicker> picker;
  std::vector<std::array<int, 2>> hits;
  for (int y = 8; y < h - 8; y += 8)
    for (int x = 8; x < w - 8; x += 8)
      if (picker->Pick(x, h - 1 - y, 0, renderer))
        hits.push_back({x, y});
  if (hits.size() < count) {
    ADD_FAILURE() << "the scene is hit at only " << hits.size() << " points of the volume view";
    return std::vector<std::array<int, 2>>(count, {w / 2, h / 2});
  }
  const auto nearest_chosen = [](const std::vector<std::array<int, 2>>& chosen,
                                 std::array<int, 2> p) {
    double nearest = 1e9;
    for (const auto& q : chosen)
      nearest = std::min(nearest, std::hypot(p[0] - q[0], p[1] - q[1]));
    return nearest;
  };
  std::vector<std::array<int, 2>> chosen{hits.front()};
  while (chosen.size() < count)
    chosen.push_back(*std::max_element(hits.begin(), hits.end(), [&](auto a, auto b) {
      return nearest_chosen(chosen, a) < nearest_chosen(chosen, b);
    }));
  return chosen;
}

} // namespace TVX::testing
