/*
 * Instantiates the list for surfaces here, where their destructor is visible.
 */
#include "fvkSurfaceList.h"

#include "fvkOwningList.hxx"
#include "fvkSurface.h"

namespace TVX {

template class fvkOwningList<fvkSurface>;

fvkSurfaceList::fvkSurfaceList() : fvkOwningList(EmptyName::Allowed) {}

} // namespace TVX
