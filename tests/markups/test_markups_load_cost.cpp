// What reading a file's markups costs the views, counted rather than timed:
// the render events a load sends through them, the priorities that put
// each new widget's observers at the front of its view's observer list, and
// the length of the prop lists each new widget is checked against.
#include "fvkAngleWidget3DManager.h"
#include "fvkDistanceWidget3DManager.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkLineWidgetManager.h"
#include "fvkMarkupPriorityLadder.h"
#include "fvkMarkupsFile.h"
#include "HiddenViews.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkPropCollection.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>

#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using TVX::fvkAngleWidget3DManager;
using TVX::fvkDistanceWidget3DManager;
using TVX::fvkFiducialWidgetManager;
using TVX::fvkLineWidgetManager;
using TVX::fvkMarkupGroup;
using TVX::fvkMarkupKind;
using TVX::fvkMarkupPriorityLadder;
using TVX::fvkMarkupRecord;
using TVX::testing::HiddenViews;

TEST(MarkupPriorityLadder, EachStepIsAboveTheLastOfItsViewAndStaysWithinItsRoom) {
  vtkNew<vtkRenderWindowInteractor> slice, volume;
  fvkMarkupPriorityLadder ladder;
  float last = 0.51f;
  bool rising = true;
  for (int i = 0; i < 4000; ++i) {
    const float next = ladder.Next(slice, 0.51f);
    rising = rising && next > last;
    last = next;
  }
  EXPECT_TRUE(rising);
  EXPECT_LT(last, 0.51f + fvkMarkupPriorityLadder::Room);

  const float otherView = ladder.Next(volume, 0.01f);
  EXPECT_GT(otherView, 0.01f) << "each view climbs from its own base";
  EXPECT_LT(otherView, 0.02f);
  EXPECT_GT(ladder.Next(slice, 0.6f), 0.6f) << "a higher base lifts the view's ladder";

  // At the top of its room a ladder stays there: its markups still come
  // below those the mouse places.
  fvkMarkupPriorityLadder climbed;
  float top = 0;
  for (int i = 0; i < 100000; ++i)
    top = climbed.Next(slice, 0.51f);
  EXPECT_FLOAT_EQ(top, 0.51f + fvkMarkupPriorityLadder::Room);
  EXPECT_FLOAT_EQ(climbed.Next(slice, 0.51f), top);
}

// A file's worth of markups of the kind, each 1 mm beside the last.
pugi::xml_document load_cost_document(fvkMarkupKind kind, int count) {
  std::vector<fvkMarkupRecord> records(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    fvkMarkupRecord& r = records[static_cast<std::size_t>(i)];
    r.Label = std::to_string(i) + " M ";
    const double x = i;
    const double p1[3] = {x, 0, 0}, p2[3] = {x, 10, 0}, centre[3] = {x, 5, 5};
    std::copy_n(p1, 3, r.Point1);
    std::copy_n(p2, 3, r.Point2);
    std::copy_n(centre, 3, r.Centre);
    for (double* color : {r.PointColor, r.LineColor, r.TextColor})
      std::fill_n(color, 3, 0.8);
    r.PointAlpha = r.LineAlpha = r.TextAlpha = 1;
    r.PointSize = 1.5;
    std::fill_n(r.TextScale, 3, 1.0);
  }
  pugi::xml_document document;
  EXPECT_TRUE(TVX::append_markup_records(document, kind, records));
  return document;
}

// Four views as the program's, never shown: FLTK-hosted interactors in a
// window that is not shown, each counting the render events it sends.
class MarkupsLoadViews : public ::testing::Test {
protected:
  MarkupsLoadViews() {
    Fl_Group::current(nullptr);
    host_ = std::make_unique<Fl_Double_Window>(400, 300, "markup views");
    command_->SetClientData(this);
    command_->SetCallback(
        [](vtkObject*, unsigned long, void* self, void*) { ++static_cast<MarkupsLoadViews*>(self)->renderEvents; });
    for (int i = 0; i < 4; ++i) {
      interactors_[i] = new vtkFlRenderWindowInteractor(0, 0, 100, 100, "view");
      windows_[i]->AddRenderer(renderers_[i]);
      interactors_[i]->SetRenderWindow(windows_[i]);
      interactors_[i]->AddObserver(vtkCommand::RenderEvent, command_);
    }
    host_->end();
  }
  ~MarkupsLoadViews() override {
    for (vtkFlRenderWindowInteractor* interactor : interactors_) {
      host_->remove(interactor);
      interactor->Delete();
    }
  }

  // The render events of reading `count` markups of the manager's kind
  // into a fresh manager over the views.
  template <class Manager>
  int RenderEventsLoading(fvkMarkupKind kind, int count) {
    const pugi::xml_document document = load_cost_document(kind, count);
    Manager manager;
    for (int i = 0; i < 4; ++i)
      manager.AddView(interactors_[i], 0.5 + 0.01 * i);
    renderEvents = 0;
    EXPECT_TRUE(manager.ReadXml(document));
    EXPECT_EQ(manager.Markups.size(), static_cast<std::size_t>(count));
    return renderEvents;
  }

  int renderEvents = 0;

private:
  std::unique_ptr<Fl_Double_Window> host_;
  std::array<vtkFlRenderWindowInteractor*, 4> interactors_{};
  std::array<vtkNew<vtkGenericOpenGLRenderWindow>, 4> windows_;
  std::array<vtkNew<vtkRenderer>, 4> renderers_;
  vtkNew<vtkCallbackCommand> command_;
};

// Each render event goes past every observer of its view, several for each
// markup there, and VTK's widgets ask for a frame as each is enabled: sent
// for each, a file's markups would cost a time that grows with the square
// of their count. Held, the views send none; the load then draws each once.
TEST_F(MarkupsLoadViews, ALoadSendsAsManyRenderEventsForThirtyMarkupsAsForTwo) {
  struct Case {
    fvkMarkupKind kind;
    int (MarkupsLoadViews::*events)(fvkMarkupKind, int);
  } cases[] = {
      {fvkMarkupKind::Fiducial, &MarkupsLoadViews::RenderEventsLoading<fvkFiducialWidgetManager>},
      {fvkMarkupKind::Ruler, &MarkupsLoadViews::RenderEventsLoading<fvkDistanceWidget3DManager>},
      {fvkMarkupKind::Angle, &MarkupsLoadViews::RenderEventsLoading<fvkAngleWidget3DManager>},
      {fvkMarkupKind::Line, &MarkupsLoadViews::RenderEventsLoading<fvkLineWidgetManager>},
  };
  for (const Case& c : cases) {
    const int few = (this->*c.events)(c.kind, 2);
    EXPECT_EQ((this->*c.events)(c.kind, 30), few) << TVX::markup_kind_element(c.kind);
    EXPECT_LE(few, 4) << TVX::markup_kind_element(c.kind) << ": each view once at most";
  }
}

using MarkupsLoadCost = HiddenViews;

// The priorities of view `view` of every markup, in creation order.
template <class Manager>
std::vector<float> load_cost_priorities(const Manager& manager, std::size_t view) {
  std::vector<float> priorities;
  for (fvkMarkupGroup* group : manager.Markups)
    priorities.push_back(group->Widgets[view]->GetPriority());
  return priorities;
}

// Read markups climb, in every view and across kinds sharing a ladder, so
// each new widget's observers go first in its view's list; they stay at or
// above the view's priority and below a markup the mouse places.
TEST_F(MarkupsLoadCost, ReadMarkupsClimbAboveEachOtherAndStayBelowOnesPlacedByTheMouse) {
  const auto ladder = std::make_shared<fvkMarkupPriorityLadder>();
  fvkDistanceWidget3DManager rulers;
  fvkAngleWidget3DManager angles;
  Register(rulers);
  Register(angles);
  rulers.SharePriorityLadder(ladder);
  angles.SharePriorityLadder(ladder);
  ASSERT_TRUE(rulers.ReadXml(load_cost_document(fvkMarkupKind::Ruler, 20)));
  ASSERT_TRUE(angles.ReadXml(load_cost_document(fvkMarkupKind::Angle, 20)));
  fvkMarkupGroup* placed = rulers.CreateMarkup();
  ASSERT_NE(placed, nullptr);

  for (std::size_t view = 0; view < 4; ++view) {
    std::vector<float> read = load_cost_priorities(rulers, view);
    read.pop_back(); // the one being placed by the mouse
    const std::vector<float> angleRead = load_cost_priorities(angles, view);
    read.insert(read.end(), angleRead.begin(), angleRead.end());
    const float base = 0.5f + 0.01f * static_cast<float>(view);
    EXPECT_GE(read.front(), base) << "view " << view;
    EXPECT_TRUE(std::adjacent_find(read.begin(), read.end(), std::greater_equal<float>()) ==
                read.end())
        << "view " << view << ": each read markup above the one read before";
    EXPECT_LT(read.back(), placed->Widgets[view]->GetPriority()) << "view " << view;
  }
}

// The props of a renderer's list, in its order.
std::vector<vtkProp*> load_cost_props_of(vtkRenderer* renderer) {
  std::vector<vtkProp*> props;
  vtkPropCollection* list = renderer->GetViewProps();
  vtkCollectionSimpleIterator it;
  list->InitTraversal(it);
  while (vtkProp* prop = list->GetNextProp(it))
    props.push_back(prop);
  return props;
}

// The longest prop list any view had as a prop went in while a load was
// still making its markups (the lists are whole again once all are made).
struct LoadCostPropWatch {
  const std::vector<fvkMarkupGroup*>* markups = nullptr;
  std::size_t count = 0;
  std::size_t longest = 0;
};

// Each widget enabled in a view adds its props after VTK's walk over that
// view's prop list, and picks by another walk: over every earlier markup's
// props, those walks grow with the square of a file's markups. A load keeps
// the lists short while it adds, and leaves each prop in its view once, after
// those there before, in the order the markups were read; a second load
// leaves only its own. Each case checks view 0 and view 3.
template <class Manager>
void expect_load_keeps_prop_lists_short(TVX::testing::HiddenViews& views, fvkMarkupKind kind) {
  const char* name = TVX::markup_kind_element(kind);
  std::array<vtkNew<vtkActor>, 4> before;
  Manager manager;
  constexpr int count = 40;
  LoadCostPropWatch seen{&manager.Markups, count, 0};
  vtkNew<vtkCallbackCommand> watch;
  watch->SetClientData(&seen);
  watch->SetCallback([](vtkObject* list, unsigned long, void* data, void*) {
    auto& watched = *static_cast<LoadCostPropWatch*>(data);
    if (watched.markups->size() < watched.count)
      watched.longest = std::max(watched.longest, static_cast<std::size_t>(
                                   vtkCollection::SafeDownCast(list)->GetNumberOfItems()));
  });
  for (std::size_t i = 0; i < 4; ++i) {
    views.renderers[i]->AddViewProp(before[i]);
    views.renderers[i]->GetViewProps()->AddObserver(vtkCommand::ModifiedEvent, watch);
  }
  views.Register(manager);
  std::array<std::size_t, 4> firstLoad{};
  for (int load = 0; load < 2; ++load) {
    seen.longest = 0;
    ASSERT_TRUE(manager.ReadXml(load_cost_document(kind, count))) << name;
    ASSERT_EQ(manager.Markups.size(), static_cast<std::size_t>(count)) << name;
    EXPECT_LT(seen.longest, static_cast<std::size_t>(count) / 4)
        << name << ": the longest prop list a widget went into";
    for (std::size_t view : {std::size_t{0}, std::size_t{3}}) {
      const std::vector<vtkProp*> props = load_cost_props_of(views.renderers[view]);
      ASSERT_FALSE(props.empty()) << name;
      EXPECT_EQ(props.front(), before[view].Get()) << name << ": the prop there before stays first";
      EXPECT_EQ(std::set<vtkProp*>(props.begin(), props.end()).size(), props.size())
          << name << ": each prop once";
      std::vector<std::size_t> places;
      for (fvkMarkupGroup* group : manager.Markups) {
        vtkProp* representation = group->Widgets[view]->GetRepresentation();
        const auto place = std::find(props.begin(), props.end(), representation);
        ASSERT_NE(place, props.end()) << name << " view " << view;
        places.push_back(static_cast<std::size_t>(place - props.begin()));
      }
      EXPECT_TRUE(std::is_sorted(places.begin(), places.end()))
          << name << " view " << view << ": in the order read";
      if (load == 0)
        firstLoad[view] = props.size();
      else
        EXPECT_EQ(props.size(), firstLoad[view]) << name << ": none left of the first load";
    }
  }
  for (vtkRenderer* renderer : views.renderers)
    renderer->GetViewProps()->RemoveObserver(watch);
}

TEST_F(MarkupsLoadCost, ALoadAddsEachWidgetToAShortPropListAndLeavesEveryPropInOrderOnce) {
  struct Case {
    fvkMarkupKind kind;
    void (*check)(TVX::testing::HiddenViews&, fvkMarkupKind);
  } cases[] = {
      {fvkMarkupKind::Fiducial, &expect_load_keeps_prop_lists_short<fvkFiducialWidgetManager>},
      {fvkMarkupKind::Ruler, &expect_load_keeps_prop_lists_short<fvkDistanceWidget3DManager>},
      {fvkMarkupKind::Angle, &expect_load_keeps_prop_lists_short<fvkAngleWidget3DManager>},
      {fvkMarkupKind::Line, &expect_load_keeps_prop_lists_short<fvkLineWidgetManager>},
  };
  for (const Case& c : cases) {
    c.check(*this, c.kind);
    for (vtkRenderer* renderer : renderers)
      renderer->RemoveAllViewProps();
  }
}

} // namespace
