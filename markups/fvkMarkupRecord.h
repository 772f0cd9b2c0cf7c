#pragma once

#include <string>

namespace TVX {

// One markup as the markups file keeps it: what its first widget shows.
// A kind uses only its own fields (a fiducial's seed is Point1; only an
// angle has a Centre, only a fiducial a PointSize).
struct fvkMarkupRecord {
  std::string Label;
  int Id = 0;
  double Point1[3] = {0, 0, 0};
  double Point2[3] = {0, 0, 0};
  double Centre[3] = {0, 0, 0};
  double PointColor[3] = {0, 0, 0};
  double PointAlpha = 0;
  double LineColor[3] = {0, 0, 0};
  double LineAlpha = 0;
  double TextColor[3] = {0, 0, 0};
  double TextAlpha = 0;
  double PointSize = 0;
  double TextScale[3] = {0, 0, 0};
};

} // namespace TVX
