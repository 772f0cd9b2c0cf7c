#pragma once

#include <optional>

namespace TVX {

class fvkMarkupHost;

// The sizes a new markup takes, in world units: its handles' radius and its
// label's scale (about the label's height). Relative to the volume, they read
// at a glance on a view that shows the whole volume, whatever its size.
struct fvkMarkupSizes {
  double HandleRadius = 0;
  double LabelScale = 0;
};

// For a volume of this bounds size: a 110th of its diagonal for the handles,
// a 45th for the labels, within the sizes the size dialogs offer.
fvkMarkupSizes markup_sizes_for(const double boundsSize[3]);

// For the host's selected volume; none without one (the kinds keep their
// own sizes then).
std::optional<fvkMarkupSizes> new_markup_sizes(const fvkMarkupHost* host);

} // namespace TVX
