#pragma once

#include <vtkAffineRepresentation.h>

class vtkActor2D;
class vtkCellArray;
class vtkPoints;
class vtkPolyData;
class vtkPolyDataMapper2D;
class vtkProperty2D;
class vtkTextMapper;
class vtkTextProperty;
class vtkTransform;

// The slice views' rotation-only 2-D affine representation: a circle around
// the volume's centre that the user drags to turn the image about the axis
// normal to the view. The drag angle is shown as a wedge and a label next to
// the pointer, and successive drags add up in the accumulated transform.
//
// VTK already exports a vtkAffineRepresentation2D (translate, scale, shear and
// rotate), so this one carries its own name.
class vtkAffineRotationRepresentation2D : public vtkAffineRepresentation {
public:
  static vtkAffineRotationRepresentation2D* New();
  vtkTypeMacro(vtkAffineRotationRepresentation2D, vtkAffineRepresentation);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  // Radius in pixels of the rotation circle.
  vtkSetClampMacro(BoxWidth, int, 10, VTK_INT_MAX);
  vtkGetMacro(BoxWidth, int);
  // Kept and printed; the circle does not depend on them.
  vtkSetClampMacro(CircleWidth, int, 10, VTK_INT_MAX);
  vtkGetMacro(CircleWidth, int);
  vtkSetClampMacro(AxesWidth, int, 10, VTK_INT_MAX);
  vtkGetMacro(AxesWidth, int);

  // Centre of rotation in world coordinates.
  vtkGetVector3Macro(Origin, double);

  vtkGetObjectMacro(Property, vtkProperty2D);
  vtkGetObjectMacro(SelectedProperty, vtkProperty2D);
  vtkGetObjectMacro(TextProperty, vtkTextProperty);

  // Whether the drag angle is shown next to the pointer.
  vtkSetMacro(DisplayText, vtkTypeBool);
  vtkGetMacro(DisplayText, vtkTypeBool);
  vtkBooleanMacro(DisplayText, vtkTypeBool);

  void GetActors2D(vtkPropCollection* actors) override;
  void ShallowCopy(vtkProp* prop) override;
  int RenderOverlay(vtkViewport* viewport) override;
  void ReleaseGraphicsResources(vtkWindow* window) override;

  void BuildRepresentation() override;
  void PlaceWidget(double bounds[6]) override;
  void StartWidgetInteraction(double eventPosition[2]) override;
  void WidgetInteraction(double eventPosition[2]) override;
  void EndWidgetInteraction(double eventPosition[2]) override;
  int ComputeInteractionState(int X, int Y, int modify = 0) override;
  void Highlight(int highlight) override;
  void GetTransform(vtkTransform* transform) override;

  // Read-back for the views and tests: the current drag and its display
  // geometry.
  double GetDragAngle() const { return DragAngle; }
  double GetCircleRadius() const { return CircleRadius; }
  const double* GetOriginOnDisplay() const { return OriginOnDisplay; }
  vtkPolyData* GetWedgePolyData() const { return WedgePolyData; }
  vtkPolyData* GetCirclePolyData() const { return CirclePolyData; }
  vtkTextMapper* GetTextMapper() const { return TextMapper; }
  vtkActor2D* GetTextActor() const { return TextActor; }
  vtkActor2D* GetWedgeActor() const { return WedgeActor; }

protected:
  vtkAffineRotationRepresentation2D();
  ~vtkAffineRotationRepresentation2D() override;

  int BoxWidth = 100;
  int CircleWidth = 90;
  int AxesWidth = 60;
  vtkTypeBool DisplayText = 1;

  double HalfBoxWidth = 0;
  double CircleRadius = 0;

  vtkTransform* WorkTransform;
  vtkTransform* AccumulatedTransform;
  vtkTransform* ScratchTransform;

  double Origin[3] = {0, 0, 0};
  double OriginOnDisplay[3] = {0, 0, 0};
  double DragTranslation[3] = {0, 0, 0};
  double StartWorldPoint[4] = {0, 0, 0, 1};
  double StartAngle;
  double DragAngle = 0;
  double DragScale[2] = {1, 1};
  double DragShear[2] = {0, 0};

  vtkProperty2D* Property;
  vtkProperty2D* SelectedProperty;
  vtkTextProperty* TextProperty;
  double Opacity = 0;
  double SelectedOpacity = 0;
  double LastEventPosition[2] = {0, 0};

  vtkTextMapper* TextMapper;
  vtkActor2D* TextActor;

  vtkPoints* CirclePoints;
  vtkCellArray* CircleCellArray;
  vtkPolyData* CirclePolyData;
  vtkPolyDataMapper2D* CircleMapper;
  vtkActor2D* CircleActor;

  vtkPoints* WedgePoints;
  vtkCellArray* WedgeCellArray;
  vtkPolyData* WedgePolyData;
  vtkPolyDataMapper2D* WedgeMapper;
  vtkActor2D* WedgeActor;

private:
  void RotateStep(const double eventPosition[2]);
  void BuildCircle();
  void BuildWedge(double startAngle, double delta);
  void ShowAngleText(double delta, const double eventPosition[2]);
  void ResetOpacities();
  bool IsStartAngleTaken() const;

  vtkAffineRotationRepresentation2D(const vtkAffineRotationRepresentation2D&) = delete;
  void operator=(const vtkAffineRotationRepresentation2D&) = delete;
};
