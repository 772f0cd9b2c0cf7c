/*
 * Owns its surfaces as raw pointers: names are looked up by a linear search, and the destructor
 * goes through ReleaseAll, which releases each surface before deleting it.
 */
#include "fvkSurfaceList.h"

#include "fvkSurface.h"

namespace TVX {

fvkSurfaceList::~fvkSurfaceList() {
  ReleaseAll();
}

fvkSurface* fvkSurfaceList::Add(const std::string& name, const std::string& path) {
  auto* surface = new fvkSurface(name, path);
  if (FindByName(name)) {
    delete surface;
    return nullptr;
  }
  push_back(surface);
  return surface;
}

fvkSurface* fvkSurfaceList::FindByName(const std::string& name) const {
  for (fvkSurface* surface : *this)
    if (surface->Name == name)
      return surface;
  return nullptr;
}

void fvkSurfaceList::SetAllSelected(bool flag) {
  for (fvkSurface* surface : *this)
    surface->Selected = flag;
}

void fvkSurfaceList::ReleaseAll() {
  for (fvkSurface* surface : *this) {
    surface->Release();
    delete surface;
  }
  // Drops the dangling pointers, so a later call, such as the destructor's, finds nothing to
  // delete twice.
  clear();
}

} // namespace TVX
