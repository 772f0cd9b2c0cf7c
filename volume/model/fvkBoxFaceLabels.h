#pragma once

#include <vtkSmartPointer.h>

#include <vector>

class vtkBoundingBox;
class vtkFollower;
class vtkVectorText;

namespace TVX {

// Six text labels that face the camera, one beyond each face of a box:
// "Left", "Top", "Front", "Right", "Bottom", "Back" (users may rename them).
// They start invisible and not pickable.
class fvkBoxFaceLabels {
public:
  fvkBoxFaceLabels(double r, double g, double b);
  fvkBoxFaceLabels(const fvkBoxFaceLabels&) = delete;
  fvkBoxFaceLabels& operator=(const fvkBoxFaceLabels&) = delete;

  // Sizes the labels to the box and sets each just beyond its face, in the
  // order of Followers whatever text a label carries.
  void Place(const vtkBoundingBox& box);
  // Labels the faces with the patient's sides, "R", "A", "S", "L", "P", "I"
  // in the order of Texts, as the volume view and each volume show them.
  void NamePatientSides();

  std::vector<vtkSmartPointer<vtkVectorText>> Texts;
  std::vector<vtkSmartPointer<vtkFollower>> Followers;
  // Label size as a fraction of the box diagonal.
  double TextScale = 0.03;
};

} // namespace TVX
