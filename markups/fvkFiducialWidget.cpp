/*
 * Implements a marker with a single seed on top of VTK's seed widget, which by itself would take
 * one seed after another. Build prepares a prototype handle with label, sphere and colours, and
 * CreateSeed makes the real seed from it, either for a given world point or for a click.
 * AddPointAction replaces VTK's handling of the left button and decides by the widget's state
 * whether a press drags the seed, places it or is left to the view.
 */
#include "fvkFiducialWidget.h"

#include "fvkMarkupLook.h"
#include "fvkMarkupPlacement.h"

#include <vtkCallbackCommand.h>
#include <vtkFollower.h>
#include <vtkHandleWidget.h>
#include <vtkInteractorObserver.h>
#include <vtkOrientedPolygonalHandleRepresentation3D.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkSeedRepresentation.h>
#include <vtkSphereSource.h>
#include <vtkWidgetCallbackMapper.h>
#include <vtkWidgetEvent.h>

namespace TVX {

fvkFiducialWidget::fvkFiducialWidget(int id, const std::string& name,
                                     vtkRenderWindowInteractor* interactor) {
  // The label must be set before Build, which copies it into the prototype.
  Label = name + " F";
  Build(id, interactor, widget_priority_above_style(interactor));
}

fvkFiducialWidget::fvkFiducialWidget(int id, const std::string& label, const double point[3],
                                     vtkRenderWindowInteractor* interactor, float priority) {
  Label = label;
  Build(id, interactor, priority);
  // Enabling puts a seed widget back in its start state, so the seed is placed after it; the other
  // way round the fiducial would wait for another click.
  SetEnabled(1);
  PlaceSeed(point);
  render_unless_held(*this);
}

void fvkFiducialWidget::Build(int id, vtkRenderWindowInteractor* interactor, float priority) {
  InitializeObjectBase();
  Id = id;
  vtkNew<vtkOrientedPolygonalHandleRepresentation3D> prototype;
  prototype->SetUniformScale(1);
  prototype->SetLabelVisibility(1);
  style_fiducial_seed(*prototype);
  prototype->SetLabelText(Label.c_str());
  set_sphere_handle(*prototype, *Sphere, 1.2);
  vtkNew<vtkSeedRepresentation> seeds;
  // Seeds created later take their sphere, label and looks from this prototype, so it is complete
  // before it is handed over.
  seeds->SetHandleRepresentation(prototype);

  // Set before the interactor, so that the widget's observers go in at this priority from the
  // start.
  SetPriority(priority);
  SetInteractor(interactor);
  vtkInteractorObserver* style = interactor ? interactor->GetInteractorStyle() : nullptr;
  // The style's current renderer, when it has one, is given to both widget and representation, so
  // they agree on the view they belong to. Without an interactor or such a renderer this step is
  // skipped.
  if (style && style->GetCurrentRenderer()) {
    SetCurrentRenderer(style->GetCurrentRenderer());
    seeds->SetRenderer(style->GetCurrentRenderer());
  }
  SetRepresentation(seeds);

  // Without this the base class's own action would run on each press and go on adding seeds.
  CallbackMapper->SetCallbackMethod(vtkCommand::LeftButtonPressEvent, vtkWidgetEvent::AddPoint,
                                    this, fvkFiducialWidget::AddPointAction);
}

fvkFiducialWidget::~fvkFiducialWidget() {
  // Takes the widget's observers off the interactor while its members still exist.
  if (GetEnabled())
    SetEnabled(0);
}

vtkOrientedPolygonalHandleRepresentation3D* fvkFiducialWidget::GetHandleRepresentation() {
  vtkSeedRepresentation* seeds = GetSeedRepresentation();
  // Seed 0 is the only one ever used. The count is checked first, as there is no handle 0 to ask
  // for before the seed is placed.
  if (!seeds || seeds->GetNumberOfSeeds() == 0)
    return nullptr;
  return vtkOrientedPolygonalHandleRepresentation3D::SafeDownCast(
      seeds->GetHandleRepresentation(0));
}

int fvkFiducialWidget::CreateSeed(double display[3]) {
  vtkSeedRepresentation* seeds = GetSeedRepresentation();
  const int index = seeds->CreateHandle(display);
  // VTK's new seed listens to the view at the default widget priority, its
  // observers put in after those of every markup above it: it takes the
  // fiducial's priority before it listens, as the other kinds' handles do.
  vtkRenderWindowInteractor* interactor = Interactor;
  // CreateNewHandle hands the widget's interactor on to the new handle. With null for this one
  // call the handle attaches to nothing, its priority can be set, and only then does it get the
  // real interactor.
  Interactor = nullptr;
  vtkHandleWidget* handle = CreateNewHandle();
  Interactor = interactor;
  handle->SetPriority(GetPriority());
  handle->SetInteractor(interactor);
  if (auto* seed = vtkOrientedPolygonalHandleRepresentation3D::SafeDownCast(
          seeds->GetHandleRepresentation(static_cast<unsigned>(index)))) {
    style_fiducial_seed(*seed);
    // A size set while the fiducial was still waiting is applied to the seed now; at 0 no size was
    // ever set.
    if (LabelScale > 0)
      seed->SetLabelTextScale(LabelScale, LabelScale, LabelScale);
  }
  // Enabled last, when the handle has its priority, its interactor and its looks.
  handle->SetEnabled(1);
  return index;
}

void fvkFiducialWidget::SetSizes(const fvkMarkupSizes& sizes) {
  const double handleRadius = sizes.HandleRadius;
  const double labelScale = sizes.LabelScale;
  // Remembered for a seed that does not exist yet. Prototype and existing seed are both updated
  // below, so the order of sizing and placing makes no difference.
  LabelScale = labelScale;
  if (auto* prototype = vtkOrientedPolygonalHandleRepresentation3D::SafeDownCast(
          GetSeedRepresentation()->GetHandleRepresentation())) {
    set_sphere_handle(*prototype, *Sphere, handleRadius);
    prototype->SetLabelTextScale(labelScale, labelScale, labelScale);
  }
  if (vtkOrientedPolygonalHandleRepresentation3D* seed = GetHandleRepresentation()) {
    seed->SetHandle(Sphere->GetOutput());
    seed->SetLabelTextScale(labelScale, labelScale, labelScale);
  }
}

void fvkFiducialWidget::PlaceSeed(const double point[3]) {
  if (!WidgetRep)
    return;
  // The seed is made at the display origin and moved to its world point right after. Meant for a
  // fiducial without a seed, since CreateSeed adds a new one on each call.
  double display[3] = {0, 0, 0};
  const int index = CreateSeed(display);
  double world[3] = {point[0], point[1], point[2]};
  GetSeedRepresentation()->GetHandleRepresentation(static_cast<unsigned>(index))
      ->SetWorldPosition(world);
  WidgetRep->VisibilityOn();
  // Puts the widget in its placed state, in which AddPointAction places no more seeds.
  CompleteInteraction();
}

void fvkFiducialWidget::AddPointAction(vtkAbstractWidget* widget) {
  auto* self = static_cast<fvkFiducialWidget*>(widget);
  if (self->WidgetState == MovingSeed)
    return;
  // The seed's handle listens to this widget, not to the mouse directly: it is told of the move
  // first, so it knows whether the mouse is over it when the press is passed on below.
  self->InvokeEvent(vtkCommand::MouseMoveEvent, nullptr);
  const int x = self->Interactor->GetEventPosition()[0];
  const int y = self->Interactor->GetEventPosition()[1];
  vtkSeedRepresentation* seeds = self->GetSeedRepresentation();

  if (seeds->ComputeInteractionState(x, y) == vtkSeedRepresentation::NearSeed) {
    self->WidgetState = MovingSeed;
    self->InvokeEvent(vtkCommand::LeftButtonPressEvent, nullptr);
    self->StartInteraction();
    int active = seeds->GetActiveHandle();
    self->InvokeEvent(vtkCommand::StartInteractionEvent, &active);
    self->EventCallbackCommand->SetAbortFlag(1);
    self->Render();
    return;
  }
  // A press away from a placed seed is not aborted, so it goes on to the view, for instance to
  // turn the camera.
  if (self->WidgetState == PlacedSeeds)
    return;
  // The observers may refuse the spot. The click is used up all the same, and the fiducial keeps
  // waiting for the next one.
  if (!placement_allowed(self)) {
    self->EventCallbackCommand->SetAbortFlag(1);
    return;
  }

  double display[3] = {static_cast<double>(x), static_cast<double>(y), 0};
  // Asked of the prototype, as there is no seed yet. A position outside its constraint places
  // nothing, and the click goes on to the view.
  if (!seeds->GetHandleRepresentation()->CheckConstraint(self->GetCurrentRenderer(), display))
    return;
  int index = self->CreateSeed(display);
  seeds->SetSeedDisplayPosition(static_cast<unsigned>(index), display);
  // Sent after the seed has its position, so that observers can read or correct it; they receive
  // the seed's index through the pointer.
  self->InvokeEvent(vtkCommand::PlacePointEvent, &index);
  self->InvokeEvent(vtkCommand::InteractionEvent, &index);
  seeds->VisibilityOn();
  self->CompleteInteraction();
  // The click that placed the seed is spent: it must not also reach the
  // view's own handler (the reslice cursor, the camera) or another fiducial
  // still waiting for its click.
  self->EventCallbackCommand->SetAbortFlag(1);
  self->Render();
}

} // namespace TVX
