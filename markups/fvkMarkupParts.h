#pragma once

#include <vector>

class vtkProperty;

namespace TVX {

class fvkAngleWidget3D;
class fvkDistanceWidget3D;
class fvkFiducialWidget;
class fvkLineWidget;

// The parts of a markup in one view that take one colour and one opacity
// together: its points, its line and its label. The colour commands colour
// them, the opacity commands fade them, and the markups file keeps each
// group's colour and opacity; the first part of a group stands for it.
// A fiducial still waiting for its click has no parts yet, and a fiducial
// has no line.

// The fiducial's seed; the ruler's and the angle's handles (their shared
// prototype); the line's two end points. (The line's middle handle, hidden,
// shares end point 1's property in VTK: it is no part of its own.)
std::vector<vtkProperty*> point_parts(fvkFiducialWidget* widget);
std::vector<vtkProperty*> point_parts(fvkDistanceWidget3D* widget);
std::vector<vtkProperty*> point_parts(fvkAngleWidget3D* widget);
std::vector<vtkProperty*> point_parts(fvkLineWidget* widget);

// The ruler's line and its tick marks; the angle's two rays and its arc;
// the line itself. None for a fiducial.
std::vector<vtkProperty*> line_parts(fvkFiducialWidget* widget);
std::vector<vtkProperty*> line_parts(fvkDistanceWidget3D* widget);
std::vector<vtkProperty*> line_parts(fvkAngleWidget3D* widget);
std::vector<vtkProperty*> line_parts(fvkLineWidget* widget);

std::vector<vtkProperty*> label_parts(fvkFiducialWidget* widget);
std::vector<vtkProperty*> label_parts(fvkDistanceWidget3D* widget);
std::vector<vtkProperty*> label_parts(fvkAngleWidget3D* widget);
std::vector<vtkProperty*> label_parts(fvkLineWidget* widget);

// Colours and opacities, as the markups file keeps them: read from a
// group's first part (none: black, transparent), set on every part.
void read_parts_look(const std::vector<vtkProperty*>& parts, double color[3], double& opacity);
void set_parts_look(const std::vector<vtkProperty*>& parts, const double color[3], double opacity);

} // namespace TVX
