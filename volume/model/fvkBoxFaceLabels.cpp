/*
 * Makes six text labels and sets them around a box, scaled to its size. Each label is a text
 * source feeding a follower, and the two vectors are filled together, so index i means the same
 * label in both. Place relies on that order: +x, +y, +z, then -x, -y, -z.
 */
#include "fvkBoxFaceLabels.h"

#include <vtkBoundingBox.h>
#include <vtkFollower.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkVectorText.h>

namespace TVX {

fvkBoxFaceLabels::fvkBoxFaceLabels(double r, double g, double b) {
  for (const char* text : {"Left", "Top", "Front", "Right", "Bottom", "Back"}) {
    auto label = vtkSmartPointer<vtkVectorText>::New();
    label->SetText(text);
    vtkNew<vtkPolyDataMapper> mapper;
    mapper->SetInputConnection(label->GetOutputPort());
    auto follower = vtkSmartPointer<vtkFollower>::New();
    follower->SetMapper(mapper);
    vtkProperty* property = follower->GetProperty();
    property->SetColor(r, g, b);
    // Ambient light alone gives the text one flat colour, however the label is turned or lit.
    property->SetDiffuse(0);
    property->SetAmbient(1);
    property->SetSpecular(0);
    follower->VisibilityOff();
    follower->PickableOff();
    Texts.push_back(label);
    Followers.push_back(follower);
  }
}

void fvkBoxFaceLabels::NamePatientSides() {
  // In the order Place uses, "A" lands beyond the maximum y face and "P" beyond the minimum y
  // face. Only the text changes; positions stay as they were.
  static const char* const sides[6] = {"R", "A", "S", "L", "P", "I"};
  for (size_t i = 0; i < Texts.size() && i < 6; ++i)
    Texts[i]->SetText(sides[i]);
}

void fvkBoxFaceLabels::Place(const vtkBoundingBox& box) {
  // For a cube from -100 to 100 the diagonal is about 346.4, so size is about 10.4, offset about
  // 15.6, and the first label sits at x = 115.6.
  const double size = box.GetDiagonalLength() * TextScale;
  double min[3], max[3], centre[3];
  box.GetMinPoint(min[0], min[1], min[2]);
  box.GetMaxPoint(max[0], max[1], max[2]);
  box.GetCenter(centre);
  const double offset = 1.5 * size;
  double positions[6][3] = {
      {max[0] + offset, centre[1], centre[2]}, // Left: beyond the maximum x face
      {centre[0], max[1] + offset, centre[2]}, // Top
      {centre[0], centre[1], max[2] + offset}, // Front
      {min[0] - offset, centre[1], centre[2]}, // Right: beyond the minimum x face
      {centre[0], min[1] - offset, centre[2]}, // Bottom
      {centre[0], centre[1], min[2] - offset}, // Back
  };
  for (size_t i = 0; i < Followers.size() && i < 6; ++i) {
    Followers[i]->SetScale(size, size, size);
    // Scaling and turning happen about this point in the text's own coordinates, not about the
    // start of its first letter.
    Followers[i]->SetOrigin(0.5, 0.5, 0.5);
    Followers[i]->SetPosition(positions[i]);
  }
}

} // namespace TVX
