#include "vtkFlRenderWindowInteractor.h"

#include "FltkTestKit.h"
#include "FrameCount.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkInteractorStyleSwitchBase.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkTextRenderer.h>
#include <vtkGPUVolumeRayCastMapper.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <FL/x.H> // last: its X11 macros break other headers

using namespace TVX::testing;

namespace {

using Events = std::vector<std::string>;

// Records the name of every VTK event fired on an object.
class EventLog {
public:
  explicit EventLog(vtkObject* subject) : subject_(subject) {
    callback_->SetCallback(&EventLog::record);
    callback_->SetClientData(this);
    tag_ = subject_->AddObserver(vtkCommand::AnyEvent, callback_);
  }
  ~EventLog() { subject_->RemoveObserver(tag_); }

  Events take() {
    Events taken;
    taken.swap(events_);
    return taken;
  }
  std::vector<std::string> messages;

private:
  static void record(vtkObject*, unsigned long event, void* self, void* call_data) {
    auto* log = static_cast<EventLog*>(self);
    if (event == vtkCommand::ModifiedEvent)
      return;
    log->events_.push_back(vtkCommand::GetStringFromEventId(event));
    if (event == vtkCommand::ErrorEvent && call_data)
      log->messages.push_back(static_cast<const char*>(call_data));
  }
  vtkObject* subject_;
  vtkNew<vtkCallbackCommand> callback_;
  unsigned long tag_ = 0;
  Events events_;
};

// A parent window holding the interactor away from the parent's origin, as
// every view but the first of a layout is.
struct HostedInteractor {
  static constexpr int left = 60, top = 40, width = 200, height = 150;

  HostedInteractor() {
    Fl_Group::current(nullptr);
    parent = std::make_unique<Fl_Double_Window>(400, 300, "host");
    interactor = new vtkFlRenderWindowInteractor(0, 0, width, height, "view");
    interactor->position(left, top);
    parent->end();
    render_window->AddRenderer(renderer);
    interactor->SetRenderWindow(render_window);
    render_window->SetSize(width, height);
  }
  ~HostedInteractor() {
    parent->remove(interactor);
    interactor->Delete();
  }

  std::unique_ptr<Fl_Double_Window> parent;
  vtkFlRenderWindowInteractor* interactor = nullptr;
  vtkNew<vtkGenericOpenGLRenderWindow> render_window;
  vtkNew<vtkRenderer> renderer;
};

// X's map state of a shown FLTK window.
int map_state(Fl_Window& window) {
  XSync(fl_display, False);
  XWindowAttributes attributes;
  XGetWindowAttributes(fl_display, fl_xid(&window), &attributes);
  return attributes.map_state;
}

// What the X server shows in a window, as an RGB image: what the user sees,
// unlike a capture, which draws the widget again.
cv::Mat on_screen(Fl_Window& window) {
  XSync(fl_display, False);
  XImage* image = XGetImage(fl_display, fl_xid(&window), 0, 0, window.w(), window.h(), AllPlanes,
                            ZPixmap);
  cv::Mat rgb(window.h(), window.w(), CV_8UC3);
  for (int y = 0; y < window.h(); ++y)
    for (int x = 0; x < window.w(); ++x) {
      const unsigned long value = XGetPixel(image, x, y);
      rgb.at<cv::Vec3b>(y, x) = cv::Vec3b((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
    }
  XDestroyImage(image);
  return rgb;
}

bool same_pixels(const cv::Mat& a, const cv::Mat& b) {
  return a.size() == b.size() && cv::norm(a, b, cv::NORM_INF) == 0;
}

} // namespace

TEST(VtkFlRenderWindowInteractor, TranslatesFltkEventsIntoVtkEvents) {
  enum Kind { Mouse, Wheel, Key, Other };
  const struct Case {
    const char* what;
    Kind kind;
    int event, modifiers, button_or_key, wheel_dy, x, y;
    int returned; // -1: whatever the plain FLTK OpenGL window returns
    Events fired;
  } cases[] = {
      {"left press", Mouse, FL_PUSH, 0, FL_LEFT_MOUSE, 0, 20, 30, 1, {"LeftButtonPressEvent"}},
      {"middle press", Mouse, FL_PUSH, 0, FL_MIDDLE_MOUSE, 0, 20, 30, 1, {"MiddleButtonPressEvent"}},
      {"right press", Mouse, FL_PUSH, 0, FL_RIGHT_MOUSE, 0, 20, 30, 1, {"RightButtonPressEvent"}},
      {"fourth button press", Mouse, FL_PUSH, 0, 4, 0, 20, 30, 1, {}},
      {"left release", Mouse, FL_RELEASE, 0, FL_LEFT_MOUSE, 0, 20, 30, 1, {"LeftButtonReleaseEvent"}},
      {"middle release", Mouse, FL_RELEASE, 0, FL_MIDDLE_MOUSE, 0, 20, 30, 1, {"MiddleButtonReleaseEvent"}},
      {"right release", Mouse, FL_RELEASE, 0, FL_RIGHT_MOUSE, 0, 20, 30, 1, {"RightButtonReleaseEvent"}},
      {"fifth button release", Mouse, FL_RELEASE, 0, 5, 0, 20, 30, 1, {}},
      {"drag", Mouse, FL_DRAG, 0, FL_LEFT_MOUSE, 0, 20, 30, 1, {"MouseMoveEvent"}},
      {"move", Mouse, FL_MOVE, 0, FL_LEFT_MOUSE, 0, 20, 30, 1, {"MouseMoveEvent"}},
      {"focus", Other, FL_FOCUS, 0, 0, 0, 0, 0, 1, {}},
      {"unfocus", Other, FL_UNFOCUS, 0, 0, 0, 0, 0, 1, {}},
      {"key", Key, FL_KEYBOARD, 0, 'r', 0, 0, 0, 0, {"MouseMoveEvent", "KeyPressEvent", "CharEvent"}},
      {"escape", Key, FL_KEYBOARD, 0, FL_Escape, 0, 0, 0, 1, {}},
      {"wheel forward", Wheel, FL_MOUSEWHEEL, 0, 0, -1, 100, 70, 1, {"MouseWheelForwardEvent"}},
      {"wheel backward", Wheel, FL_MOUSEWHEEL, 0, 0, 1, 100, 70, 1, {"MouseWheelBackwardEvent"}},
      // The view sits at (60, 40) in its parent; a wheel event near its own
      // top-left corner is inside it, though not inside its parent-relative box.
      {"wheel near own origin", Wheel, FL_MOUSEWHEEL, 0, 0, -1, 10, 10, 1, {"MouseWheelForwardEvent"}},
      {"wheel near own far corner", Wheel, FL_MOUSEWHEEL, 0, 0, 1, 195, 145, 1, {"MouseWheelBackwardEvent"}},
      {"fast wheel forward", Wheel, FL_MOUSEWHEEL, 0, 0, -2, 100, 70, 1, {}},
      {"fast wheel backward", Wheel, FL_MOUSEWHEEL, 0, 0, 2, 100, 70, 1, {}},
      {"wheel left of the view", Wheel, FL_MOUSEWHEEL, 0, 0, -1, -5, 70, 1, {}},
      {"wheel below the view", Wheel, FL_MOUSEWHEEL, 0, 0, -1, 100, 150, 1, {}},
      {"shift click", Mouse, FL_PUSH, FL_SHIFT, FL_LEFT_MOUSE, 0, 20, 30, 0, {}},
      {"ctrl click", Mouse, FL_PUSH, FL_CTRL, FL_LEFT_MOUSE, 0, 20, 30, 0, {}},
      {"alt click", Mouse, FL_PUSH, FL_ALT, FL_LEFT_MOUSE, 0, 20, 30, 0, {}},
      {"shift drag", Mouse, FL_DRAG, FL_SHIFT, FL_LEFT_MOUSE, 0, 20, 30, 0, {}},
      {"ctrl key (menu shortcut)", Key, FL_KEYBOARD, FL_CTRL, 'o', 0, 0, 0, 0, {}},
      {"alt key", Key, FL_KEYBOARD, FL_ALT, 'f', 0, 0, 0, 0, {}},
      {"ctrl wheel", Wheel, FL_MOUSEWHEEL, FL_CTRL, 0, -1, 100, 70, 0, {}},
      {"enter", Other, FL_ENTER, 0, 0, 0, 20, 30, -1, {}},
      {"leave", Other, FL_LEAVE, 0, 0, 0, 20, 30, -1, {}},
      {"key up", Other, FL_KEYUP, 0, 0, 0, 0, 0, -1, {}},
  };
  for (const Case& c : cases) {
    HostedInteractor host;
    host.interactor->SetInteractorStyle(nullptr);
    host.interactor->Enable();
    Fl_Gl_Window plain(0, 0, 10, 10);
    EventLog log(host.interactor);
    int returned = 0, expected = c.returned;
    switch (c.kind) {
    case Mouse:
      returned = send_mouse(*host.interactor, c.event, c.x, c.y, c.button_or_key, c.modifiers);
      break;
    case Wheel: returned = send_wheel(*host.interactor, c.x, c.y, c.wheel_dy, c.modifiers); break;
    case Key: returned = send_key(*host.interactor, c.button_or_key, c.modifiers); break;
    case Other:
      Fl::e_state = c.modifiers;
      returned = host.interactor->handle(c.event);
      if (expected < 0)
        expected = plain.handle(c.event);
      break;
    }
    EXPECT_EQ(returned, expected) << c.what;
    EXPECT_EQ(log.take(), c.fired) << c.what;
  }
}

TEST(VtkFlRenderWindowInteractor, RecordsEventPositionFromTheBottomAndTheKeyCode) {
  HostedInteractor host;
  host.interactor->SetInteractorStyle(nullptr);
  host.interactor->Enable();
  host.interactor->UpdateSize(HostedInteractor::width, HostedInteractor::height);

  send_mouse(*host.interactor, FL_PUSH, 20, 30, FL_LEFT_MOUSE);
  EXPECT_EQ(host.interactor->GetEventPosition()[0], 20);
  EXPECT_EQ(host.interactor->GetEventPosition()[1], HostedInteractor::height - 30 - 1);
  EXPECT_EQ(host.interactor->GetControlKey(), 0);
  EXPECT_EQ(host.interactor->GetShiftKey(), 0);
  EXPECT_EQ(host.interactor->GetRepeatCount(), 1);

  send_key(*host.interactor, 'w', 0);
  EXPECT_EQ(host.interactor->GetKeyCode(), 'w');
  EXPECT_EQ(Fl::focus(), host.interactor) << "a press takes the keyboard focus";
}

TEST(VtkFlRenderWindowInteractor, UsesNoEventWhileDisabled) {
  HostedInteractor host;
  host.interactor->SetInteractorStyle(nullptr);
  EventLog log(host.interactor);
  EXPECT_EQ(send_mouse(*host.interactor, FL_PUSH, 20, 30, FL_LEFT_MOUSE), 0);
  EXPECT_EQ(send_wheel(*host.interactor, 20, 30, -1), 0);
  EXPECT_EQ(send_key(*host.interactor, 'r', 0), 0);
  EXPECT_TRUE(log.take().empty());
}

// A modifier pressed during a drag must not strand the interactor style in
// its rotate state: the release of a press that VTK saw reaches VTK.
TEST(VtkFlRenderWindowInteractor, ReleaseReachesVtkWhenAModifierWentDownDuringTheDrag) {
  HostedInteractor host;
  vtkNew<vtkInteractorStyleTrackballCamera> style;
  host.interactor->SetInteractorStyle(style);
  host.interactor->Initialize();

  ASSERT_EQ(send_mouse(*host.interactor, FL_PUSH, 50, 50, FL_LEFT_MOUSE), 1);
  ASSERT_EQ(style->GetState(), VTKIS_ROTATE);
  EXPECT_EQ(send_mouse(*host.interactor, FL_DRAG, 60, 50, FL_LEFT_MOUSE, FL_SHIFT), 0);

  EXPECT_EQ(send_mouse(*host.interactor, FL_RELEASE, 60, 50, FL_LEFT_MOUSE, FL_SHIFT), 1);
  EXPECT_EQ(style->GetState(), VTKIS_NONE);

  // A press VTK never saw leaves its release to FLTK as well.
  EventLog log(host.interactor);
  EXPECT_EQ(send_mouse(*host.interactor, FL_PUSH, 50, 50, FL_RIGHT_MOUSE, FL_CTRL), 0);
  EXPECT_EQ(send_mouse(*host.interactor, FL_RELEASE, 50, 50, FL_RIGHT_MOUSE, FL_CTRL), 0);
  EXPECT_TRUE(log.take().empty());
}

// Layout commands run from menu shortcuts, so Ctrl is often held while a
// group holding a view is hidden or shown: the view's native window must still
// be unmapped and mapped. Before its first render the interactor is disabled,
// which must not stop it either.
TEST(VtkFlRenderWindowInteractor, ShowAndHideMapTheWindowWhateverTheModifiersOrState) {
  for (const bool enabled : {false, true}) {
    Fl_Group::current(nullptr);
    Fl_Double_Window parent(400, 300, "host");
    auto* group = new Fl_Group(0, 0, 400, 300);
    auto* interactor = new vtkFlRenderWindowInteractor(0, 0, 200, 150);
    group->end();
    parent.end();
    if (enabled)
      interactor->Enable();
    parent.position(Fl::w() - 420, 400);
    parent.show();
    ASSERT_TRUE(run_until([&] { return map_state(*interactor) == IsViewable; }, 5));

    Fl::e_state = FL_CTRL;
    group->hide();
    EXPECT_EQ(map_state(*interactor), IsUnmapped) << "enabled " << enabled;
    group->show();
    EXPECT_EQ(map_state(*interactor), IsViewable) << "enabled " << enabled;
    Fl::e_state = 0;
    parent.hide();
    group->remove(interactor);
    interactor->Delete();
  }
}

TEST(VtkFlRenderWindowInteractor, InitializeAndStartReportTheirErrors) {
  vtkObject::GlobalWarningDisplayOn();
  auto* interactor = new vtkFlRenderWindowInteractor(0, 0, 100, 80);
  vtkNew<vtkGenericOpenGLRenderWindow> render_window;
  {
    // The log goes before the interactor it observes.
    EventLog log(interactor);

    interactor->Initialize();
    EXPECT_FALSE(interactor->GetEnabled());
    EXPECT_FALSE(interactor->GetInitialized());
    interactor->Start();
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_NE(log.messages[0].find("vtkFlRenderWindowInteractor::Initialize has no render window"),
              std::string::npos);
    EXPECT_NE(log.messages[1].find(
                  "vtkFlRenderWindowInteractor::Start() interactor cannot control event loop."),
              std::string::npos);

    interactor->SetRenderWindow(render_window);
    render_window->SetSize(123, 45);
    interactor->Initialize();
    EXPECT_TRUE(interactor->GetEnabled());
    EXPECT_TRUE(interactor->GetInitialized());
    EXPECT_EQ(interactor->GetSize()[0], 123);
    EXPECT_EQ(interactor->GetSize()[1], 45);
  }
  interactor->Delete();
  vtkObject::GlobalWarningDisplayOff();
}

TEST(VtkFlRenderWindowInteractor, TimersAreFltkTimeoutsFollowingVtksLegacyProtocol) {
  HostedInteractor host;
  host.interactor->Enable();
  int ticks = 0;
  const int wanted = 4;
  vtkNew<vtkCallbackCommand> on_tick;
  struct Tick {
    vtkFlRenderWindowInteractor* interactor;
    int* ticks;
    int wanted;
  } tick{host.interactor, &ticks, wanted};
  on_tick->SetClientData(&tick);
  on_tick->SetCallback([](vtkObject*, unsigned long, void* data, void*) {
    auto* t = static_cast<Tick*>(data);
    if (++*t->ticks < t->wanted)
      t->interactor->CreateTimer(VTKI_TIMER_UPDATE); // asks for one more tick
  });
  host.interactor->AddObserver(vtkCommand::TimerEvent, on_tick);

  EXPECT_EQ(host.interactor->CreateTimer(VTKI_TIMER_FIRST), 1);
  EXPECT_TRUE(run_until([&] { return ticks == wanted; }, 5));
  EXPECT_TRUE(run_timeouts_due_within(0.1));
  EXPECT_EQ(ticks, wanted) << "a tick that asks for no update timer ends the ticking";

  // An armed timeout still fires once after DestroyTimer; a disabled
  // interactor fires nothing.
  EXPECT_EQ(host.interactor->DestroyTimer(), 1);
  host.interactor->Disable();
  ticks = wanted;
  host.interactor->CreateTimer(VTKI_TIMER_FIRST);
  EXPECT_TRUE(run_timeouts_due_within(0.1));
  EXPECT_EQ(ticks, wanted);
  vtkFlRenderWindowInteractor::OnTimer(nullptr);
}

TEST(VtkFlRenderWindowInteractor, ResizePassesTheSizeToTheRenderWindowOnlyWhenItChanges) {
  HostedInteractor host;
  host.interactor->resize(HostedInteractor::left, HostedInteractor::top, 220, 170);
  EXPECT_EQ(host.render_window->GetSize()[0], 220);
  EXPECT_EQ(host.render_window->GetSize()[1], 170);
  EXPECT_EQ(host.render_window->GetPosition()[0], HostedInteractor::left);
  EXPECT_EQ(host.render_window->GetPosition()[1], HostedInteractor::top);

  const vtkMTimeType before = host.render_window->GetMTime();
  host.interactor->UpdateSize(220, 170);
  EXPECT_EQ(host.render_window->GetMTime(), before);
}

TEST(VtkFlRenderWindowInteractor, DrawsTheRenderWindowIntoTheWidget) {
  HostedInteractor host;
  EXPECT_EQ(host.interactor->mode(), 254) << "RGB8, double, accumulation, alpha, depth, stencil, "
                                             "multisample: all offered by this display";
  host.renderer->SetBackground(1, 0, 0);
  // Off the screen's origin, where other test processes show their windows.
  host.parent->position(Fl::w() - 420, 60);
  host.parent->show();
  ASSERT_TRUE(run_until([&] { return host.interactor->GetInitialized() != 0; }, 5));
  const cv::Mat shown = read_window(*host.parent);
  EXPECT_EQ(pixel_at(shown, HostedInteractor::left + 5, HostedInteractor::top + 5),
            (Pixel{255, 0, 0}));
  EXPECT_EQ(pixel_at(shown, HostedInteractor::left + HostedInteractor::width - 5,
                     HostedInteractor::top + HostedInteractor::height - 5),
            (Pixel{255, 0, 0}));
  EXPECT_NE(pixel_at(shown, 5, 5), (Pixel{255, 0, 0})) << "nothing drawn outside the view";

  // Hidden and shown again, the view gets a new context and draws again.
  host.parent->hide();
  host.renderer->SetBackground(0, 0, 1);
  host.parent->show();
  const auto drawn_blue = [&] {
    return pixel_at(read_window(*host.parent), HostedInteractor::left + 5,
                    HostedInteractor::top + 5) == Pixel{0, 0, 255};
  };
  EXPECT_TRUE(run_until(drawn_blue, 5));
}

TEST(VtkFlRenderWindowInteractor, AViewNotShownRendersNothingAndOpensNoWindow) {
  HostedInteractor host;
  vtkNew<vtkCallbackCommand> count_renders;
  int renders = 0;
  count_renders->SetClientData(&renders);
  count_renders->SetCallback(
      [](vtkObject*, unsigned long, void* data, void*) { ++*static_cast<int*>(data); });
  host.renderer->AddObserver(vtkCommand::StartEvent, count_renders);

  const std::string name = "unshown view " + std::to_string(getpid());
  host.render_window->SetWindowName(name.c_str());
  host.interactor->draw();
  host.render_window->Render();
  host.interactor->Render();
  EXPECT_EQ(renders, 0);
  EXPECT_FALSE(top_level_window_named(name.c_str()));

  // The check sees the window VTK's own X render window opens in this case.
  vtkNew<vtkRenderer> renderer;
  vtkSmartPointer<vtkRenderWindow> own_window = vtkSmartPointer<vtkRenderWindow>::New();
  own_window->AddRenderer(renderer);
  own_window->SetWindowName(name.c_str());
  own_window->SetPosition(Fl::w() + 100, Fl::h() + 100); // out of the other tests' sight
  own_window->SetSize(8, 8);
  own_window->Render();
  EXPECT_TRUE(top_level_window_named(name.c_str()));
  own_window->Finalize();
}

TEST(VtkFlRenderWindowInteractor, RenderingModulesAreRegisteredBeforeMain) {
  vtkSmartPointer<vtkRenderWindow> window = vtkSmartPointer<vtkRenderWindow>::New();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsA("vtkOpenGLRenderWindow")) << window->GetClassName();
  vtkSmartPointer<vtkRenderer> renderer = vtkSmartPointer<vtkRenderer>::New();
  EXPECT_TRUE(renderer->IsA("vtkOpenGLRenderer"));
  vtkSmartPointer<vtkGPUVolumeRayCastMapper> mapper =
      vtkSmartPointer<vtkGPUVolumeRayCastMapper>::New();
  EXPECT_TRUE(mapper->IsA("vtkOpenGLGPUVolumeRayCastMapper"));
  vtkSmartPointer<vtkInteractorStyleSwitchBase> style =
      vtkSmartPointer<vtkInteractorStyleSwitchBase>::New();
  EXPECT_STREQ(style->GetClassName(), "vtkInteractorStyleSwitch");
  EXPECT_NE(vtkTextRenderer::GetInstance(), nullptr);
}

// A menu or window closing over a view exposes it: the view shows its last
// frame again, pixel for pixel, without rendering it, and renders when asked
// to (once, however the frame comes) or when the frame it holds is not the
// one on screen. It reads the X screen back, so it runs with the cases that
// have a screen to themselves: another case's window would expose it too.
TEST(OnScreenVtkFlRenderWindowInteractor, AnExposureShowsTheLastFrameAgainWithoutRendering) {
  HostedInteractor host;
  host.renderer->SetBackground(1, 0, 0);
  vtkNew<vtkRenderer> lower_left; // tells a mirrored or shifted copy apart
  lower_left->SetViewport(0, 0, 0.5, 0.5);
  lower_left->SetBackground(0, 1, 0);
  host.render_window->AddRenderer(lower_left);
  host.parent->position(Fl::w() - 420, 60);
  host.parent->show();
  ASSERT_TRUE(run_until([&] { return host.interactor->HasFrameOnScreen() && !host.interactor->damage(); }, 5));
  const cv::Mat drawn = on_screen(*host.interactor);
  ASSERT_EQ(pixel_at(drawn, 5, 5), (Pixel{255, 0, 0}));
  ASSERT_EQ(pixel_at(drawn, 5, HostedInteractor::height - 5), (Pixel{0, 255, 0}));

  FrameCount frames(host.render_window);
  Fl_Group::current(nullptr);
  Fl_Window cover(host.parent->x() + HostedInteractor::left + 20,
                  host.parent->y() + HostedInteractor::top + 20, 120, 100);
  cover.border(0);
  cover.color(FL_BLUE);
  cover.end();
  cover.show();
  ASSERT_TRUE(run_until([&] { return cover.visible() && !cover.damage(); }, 5));
  XSync(fl_display, False);
  cover.hide();
  EXPECT_TRUE(run_until([&] { return same_pixels(on_screen(*host.interactor), drawn); }, 5))
      << "the uncovered part shows the view again";
  EXPECT_EQ(frames.frames, 0);

  host.interactor->redraw();
  EXPECT_TRUE(run_until([&] { return frames.frames == 1; }, 5)) << "a redraw renders";

  // A frame rendered but kept off screen leaves the next exposure to render.
  host.render_window->SwapBuffersOff();
  host.render_window->Render();
  host.render_window->SwapBuffersOn();
  EXPECT_FALSE(host.interactor->HasFrameOnScreen());
  host.interactor->damage(FL_DAMAGE_EXPOSE);
  Fl::flush();
  EXPECT_EQ(frames.frames, 3);
  EXPECT_TRUE(same_pixels(on_screen(*host.interactor), drawn));

  // A frame rendered through VTK answers the redraws asked for before it.
  host.interactor->redraw();
  host.render_window->Render();
  Fl::flush();
  EXPECT_EQ(frames.frames, 4);
  EXPECT_TRUE(same_pixels(on_screen(*host.interactor), drawn));
}
