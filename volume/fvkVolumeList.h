#pragma once

#include <cstddef>
#include <string>
#include <vector>

class vtkRenderer;

namespace TVX {

class fvkVolume;

// The ordered, owning list of the volume view's volumes; the last one is the
// one added most recently. Names are unique and never empty.
class fvkVolumeList {
public:
  using iterator = std::vector<fvkVolume*>::iterator;
  using const_iterator = std::vector<fvkVolume*>::const_iterator;

  fvkVolumeList() = default;
  ~fvkVolumeList();
  fvkVolumeList(const fvkVolumeList&) = delete;
  fvkVolumeList& operator=(const fvkVolumeList&) = delete;

  // A new volume appended to the list, or null (nothing made) for an empty
  // name or one already listed.
  fvkVolume* Add(const std::string& name, const std::string& path);
  fvkVolume* FindByName(const std::string& name) const;
  fvkVolume* GetFirstSelected() const;
  void SetAllSelected(bool selected);
  // Off: every volume's preview leaves the renderer and is emptied. On: the
  // same, then the preview of every selected volume is built at the iso
  // value and added to the renderer.
  void ShowIsoSurfacePreview(bool on, double iso_value, vtkRenderer* renderer);
  // Takes one volume out of the list and destroys it; false when it is not
  // listed.
  bool Remove(fvkVolume* volume);
  void ReleaseAll();

  iterator begin() { return Volumes.begin(); }
  iterator end() { return Volumes.end(); }
  const_iterator begin() const { return Volumes.begin(); }
  const_iterator end() const { return Volumes.end(); }
  std::size_t size() const { return Volumes.size(); }
  bool empty() const { return Volumes.empty(); }
  fvkVolume* operator[](std::size_t i) const { return Volumes[i]; }
  fvkVolume* back() const { return Volumes.empty() ? nullptr : Volumes.back(); }

private:
  std::vector<fvkVolume*> Volumes;
};

} // namespace TVX
