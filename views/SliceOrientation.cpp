/*
 * Converts between orientation indices and window names through one shared table, so the two
 * lookups stay each other's inverse.
 */
#include "SliceOrientation.h"

#include <cstring>

namespace TVX {

namespace {

const char* const view_names[3] = {"Sagittal", "Coronal", "Axial"};

} // namespace

const char* slice_view_name(int orientation) {
  return orientation >= 0 && orientation < 3 ? view_names[orientation] : nullptr;
}

// A null name skips the search and gives -1.
int slice_view_orientation(const char* viewName) {
  if (viewName)
    for (int i = 0; i < 3; ++i)
      if (std::strcmp(viewName, view_names[i]) == 0)
        return i;
  return -1;
}

} // namespace TVX
