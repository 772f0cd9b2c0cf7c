#pragma once

#include "fvkOwningList.h"

namespace TVX {

class fvkSurface;

// The ordered surfaces of a view. It owns them; names are unique (an empty
// name is allowed).
class fvkSurfaceList : public fvkOwningList<fvkSurface> {
public:
  fvkSurfaceList();
};

extern template class fvkOwningList<fvkSurface>;

} // namespace TVX
