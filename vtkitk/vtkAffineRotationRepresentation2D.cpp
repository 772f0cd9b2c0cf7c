/*
 * Draws a circle of fixed display size about a centre and turns a drag along it into a rotation
 * about the z axis through that centre. ComputeInteractionState must first find the pointer on the
 * circle; StartWidgetInteraction then notes where the drag begins, each WidgetInteraction measures
 * the angle from there and rebuilds the wedge, and EndWidgetInteraction folds the drag into the
 * accumulated transform. GetTransform gives the earlier drags and the current one together. Circle
 * and wedge are laid out in display coordinates, so the circle is built anew when the
 * representation or its window changes.
 */
#include "vtkAffineRotationRepresentation2D.h"

#include <vtkActor2D.h>
#include <vtkCellArray.h>
#include <vtkInteractorObserver.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkPropCollection.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>
#include <vtkTextMapper.h>
#include <vtkTextProperty.h>
#include <vtkTransform.h>
#include <vtkWindow.h>

#include <cmath>
#include <cstdio>

vtkStandardNewMacro(vtkAffineRotationRepresentation2D);

namespace {

constexpr int circle_resolution = 128;
// The angle between neighbouring points of the circle, 2.8125 degrees; the wedge's arc is divided
// by it too.
constexpr double circle_step = 2.0 * vtkMath::Pi() / circle_resolution;
constexpr double default_opacity = 0.2;
constexpr double default_selected_opacity = 0.8;
constexpr double text_offset = 7.0;

// The drag angle brought into -pi .. pi, so a drag across the left side of
// the circle, where atan2 jumps from pi to -pi, stays continuous.
double wrap_angle(double delta) {
  // Both angles come from atan2, so one full turn is enough to correct their difference: from 170
  // to -170 degrees is -340, which becomes 20. It also means that one drag counts half a turn at
  // most: 190 degrees reads as -170.
  if (std::fabs(delta) > vtkMath::Pi())
    delta += delta > 0 ? -2.0 * vtkMath::Pi() : 2.0 * vtkMath::Pi();
  return delta;
}

} // namespace

vtkAffineRotationRepresentation2D::vtkAffineRotationRepresentation2D() {
  Tolerance = 3;
  InteractionState = Outside;
  // Marks the start angle as not yet taken; no result of atan2 comes near this value.
  StartAngle = VTK_FLOAT_MAX;

  WorkTransform = vtkTransform::New();
  AccumulatedTransform = vtkTransform::New();
  ScratchTransform = vtkTransform::New();

  Property = vtkProperty2D::New();
  Property->SetColor(1, 1, 1);
  Property->SetOpacity(default_opacity);
  SelectedProperty = vtkProperty2D::New();
  SelectedProperty->SetColor(1, 1, 1);
  SelectedProperty->SetLineWidth(2);
  SelectedProperty->SetOpacity(default_selected_opacity);

  TextProperty = vtkTextProperty::New();
  TextProperty->SetFontSize(13);
  TextProperty->SetColor(1, 1, 0);
  TextProperty->SetBold(0);
  TextProperty->SetFontFamilyToArial();
  TextProperty->SetJustificationToLeft();
  TextProperty->SetVerticalJustificationToBottom();

  TextMapper = vtkTextMapper::New();
  TextMapper->SetTextProperty(TextProperty);
  TextMapper->SetInput("foo");
  TextActor = vtkActor2D::New();
  TextActor->SetMapper(TextMapper);
  TextActor->VisibilityOff();

  CirclePoints = vtkPoints::New();
  // The number of points is fixed here, so BuildCircle can overwrite them by index.
  CirclePoints->SetNumberOfPoints(circle_resolution);
  CircleCellArray = vtkCellArray::New();
  CirclePolyData = vtkPolyData::New();
  CirclePolyData->SetPoints(CirclePoints);
  CirclePolyData->SetLines(CircleCellArray);
  CircleMapper = vtkPolyDataMapper2D::New();
  CircleMapper->SetInputData(CirclePolyData);
  CircleActor = vtkActor2D::New();
  CircleActor->SetMapper(CircleMapper);
  CircleActor->SetProperty(Property);

  WedgePoints = vtkPoints::New();
  WedgeCellArray = vtkCellArray::New();
  WedgePolyData = vtkPolyData::New();
  WedgePolyData->SetPoints(WedgePoints);
  WedgePolyData->SetLines(WedgeCellArray);
  WedgeMapper = vtkPolyDataMapper2D::New();
  WedgeMapper->SetInputData(WedgePolyData);
  WedgeActor = vtkActor2D::New();
  WedgeActor->SetMapper(WedgeMapper);
  WedgeActor->SetProperty(SelectedProperty);
  WedgeActor->VisibilityOff();
}

// Gives back the one reference the constructor took on each object; what a mapper or an actor
// still holds lives until that lets go of it too.
vtkAffineRotationRepresentation2D::~vtkAffineRotationRepresentation2D() {
  WorkTransform->Delete();
  AccumulatedTransform->Delete();
  ScratchTransform->Delete();
  Property->Delete();
  SelectedProperty->Delete();
  TextProperty->Delete();
  TextMapper->Delete();
  TextActor->Delete();
  CirclePoints->Delete();
  CircleCellArray->Delete();
  CirclePolyData->Delete();
  CircleMapper->Delete();
  CircleActor->Delete();
  WedgePoints->Delete();
  WedgeCellArray->Delete();
  WedgePolyData->Delete();
  WedgeMapper->Delete();
  WedgeActor->Delete();
}

void vtkAffineRotationRepresentation2D::PlaceWidget(double bounds[6]) {
  Origin[0] = (bounds[0] + bounds[1]) / 2.0;
  Origin[1] = (bounds[2] + bounds[3]) / 2.0;
  Origin[2] = (bounds[4] + bounds[5]) / 2.0;
  // A newly placed widget starts without rotation; the earlier drags turned about the old centre.
  AccumulatedTransform->Identity();
  // The circle follows the new centre at the next build.
  Modified();
}

void vtkAffineRotationRepresentation2D::BuildRepresentation() {
  // A window changed since the last build, by a new size for example, can put the centre elsewhere
  // on the display though nothing changed here.
  const bool windowChanged = Renderer && Renderer->GetVTKWindow() &&
                             Renderer->GetVTKWindow()->GetMTime() > BuildTime;
  if (GetMTime() <= BuildTime && !windowChanged)
    return;
  if (Renderer) {
    vtkInteractorObserver::ComputeWorldToDisplay(Renderer, Origin[0], Origin[1], Origin[2],
                                                 OriginOnDisplay);
  }
  HalfBoxWidth = BoxWidth / 2.0;
  // The radius comes out equal to BoxWidth, in display units: a width of 100 gives a half width of
  // 50 and a radius of 100.
  CircleRadius = 2.0 * HalfBoxWidth;
  BuildCircle();
  BuildTime.Modified();
}

void vtkAffineRotationRepresentation2D::BuildCircle() {
  CircleCellArray->Reset();
  // The cell's size is declared before its points: all 128 and then the first once more, which
  // closes the line.
  CircleCellArray->InsertNextCell(circle_resolution + 1);
  for (vtkIdType i = 0; i < circle_resolution; ++i) {
    const double theta = i * circle_step;
    CirclePoints->SetPoint(i, OriginOnDisplay[0] + CircleRadius * std::cos(theta),
                           OriginOnDisplay[1] + CircleRadius * std::sin(theta), 0.0);
    CircleCellArray->InsertCellPoint(i);
  }
  CircleCellArray->InsertCellPoint(0);
  // Setting points and inserting cell points do not mark these objects as changed; without these
  // calls the mapper could go on drawing the old circle.
  CirclePoints->Modified();
  CircleCellArray->Modified();
  CirclePolyData->Modified();
}

void vtkAffineRotationRepresentation2D::ResetOpacities() {
  Opacity = default_opacity;
  SelectedOpacity = default_selected_opacity;
  Property->SetOpacity(Opacity);
  CircleActor->GetProperty()->SetOpacity(Opacity);
  SelectedProperty->SetOpacity(SelectedOpacity);
  WedgeActor->GetProperty()->SetOpacity(SelectedOpacity);
}

int vtkAffineRotationRepresentation2D::ComputeInteractionState(int X, int Y, int /*modify*/) {
  ResetOpacities();
  // Only a ring about the line counts, not the inside: with radius 100 and tolerance 3, distances
  // from 97 to 103 do. Centre and radius are those of the last build.
  const double distance =
      std::hypot(X - OriginOnDisplay[0], Y - OriginOnDisplay[1]);
  InteractionState = (distance >= CircleRadius - Tolerance &&
                      distance <= CircleRadius + Tolerance)
                         ? Rotate
                         : Outside;
  return InteractionState;
}

void vtkAffineRotationRepresentation2D::StartWidgetInteraction(double eventPosition[2]) {
  StartEventPosition[0] = eventPosition[0];
  StartEventPosition[1] = eventPosition[1];
  StartEventPosition[2] = 0.0;
  if (Renderer) {
    vtkInteractorObserver::ComputeDisplayToWorld(Renderer, StartEventPosition[0],
                                                 StartEventPosition[1], 0.0, StartWorldPoint);
  }
  // Forgets the last drag's angle, so that the first RotateStep takes a new one from the start
  // position stored above.
  StartAngle = VTK_FLOAT_MAX;
  // Run at once, so that a drag on the circle begins with a wedge of angle zero in place of the
  // last drag's.
  WidgetInteraction(eventPosition);
}

void vtkAffineRotationRepresentation2D::WidgetInteraction(double eventPosition[2]) {
  if (InteractionState == Rotate)
    RotateStep(eventPosition);
  LastEventPosition[0] = eventPosition[0];
  LastEventPosition[1] = eventPosition[1];
  Modified();
}

bool vtkAffineRotationRepresentation2D::IsStartAngleTaken() const {
  return StartAngle != VTK_FLOAT_MAX;
}

void vtkAffineRotationRepresentation2D::RotateStep(const double eventPosition[2]) {
  double delta = 0.0;
  // The first step only takes the start angle and leaves the rotation at zero. Later steps measure
  // from that angle and not from the previous event, so rounding does not add up along the drag.
  if (!IsStartAngleTaken()) {
    StartAngle = std::atan2(StartEventPosition[1] - OriginOnDisplay[1],
                            StartEventPosition[0] - OriginOnDisplay[0]);
  } else {
    delta = wrap_angle(std::atan2(eventPosition[1] - OriginOnDisplay[1],
                                  eventPosition[0] - OriginOnDisplay[0]) -
                       StartAngle);
  }
  DragAngle = delta;
  BuildWedge(StartAngle, delta);
  if (DisplayText)
    ShowAngleText(delta, eventPosition);
}

void vtkAffineRotationRepresentation2D::BuildWedge(double startAngle, double delta) {
  WedgePoints->Reset();
  WedgeCellArray->Reset();
  // At least 1, so the division by n below holds for a zero angle. A drag of 10 degrees gives 1 +
  // 3 = 4 pieces: five arc points, the centre and the closing point make the n + 3 = 7 declared
  // for the cell.
  const int n = 1 + static_cast<int>(std::floor(std::fabs(delta) / circle_step));
  WedgeCellArray->InsertNextCell(n + 3);
  for (int i = 0; i <= n; ++i) {
    // The sign of delta carries through, so a negative drag draws its arc the other way round.
    const double theta = startAngle + delta * i / n;
    const vtkIdType id =
        WedgePoints->InsertNextPoint(OriginOnDisplay[0] + CircleRadius * std::cos(theta),
                                     OriginOnDisplay[1] + CircleRadius * std::sin(theta), 0.0);
    WedgeCellArray->InsertCellPoint(id);
  }
  const vtkIdType centre = WedgePoints->InsertNextPoint(OriginOnDisplay);
  WedgeCellArray->InsertCellPoint(centre);
  // Point 0 is the start of the arc, because the reset above lets the ids begin at 0 again;
  // returning to it closes the outline.
  WedgeCellArray->InsertCellPoint(0);
  WedgePoints->Modified();
  WedgeCellArray->Modified();
  WedgePolyData->Modified();
}

void vtkAffineRotationRepresentation2D::ShowAngleText(double delta,
                                                      const double eventPosition[2]) {
  char text[64];
  // The angle is kept in radians and shown in degrees, with its sign: -0.5236 reads as (-30.0).
  std::snprintf(text, sizeof text, "(%1.1f)", vtkMath::DegreesFromRadians(delta));
  TextMapper->SetInput(text);
  TextActor->SetPosition(eventPosition[0] + text_offset, eventPosition[1] + text_offset);
}

void vtkAffineRotationRepresentation2D::EndWidgetInteraction(double /*eventPosition*/[2]) {
  // The rotation of this drag joins the earlier ones, so the next drag starts
  // from the total.
  GetTransform(ScratchTransform);
  // Goes through the scratch transform because GetTransform overwrites its target before it reads
  // AccumulatedTransform, so that one cannot be the target itself. Taking only the matrix keeps
  // the chain of concatenated transforms from growing with each drag.
  AccumulatedTransform->SetMatrix(ScratchTransform->GetMatrix());
  for (int i = 0; i < 3; ++i) {
    // The centre moves only after the transform is taken, since GetTransform uses the old centre
    // together with the translation.
    Origin[i] += DragTranslation[i];
    DragTranslation[i] = 0.0;
  }
  // Back to neutral values, or the next GetTransform would apply this drag a second time on top of
  // the accumulated one.
  DragAngle = 0.0;
  DragShear[0] = DragShear[1] = 0.0;
  DragScale[0] = DragScale[1] = 1.0;
}

void vtkAffineRotationRepresentation2D::GetTransform(vtkTransform* transform) {
  // VTK's transforms premultiply by default, so the last call acts on a point first: the centre
  // goes to zero, the point is scaled and rotated there, then moved by the drag and back to the
  // centre.
  WorkTransform->Identity();
  WorkTransform->Translate(Origin);
  WorkTransform->Translate(DragTranslation);
  WorkTransform->RotateWXYZ(vtkMath::DegreesFromRadians(DragAngle), 0, 0, 1);
  WorkTransform->Scale(DragScale[0], DragScale[1], 1);
  WorkTransform->Translate(-Origin[0], -Origin[1], -Origin[2]);
  transform->DeepCopy(WorkTransform);
  // Concatenated last and so applied first: the current drag acts on what the earlier ones made.
  // Drags of 30 and then 15 degrees about the same centre give 45.
  transform->Concatenate(AccumulatedTransform);
}

void vtkAffineRotationRepresentation2D::Highlight(int highlight) {
  if (highlight) {
    // The wedge shows only for a drag that began on the circle, the text only where it is switched
    // on.
    TextActor->SetVisibility(DisplayText ? 1 : 0);
    WedgeActor->SetVisibility(InteractionState == Rotate ? 1 : 0);
    return;
  }
  TextActor->VisibilityOff();
  WedgeActor->VisibilityOff();
  Property->SetOpacity(default_opacity);
  SelectedProperty->SetOpacity(default_selected_opacity);
}

int vtkAffineRotationRepresentation2D::RenderOverlay(vtkViewport* viewport) {
  // Called at every drawing; it returns early when nothing has changed since the last build.
  BuildRepresentation();
  int count = CircleActor->RenderOverlay(viewport);
  // The actors are drawn directly here, so their visibility has to be checked by hand.
  if (WedgeActor->GetVisibility())
    count += WedgeActor->RenderOverlay(viewport);
  if (TextActor->GetVisibility())
    count += TextActor->RenderOverlay(viewport);
  return count;
}

void vtkAffineRotationRepresentation2D::GetActors2D(vtkPropCollection* actors) {
  actors->AddItem(CircleActor);
  actors->AddItem(WedgeActor);
}

void vtkAffineRotationRepresentation2D::ReleaseGraphicsResources(vtkWindow* window) {
  CircleActor->ReleaseGraphicsResources(window);
  WedgeActor->ReleaseGraphicsResources(window);
  TextActor->ReleaseGraphicsResources(window);
}

void vtkAffineRotationRepresentation2D::ShallowCopy(vtkProp* prop) {
  if (auto* other = vtkAffineRotationRepresentation2D::SafeDownCast(prop)) {
    // The macro takes a reference to the other's object and gives back the one to its own, so the
    // destructor's Delete still balances. Both representations share the properties afterwards.
    vtkSetObjectBodyMacro(Property, vtkProperty2D, other->Property);
    vtkSetObjectBodyMacro(SelectedProperty, vtkProperty2D, other->SelectedProperty);
    vtkSetObjectBodyMacro(TextProperty, vtkTextProperty, other->TextProperty);
    // The actors and the text mapper still point to the former properties until they are given the
    // new ones.
    CircleActor->SetProperty(Property);
    WedgeActor->SetProperty(SelectedProperty);
    TextMapper->SetTextProperty(TextProperty);
  }
  Superclass::ShallowCopy(prop);
}

void vtkAffineRotationRepresentation2D::PrintSelf(ostream& os, vtkIndent indent) {
  Superclass::PrintSelf(os, indent);
  os << indent << "Display Text: " << (DisplayText ? "On\n" : "Off\n");
  os << indent << "Origin: (" << Origin[0] << "," << Origin[1] << "," << Origin[2] << ")\n";
  os << indent << "Box Width: " << BoxWidth << "\n";
  os << indent << "Circle Width: " << CircleWidth << "\n";
  os << indent << "Axes Width: " << AxesWidth << "\n";
  // Accepts a null object and prints it as none.
  const auto print_object = [&](const char* label, vtkObject* object) {
    if (object) {
      os << indent << label << ": \n";
      object->PrintSelf(os, indent.GetNextIndent());
    } else {
      os << indent << label << ": (none)\n";
    }
  };
  print_object("Text Property", TextProperty);
  print_object("Property", Property);
  print_object("Selected Property", SelectedProperty);
}
