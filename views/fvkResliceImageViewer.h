#pragma once

#include <vtkResliceImageViewer.h>

class vtkInteractorStyleImage;

namespace TVX {

class fvkResliceCursorLineRepresentation;

// The reslice image viewer of a slice view, with the program's cursor
// representation (coloured centre lines, lines that translate instead of
// rotating, an invisible window/level text) and no slice scrolling on the
// wheel: the slice views step slices through their own observer.
class fvkResliceImageViewer : public vtkResliceImageViewer {
public:
  static fvkResliceImageViewer* New();
  vtkTypeMacro(fvkResliceImageViewer, vtkResliceImageViewer);

  // Replaces the image style: the old one is disabled and released, the new
  // one is held and drives this viewer's window and level.
  void SetInteractorStyle(vtkInteractorStyleImage* style);

  fvkResliceCursorLineRepresentation* GetCursorRepresentation();

  // Mirrors the view left-right (horizontally) or top-bottom (vertically),
  // in axis-aligned and oblique reslicing alike; a second flip undoes the
  // first. The mirrors stay through later camera placements.
  void FlipHorizontally();
  void FlipVertically();

protected:
  fvkResliceImageViewer();
  ~fvkResliceImageViewer() override;

  void InstallPipeline() override;
  // Places the camera of an axis-aligned view for the radiological
  // convention, mirrored as the view was flipped (the oblique views' cameras
  // are placed by the cursor representation the same way).
  void UpdateOrientation() override;

private:
  void Flip(bool upside_down);

  fvkResliceImageViewer(const fvkResliceImageViewer&) = delete;
  void operator=(const fvkResliceImageViewer&) = delete;
};

} // namespace TVX
