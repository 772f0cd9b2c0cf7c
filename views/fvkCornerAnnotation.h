#pragma once

#include <vtkCornerAnnotation.h>

namespace TVX {

// VTK's corner annotation whose texts are measured by fvkCornerTextMapper:
// the same font size, places and pictures, without drawing every text at
// every size tried while the size is searched.
class fvkCornerAnnotation : public vtkCornerAnnotation {
public:
  static fvkCornerAnnotation* New();
  vtkTypeMacro(fvkCornerAnnotation, vtkCornerAnnotation);

protected:
  fvkCornerAnnotation();
  ~fvkCornerAnnotation() override = default;

private:
  fvkCornerAnnotation(const fvkCornerAnnotation&) = delete;
  void operator=(const fvkCornerAnnotation&) = delete;
};

} // namespace TVX
