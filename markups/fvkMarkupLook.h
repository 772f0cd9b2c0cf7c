#pragma once

class vtkAbstractWidget;
class vtkOrientedPolygonalHandleRepresentation3D;
class vtkProperty;
class vtkRenderWindowInteractor;
class vtkSphereSource;

namespace TVX {

// The handle prototype of the angle and the ruler: a sphere of radius 1.5
// without a label, in the markups' handle colours.
void style_measure_handle(vtkOrientedPolygonalHandleRepresentation3D& handle,
                          vtkSphereSource& sphere);

// The look of a fiducial's seed: handle colours and label colour.
void style_fiducial_seed(vtkOrientedPolygonalHandleRepresentation3D& seed);

// Gives the handle a sphere of the radius as its shape.
void set_sphere_handle(vtkOrientedPolygonalHandleRepresentation3D& handle, vtkSphereSource& sphere,
                       double radius);

// The priority of a new markup widget: 0.01 above the view's interactor
// style, or 0.01 without one.
float widget_priority_above_style(vtkRenderWindowInteractor* interactor);

// Draws the widget's view unless its drawing is held. A held view draws
// nothing, and asking it would still send its render event past every
// observer of the view, several for each markup already there: a file's
// markups made one by one would pay that for each.
void render_unless_held(vtkAbstractWidget& widget);

// A part's colour and opacity, as the markups file keeps them.
void read_color_and_opacity(vtkProperty& property, double color[3], double& opacity);
void set_color_and_opacity(vtkProperty& property, const double color[3], double opacity);

} // namespace TVX
