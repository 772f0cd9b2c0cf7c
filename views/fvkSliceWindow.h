#pragma once

#include "fvkImageWindow.h"

#include <vtkSmartPointer.h>

#include <memory>
#include <string>
#include <vector>

class vtkCornerAnnotation;
class vtkRenderer;
class vtkTextActor;

namespace TVX {

class MotionFrameSamples;
class fvkAffineWidget;
class fvkSeedWidget;
class fvkSeedWidget3D;
class fvkUnitsScalarBarActor;
struct fvkSliceMarker;

// One of the three slice views (Sagittal, Coronal, Axial): an image window
// with the slice-rotation widget, the grey-scale bar and corner text that
// the view builder adds, two seed widgets that stay disabled, the slice
// markers, and a note for a plane that holds no image. It draws with many
// samples a pixel only in still frames that show something with slanted
// edges: under software OpenGL they double the cost of every frame.
class fvkSliceWindow : public fvkImageWindow {
public:
  // x and y are ignored: layouts place the widget.
  fvkSliceWindow(int x, int y, int w, int h, const char* viewName);
  ~fvkSliceWindow() override;

  // Back to the state of an empty view: no grey-bar colours, the corner
  // shows the view name only, rotation and seeds off, no markers. With a
  // renderer, the markers' actors and labels are taken out of it first.
  void Reset(vtkRenderer* renderer);
  void ClearMarkers();
  // Says in the middle of the view that its plane holds no image, as when
  // the volume is a single image in another plane; an empty text hides it.
  void SetEmptyPlaneNote(const std::string& text);
  bool ShowsEmptyPlaneNote() const;

  vtkSmartPointer<fvkAffineWidget> AffineWidget;
  vtkSmartPointer<fvkUnitsScalarBarActor> GreyBar;
  vtkSmartPointer<vtkCornerAnnotation> CornerAnnotation;
  vtkSmartPointer<fvkSeedWidget> SeedWidget;
  vtkSmartPointer<fvkSeedWidget3D> SeedWidget3D;
  std::vector<fvkSliceMarker*> Markers;
  vtkSmartPointer<vtkTextActor> EmptyPlaneNote;

private:
  void CreateAffineWidget();
  void CreateEmptyPlaneNote();
  void ChooseSamplesBeforeEachFrame();

  std::unique_ptr<MotionFrameSamples> Samples;
};

} // namespace TVX
