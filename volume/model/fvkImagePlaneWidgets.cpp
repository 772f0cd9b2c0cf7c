/*
 * Sets up three image-plane widgets that behave alike and share a picker and a texture property.
 * The constructor only configures them; images, interactor and plane orientations have to come
 * from the caller before slices can be shown. The destructor switches off widgets that are still
 * attached to an interactor.
 */
#include "fvkImagePlaneWidgets.h"

#include <vtkCellPicker.h>
#include <vtkImagePlaneWidget.h>
#include <vtkProperty.h>

namespace TVX {

namespace {
// Entry k is the key that toggles widget k.
constexpr char activation_keys[3] = {'x', 'y', 'z'};
constexpr double plane_colours[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
} // namespace

fvkImagePlaneWidgets::fvkImagePlaneWidgets() {
  TextureProperty = vtkSmartPointer<vtkProperty>::New();
  Picker = vtkSmartPointer<vtkCellPicker>::New();
  Picker->SetTolerance(0.005);
  for (int k = 0; k < 3; ++k) {
    auto widget = vtkSmartPointer<vtkImagePlaneWidget>::New();
    widget->SetKeyPressActivationValue(activation_keys[k]);
    widget->GetPlaneProperty()->SetColor(plane_colours[k][0], plane_colours[k][1],
                                         plane_colours[k][2]);
    // The same colour as the unselected plane, so the outline does not change colour when it is
    // grabbed.
    widget->GetSelectedPlaneProperty()->SetColor(plane_colours[k][0], plane_colours[k][1],
                                                 plane_colours[k][2]);
    // All three buttons move the cursor, which replaces VTK's default slice motion on the middle
    // button and window-level on the right.
    widget->SetLeftButtonAction(vtkImagePlaneWidget::VTK_CURSOR_ACTION);
    widget->SetMiddleButtonAction(vtkImagePlaneWidget::VTK_CURSOR_ACTION);
    widget->SetRightButtonAction(vtkImagePlaneWidget::VTK_CURSOR_ACTION);
    widget->SetPicker(Picker);
    // One property serves all three planes, so a change to TextureProperty shows on each of them.
    widget->SetTexturePlaneProperty(TextureProperty);
    Widgets[k] = widget;
  }
}

// Off works through the interactor, so an interactor that is still set must be alive at this
// point.
fvkImagePlaneWidgets::~fvkImagePlaneWidgets() {
  for (vtkImagePlaneWidget* widget : Widgets)
    if (widget->GetInteractor()) // VTK refuses to switch off a widget that has none
      widget->Off();
}

// Each index counts along the widget's current plane orientation, which the constructor does not
// set. The widgets must already be oriented to x, y and z for the arguments to match their axes.
void fvkImagePlaneWidgets::SetSliceIndices(int x, int y, int z) {
  Widgets[0]->SetSliceIndex(x);
  Widgets[1]->SetSliceIndex(y);
  Widgets[2]->SetSliceIndex(z);
}

} // namespace TVX
