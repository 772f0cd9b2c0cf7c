#pragma once

#include <string>
#include <vector>

namespace TVX {

class fvkSurface;

// The ordered surfaces of a view. It owns them; names are unique (an empty
// name is allowed).
class fvkSurfaceList : public std::vector<fvkSurface*> {
public:
  fvkSurfaceList() = default;
  ~fvkSurfaceList();
  fvkSurfaceList(const fvkSurfaceList&) = delete;
  fvkSurfaceList& operator=(const fvkSurfaceList&) = delete;

  // A new surface appended to the list, or null when the name is taken.
  fvkSurface* Add(const std::string& name, const std::string& path);
  fvkSurface* FindByName(const std::string& name) const;
  void SetAllSelected(bool flag);
  // Releases and destroys every surface; the list becomes empty.
  void ReleaseAll();
};

} // namespace TVX
