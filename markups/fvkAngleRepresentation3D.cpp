/*
 * Measures the angle at a centre handle between two rays and lays out the rays, the arc and the
 * label to match. BuildRepresentation does nothing until NeedsBuild finds an input newer than
 * BuildTime; it then reads the three handles' world positions, derives unit rays and lengths, and
 * passes them to PlaceArcAndLabel. Angle has to be set before that call, because the label text is
 * made from it.
 */
#include "fvkAngleRepresentation3D.h"

#include <vtkActor.h>
#include <vtkArcSource.h>
#include <vtkFollower.h>
#include <vtkHandleRepresentation.h>
#include <vtkLineSource.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkVectorText.h>
#include <vtkWindow.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace TVX {

vtkStandardNewMacro(fvkAngleRepresentation3D);

bool fvkAngleRepresentation3D::NeedsBuild() {
  if (GetMTime() > BuildTime || Point1Representation->GetMTime() > BuildTime ||
      CenterRepresentation->GetMTime() > BuildTime ||
      Point2Representation->GetMTime() > BuildTime)
    return true;
  // The label follows the camera, which a resized window moves.
  return Renderer && Renderer->GetVTKWindow() &&
         Renderer->GetVTKWindow()->GetMTime() > BuildTime;
}

void fvkAngleRepresentation3D::BuildRepresentation() {
  if (!Point1Representation || !CenterRepresentation || !Point2Representation || !NeedsBuild())
    return;
  // Calls the grandparent's build on purpose: the direct parent's would do its own measuring,
  // which the code below replaces.
  vtkAngleRepresentation::BuildRepresentation();

  double point1[3], centre[3], point2[3];
  Point1Representation->GetWorldPosition(point1);
  CenterRepresentation->GetWorldPosition(centre);
  Point2Representation->GetWorldPosition(point2);
  Line1Source->SetPoint1(point1);
  Line1Source->SetPoint2(centre);
  Line2Source->SetPoint1(centre);
  Line2Source->SetPoint2(point2);

  double ray1[3], ray2[3];
  vtkMath::Subtract(point1, centre, ray1);
  vtkMath::Subtract(point2, centre, ray2);
  const double length1 = vtkMath::Normalize(ray1);
  const double length2 = vtkMath::Normalize(ray2);
  // A point on the centre gives no direction, so Angle keeps its last value. BuildTime is not
  // advanced either, so the next call tries again.
  if (length1 == 0 || length2 == 0)
    return;
  // Rounding can take the dot product of two unit vectors just past 1, where acos gives NaN, hence
  // the clamp. Rays (1,0,0) and (0,1,0) give 0, so pi/2, shown as 90 degrees.
  Angle = std::acos(std::clamp(vtkMath::Dot(ray1, ray2), -1.0, 1.0));

  // The label sits on the arc, which is drawn only with both rays.
  if (Ray1Visibility && Ray2Visibility)
    PlaceArcAndLabel(centre, ray1, ray2, std::min(length1, length2));
  BuildTime.Modified();
}

void fvkAngleRepresentation3D::PlaceArcAndLabel(const double centre[3], const double ray1[3],
                                                const double ray2[3], double shorterRay) {
  // Half the shorter ray keeps both arc ends on their rays: lengths 40 and 60 give a radius of 20,
  // and a default text scale of 4 below.
  const double radius = 0.5 * shorterRay;
  double end1[3], end2[3];
  for (int i = 0; i < 3; ++i) {
    end1[i] = centre[i] + radius * ray1[i];
    end2[i] = centre[i] + radius * ray2[i];
  }
  ArcSource->SetPoint1(end1);
  ArcSource->SetPoint2(end2);
  ArcSource->SetCenter(centre[0], centre[1], centre[2]);
  ArcSource->Update();
  vtkPoints* arc = ArcSource->GetOutput()->GetPoints();
  if (arc && arc->GetNumberOfPoints() > 0)
    arc->GetPoint(arc->GetNumberOfPoints() / 2, TextPosition);
  else
    std::copy_n(end1, 3, TextPosition);

  char text[512] = "";
  // An empty format leaves the text empty, which is how a label is hidden.
  if (LabelFormat && *LabelFormat)
    std::snprintf(text, sizeof text, LabelFormat, vtkMath::DegreesFromRadians(Angle));
  TextInput->SetText(text);
  if (Renderer)
    TextActor->SetCamera(Renderer->GetActiveCamera());
  TextActor->SetPosition(TextPosition);
  if (!ScaleInitialized)
    TextActor->SetScale(shorterRay / 10.0);
}

} // namespace TVX
