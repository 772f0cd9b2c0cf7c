#pragma once

#include "ForgetVertexBufferCache.h"
#include "fvkHeldRenders.h"
#include "fvkMarkupGroup.h"
#include "fvkMarkupSizes.h"
#include "fvkMarkupPlacement.h"
#include "fvkMarkupPriorityLadder.h"
#include "fvkReversedViewProps.h"

#include <vtkAbstractWidget.h>
#include <vtkCommand.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace TVX {

class fvkMarkupHost;

// What the four markup managers share: the markups of one kind in creation
// order, each a group of one widget per registered view; their numbering;
// the registered views with the widget priority of each; and the kind's
// observer, attached to every widget made here. The manager owns its groups.
template <class Widget, class ObserverType>
class fvkMarkupManager {
public:
  explicit fvkMarkupManager(fvkMarkupHost* host) : Observer(vtkSmartPointer<ObserverType>::New()) {
    Observer->Host = host;
  }
  // Each widget draws its view as it is disabled: held, closing the
  // program with a file's markups shown costs no frame per markup (each as
  // slow as the volume view's ray caster).
  virtual ~fvkMarkupManager() { DestroyNewestFirst(); }
  fvkMarkupManager(const fvkMarkupManager&) = delete;
  fvkMarkupManager& operator=(const fvkMarkupManager&) = delete;

  // Registers a view: its interactor and the priority its markup widgets
  // take there.
  void AddView(vtkRenderWindowInteractor* interactor, double priority) {
    Interactors.push_back(interactor);
    Priorities.push_back(priority);
  }

  // The ladder of the priorities of markups made at given points, shared
  // with the managers of the other kinds in the same views.
  void SharePriorityLadder(std::shared_ptr<fvkMarkupPriorityLadder> ladder) {
    if (ladder)
      Ladder = std::move(ladder);
  }

  // The first markup whose label is exactly this text; none when none is.
  fvkMarkupGroup* FindMarkup(const std::string& label) const {
    for (fvkMarkupGroup* group : Markups)
      if (GetFirstWidget(group)->Label == label)
        return group;
    return nullptr;
  }
  // The markup a widget belongs to: the first whose number is the widget's.
  fvkMarkupGroup* FindGroupOf(const Widget* widget) const {
    if (!widget)
      return nullptr;
    for (fvkMarkupGroup* group : Markups)
      if (GetFirstWidget(group)->Id == widget->Id)
        return group;
    return nullptr;
  }
  Widget* GetFirstWidget(fvkMarkupGroup* group) const { return group->Get<Widget>(0); }

  void SelectMarkup(fvkMarkupGroup* group) {
    for (std::size_t i = 0; i < group->Size(); ++i)
      group->Get<Widget>(i)->Selected = 1;
  }
  void SetAllSelected(int flag) {
    for (fvkMarkupGroup* group : Markups)
      for (std::size_t i = 0; i < group->Size(); ++i)
        group->Get<Widget>(i)->Selected = flag;
  }

  // Shows or hides the selected markups.
  void SetVisibility(int on) {
    ForSelectedWidgets([on](Widget* widget) { widget->SetEnabled(on); });
  }
  // Lets the handles of the selected markups be dragged, or not.
  void SetDragable(int on) {
    ForSelectedWidgets([on](Widget* widget) { widget->SetProcessEvents(on); });
  }

  void DisableMarkup(fvkMarkupGroup* group) {
    for (std::size_t i = 0; i < group->Size(); ++i)
      group->Get<Widget>(i)->SetEnabled(0);
  }

  // Takes a markup out of the list; the caller owns the group from now on.
  // Its number is not given again before RemoveAll.
  void RemoveMarkup(fvkMarkupGroup* group) {
    if (!group)
      return;
    Markups.erase(std::remove(Markups.begin(), Markups.end(), group), Markups.end());
    ForgetMarkup(group);
  }

  // Every markup disabled and destroyed, each widget released once (by its
  // group); numbering starts again at 0. The views stay registered and are
  // not drawn: the caller draws them. Newest first: a widget's observers and
  // props are then found at the front of its view's lists (read markups
  // climb the priority ladder, and the prop lists are turned round), not
  // after a walk past every markup still there.
  void RemoveAll() {
    DestroyNewestFirst();
    Markups.clear();
    Count = 0;
    ForgetAll();
  }

  // Every view, at the rate its window has.
  void Render() { RenderAllBut(nullptr); }
  // Every view but one: the view whose widget is in an interaction, which
  // that widget draws itself as soon as its observers return.
  void RenderAllBut(vtkRenderWindowInteractor* skipped) {
    for (vtkRenderWindowInteractor* interactor : Interactors)
      if (interactor != skipped)
        if (vtkRenderWindow* window = interactor->GetRenderWindow())
          window->Render();
  }
  // A drag starts in the view of `dragged`, or ends there: the other views
  // draw its moves at their interactor's interactive rate, as VTK's own
  // interactors draw motion and as the dragged widget draws its own view (a
  // large volume's ray caster then samples more coarsely and keeps up with
  // the mouse), and its end at their still rate. The rate is set once a
  // drag, not once a move: every change of it marks the window modified,
  // which makes the views' text and colour bars lay themselves out again.
  void SetDragRates(vtkRenderWindowInteractor* dragged, bool dragging) {
    for (vtkRenderWindowInteractor* interactor : Interactors)
      if (interactor != dragged)
        if (vtkRenderWindow* window = interactor->GetRenderWindow())
          window->SetDesiredUpdateRate(dragging ? interactor->GetDesiredUpdateRate()
                                                : interactor->GetStillUpdateRate());
  }

  std::vector<fvkMarkupGroup*> Markups;
  std::vector<vtkRenderWindowInteractor*> Interactors;
  std::vector<double> Priorities;
  int Count = 0;
  vtkSmartPointer<ObserverType> Observer;

protected:
  std::shared_ptr<fvkMarkupPriorityLadder> Ladder = std::make_shared<fvkMarkupPriorityLadder>();

  // Builds a markup with one widget per view from make(interactor,
  // priority), numbered Count; placed by the mouse it is enabled and its
  // placement is observed. None, with nothing changed, while no view is
  // registered. Each widget gets its priority before it listens to its view:
  // changing it afterwards takes its observers off the view's list and puts
  // them back, each a walk over the observers of every markup there. A
  // markup made at given points (as a file's are) takes the next step of
  // the ladder above the view's priority.
  template <class Make>
  fvkMarkupGroup* AddMarkup(Make make, bool placedByMouse, double priorityAboveView) {
    if (Interactors.empty())
      return nullptr;
    auto* group = new fvkMarkupGroup(Interactors.size());
    for (std::size_t i = 0; i < Interactors.size(); ++i) {
      const auto base = static_cast<float>(Priorities[i] + priorityAboveView);
      const float priority = placedByMouse ? base : Ladder->Next(Interactors[i], base);
      // make builds the widget with new: the group takes that reference.
      Widget* widget = make(Interactors[i], priority);
      group->Widgets[i].TakeReference(widget);
      if (placedByMouse) {
        widget->SetPriority(priority);
        widget->SetEnabled(1);
        widget->AddObserver(vtkCommand::PlacePointEvent, Observer, 0);
        widget->AddObserver(fvkPlacementCheckEvent, Observer, 0);
      }
      widget->AddObserver(vtkCommand::StartInteractionEvent, Observer, 0);
      widget->AddObserver(vtkCommand::InteractionEvent, Observer, 0);
      widget->AddObserver(vtkCommand::EndInteractionEvent, Observer, 0);
    }
    // Sized to read on the selected volume; a markup read from a file then
    // takes the sizes it kept.
    if (const std::optional<fvkMarkupSizes> sizes = new_markup_sizes(Observer->Host))
      for (std::size_t i = 0; i < group->Size(); ++i)
        group->Get<Widget>(i)->SetSizes(*sizes);
    ++Count;
    Markups.push_back(group);
    return group;
  }

  // The next markup's creation label: its number and the kind's suffix.
  std::string NextLabel(const char* suffix) const { return std::to_string(Count) + suffix; }

  template <class Action>
  void ForSelectedWidgets(Action action) {
    for (fvkMarkupGroup* group : Markups)
      if (GetFirstWidget(group)->Selected)
        for (std::size_t i = 0; i < group->Size(); ++i)
          action(group->Get<Widget>(i));
  }

  // Disables and destroys every markup, drawing nothing; the list keeps
  // the dangling groups. The views' windows forget their vertex buffers
  // first: VTK frees each mapper's buffers by a walk over its window's whole
  // cache, every markup's buffers included; the views' own mappers keep
  // theirs, and take new ones from the cache when they next build them.
  void DestroyNewestFirst() {
    const fvkHeldRenders held(Interactors);
    const fvkReversedViewProps newestFirst(Interactors);
    if (!Markups.empty())
      for (vtkRenderWindowInteractor* interactor : Interactors)
        forget_vertex_buffer_cache(interactor->GetRenderWindow());
    for (auto group = Markups.rbegin(); group != Markups.rend(); ++group)
      for (std::size_t i = 0; i < (*group)->Size(); ++i)
        (*group)->template Get<Widget>(i)->SetEnabled(0);
    for (auto group = Markups.rbegin(); group != Markups.rend(); ++group)
      delete *group;
  }

  // What a kind does beyond the shared steps when a markup leaves the list,
  // and after RemoveAll.
  virtual void ForgetMarkup(fvkMarkupGroup*) {}
  virtual void ForgetAll() {}
};

} // namespace TVX
