#pragma once

#include <vtkSmartPointer.h>

#include <string>

class vtkFollower;
class vtkPolyDataMapper;
class vtkRenderer;
class vtkVectorText;

namespace TVX {

// The text beside a slice marker: vector text on a follower that faces the
// camera, scaled from the size of the scene.
struct fvkMarkerLabel {
  fvkMarkerLabel();
  fvkMarkerLabel(const fvkMarkerLabel&) = delete;
  fvkMarkerLabel& operator=(const fvkMarkerLabel&) = delete;

  // Shows the text beside (x, y, z), sized from the renderer's visible
  // props (a 200-unit cube when it shows none). Nothing without a renderer.
  void Place(const std::string& text, double x, double y, double z, vtkRenderer* renderer);

  vtkSmartPointer<vtkFollower> Follower;
  vtkSmartPointer<vtkVectorText> Text;
  vtkSmartPointer<vtkPolyDataMapper> Mapper;
  // Label size as a fraction of the scene diagonal.
  double Scale = 0.01;
  // Gap in x between the point and the label.
  double Offset = 0;
};

} // namespace TVX
