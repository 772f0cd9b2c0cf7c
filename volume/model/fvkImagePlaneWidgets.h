#pragma once

#include <vtkSmartPointer.h>

class vtkCellPicker;
class vtkImagePlaneWidget;
class vtkProperty;

namespace TVX {

// A volume's three image-plane widgets (x sagittal, y coronal, z axial)
// sharing one picker and one texture-plane property.
struct fvkImagePlaneWidgets {
  fvkImagePlaneWidgets();
  ~fvkImagePlaneWidgets();
  fvkImagePlaneWidgets(const fvkImagePlaneWidgets&) = delete;
  fvkImagePlaneWidgets& operator=(const fvkImagePlaneWidgets&) = delete;

  void SetSliceIndices(int x, int y, int z);

  vtkSmartPointer<vtkImagePlaneWidget> Widgets[3];
  vtkSmartPointer<vtkProperty> TextureProperty;
  vtkSmartPointer<vtkCellPicker> Picker;
};

} // namespace TVX
