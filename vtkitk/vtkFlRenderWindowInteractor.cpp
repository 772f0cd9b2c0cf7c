#include "vtkFlRenderWindowInteractor.h"

#include <vtkAutoInit.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkOpenGLState.h>
#include <vtkRenderWindow.h>
#include <vtk_glew.h>

#include <FL/Fl.H>
#include <FL/Fl_Group.H>

// Last: the X11 headers define macros (None, Success, Bool...) that break
// the VTK headers above.
#include <FL/x.H>
#include <GL/glx.h>

// VTK's New() only gives the OpenGL render windows, renderers, volume
// mappers, interactor style switch and text renderer once these modules have
// registered their object-factory overrides. Every view is shown through this
// widget, so whatever program links a view runs these before main.
VTK_MODULE_INIT(vtkRenderingOpenGL2);
VTK_MODULE_INIT(vtkRenderingContextOpenGL2);
VTK_MODULE_INIT(vtkRenderingVolumeOpenGL2);
VTK_MODULE_INIT(vtkInteractionStyle);
VTK_MODULE_INIT(vtkRenderingFreeType);

namespace {

constexpr double timer_interval = 0.01;
constexpr int requested_gl_mode = FL_RGB | FL_DOUBLE | FL_ACCUM | FL_ALPHA | FL_DEPTH |
                                  FL_STENCIL | FL_RGB8 | FL_MULTISAMPLE;
constexpr int modifier_keys = FL_SHIFT | FL_CTRL | FL_ALT;

int button_bit(int button) {
  return (button >= 1 && button <= 3) ? 1 << button : 0;
}

} // namespace

vtkFlRenderWindowInteractor::vtkFlRenderWindowInteractor(int /*x*/, int /*y*/, int w, int h,
                                                         const char* label)
    : Fl_Gl_Window(0, 0, w, h, label) {
  if (label)
    copy_label(label); // views pass names that need not outlive the widget
  mode(PreferredMode());
  end();
  // VTK's picking manager is never enabled here, so widgets pick through
  // their own pickers either way; but every widget representation registers
  // its pickers with it, and it finds and drops them by walking all the
  // others: a file of a thousand markups then spent most of its load there.
  SetPickingManager(nullptr);
}

vtkFlRenderWindowInteractor::~vtkFlRenderWindowInteractor() {
  Fl::remove_timeout(OnTimer, static_cast<Fl_Gl_Window*>(this));
  if (shown())
    hide(); // releases VTK's graphics resources while the context still exists
  StopObservingContextEvents();
  if (parent())
    parent()->remove(this);
}

// Markup widgets ask their view for a frame as each is enabled; a file's
// thousand markups, made with the drawing held, each paid a walk over the
// observers of all the others for an event nobody here listens to.
void vtkFlRenderWindowInteractor::Render() {
  if (EnableRender)
    vtkRenderWindowInteractor::Render();
}

int vtkFlRenderWindowInteractor::PreferredMode() {
  if (can_do(requested_gl_mode))
    return requested_gl_mode;
  return requested_gl_mode & ~FL_ACCUM;
}

// ---------------------------------------------------------------- FLTK side

void vtkFlRenderWindowInteractor::draw() {
  if (!RenderWindow || !shown() || !visible())
    return;
  UpdateSize(w(), h());
  make_current();
  if (auto* generic = vtkGenericOpenGLRenderWindow::SafeDownCast(RenderWindow))
    PrepareGenericRenderWindow(generic);
  else
    RenderWindow->SetDisplayId(fl_display);
  RenderWindow->SetWindowId(reinterpret_cast<void*>(fl_xid(this)));
  RenderWindow->Render();
}

void vtkFlRenderWindowInteractor::flush() {
  if (OutOfSight && HasContextLent())
    return;
  if (damage() == FL_DAMAGE_EXPOSE && ShowLastFrameAgain())
    return;
  draw();
}

bool vtkFlRenderWindowInteractor::HasContextLent() const {
  auto* generic = vtkGenericOpenGLRenderWindow::SafeDownCast(RenderWindow);
  return generic && generic->GetReadyForRendering();
}

void vtkFlRenderWindowInteractor::SetOutOfSight(bool outOfSight) {
  if (OutOfSight == outOfSight)
    return;
  OutOfSight = outOfSight;
  if (!OutOfSight)
    redraw();
}

// The generic window keeps its last frame in its display framebuffer: that
// frame is copied to the back buffer and swapped in again.
bool vtkFlRenderWindowInteractor::ShowLastFrameAgain() {
  auto* window = vtkGenericOpenGLRenderWindow::SafeDownCast(RenderWindow);
  if (!FrameOnScreen || !window || !window->GetReadyForRendering() || !shown() || !context() ||
      Size[0] != w() || Size[1] != h())
    return false;
  make_current();
  vtkOpenGLState* state = window->GetState();
  state->PushDrawFramebufferBinding();
  state->vtkglBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  state->vtkglDrawBuffer(GL_BACK);
  window->BlitDisplayFramebuffer();
  state->PopDrawFramebufferBinding();
  swap_buffers();
  return true;
}

void vtkFlRenderWindowInteractor::resize(int x, int y, int w, int h) {
  UpdateSize(w, h);
  Fl_Gl_Window::resize(x, y, w, h);
}

void vtkFlRenderWindowInteractor::hide() {
  FrameOnScreen = false;
  if (RenderWindow) {
    RenderWindow->Finalize();
    // The context goes with the native window; the next show makes a new one.
    if (auto* generic = vtkGenericOpenGLRenderWindow::SafeDownCast(RenderWindow))
      generic->SetReadyForRendering(false);
  }
  Fl_Gl_Window::hide();
}

int vtkFlRenderWindowInteractor::handle(int event) {
  // Showing and hiding map and unmap the native window: never filtered.
  if (event == FL_SHOW || event == FL_HIDE)
    return Fl_Gl_Window::handle(event);
  if (!Enabled)
    return 0;
  if (IsModifierHeld() && !IsReleaseOfButtonPressedInVtk(event))
    return 0;
  RecordEvent();
  return DispatchEvent(event);
}

bool vtkFlRenderWindowInteractor::IsModifierHeld() const {
  return (Fl::event_state() & modifier_keys) != 0;
}

bool vtkFlRenderWindowInteractor::IsReleaseOfButtonPressedInVtk(int event) const {
  return event == FL_RELEASE && (ButtonsPressedInVtk & button_bit(Fl::event_button())) != 0;
}

void vtkFlRenderWindowInteractor::RecordEvent() {
  const int state = Fl::event_state();
  SetEventInformation(Fl::event_x(), h() - Fl::event_y() - 1, (state & FL_CTRL) ? 1 : 0,
                      (state & FL_SHIFT) ? 1 : 0, static_cast<char>(Fl::event_key() & 0xff), 1,
                      nullptr, 0);
}

int vtkFlRenderWindowInteractor::DispatchEvent(int event) {
  switch (event) {
  case FL_PUSH: return HandlePush();
  case FL_RELEASE: return HandleRelease();
  case FL_DRAG:
  case FL_MOVE:
    // VTK wants every motion, with or without a button held.
    InvokeEvent(vtkCommand::MouseMoveEvent, nullptr);
    return 1;
  case FL_FOCUS:
  case FL_UNFOCUS:
    return 1; // accepting the focus lets the widget receive keys
  case FL_KEYBOARD: return HandleKeyboard();
  case FL_MOUSEWHEEL: return HandleWheel();
  default: return Fl_Gl_Window::handle(event);
  }
}

int vtkFlRenderWindowInteractor::HandlePush() {
  take_focus();
  const int button = Fl::event_button();
  switch (button) {
  case FL_LEFT_MOUSE: InvokeEvent(vtkCommand::LeftButtonPressEvent, nullptr); break;
  case FL_MIDDLE_MOUSE: InvokeEvent(vtkCommand::MiddleButtonPressEvent, nullptr); break;
  case FL_RIGHT_MOUSE: InvokeEvent(vtkCommand::RightButtonPressEvent, nullptr); break;
  default: return 1;
  }
  ButtonsPressedInVtk |= button_bit(button);
  return 1;
}

int vtkFlRenderWindowInteractor::HandleRelease() {
  const int button = Fl::event_button();
  ButtonsPressedInVtk &= ~button_bit(button);
  switch (button) {
  case FL_LEFT_MOUSE: InvokeEvent(vtkCommand::LeftButtonReleaseEvent, nullptr); break;
  case FL_MIDDLE_MOUSE: InvokeEvent(vtkCommand::MiddleButtonReleaseEvent, nullptr); break;
  case FL_RIGHT_MOUSE: InvokeEvent(vtkCommand::RightButtonReleaseEvent, nullptr); break;
  default: break;
  }
  return 1;
}

int vtkFlRenderWindowInteractor::HandleKeyboard() {
  if (Fl::event_key() == FL_Escape)
    return 1;
  InvokeEvent(vtkCommand::MouseMoveEvent, nullptr);
  InvokeEvent(vtkCommand::KeyPressEvent, nullptr);
  InvokeEvent(vtkCommand::CharEvent, nullptr);
  return 0; // FLTK still offers the key elsewhere, so menu shortcuts work
}

int vtkFlRenderWindowInteractor::HandleWheel() {
  if (!IsEventInsideOwnRectangle())
    return 1;
  if (Fl::event_dy() == -1)
    InvokeEvent(vtkCommand::MouseWheelForwardEvent, nullptr);
  else if (Fl::event_dy() == 1)
    InvokeEvent(vtkCommand::MouseWheelBackwardEvent, nullptr);
  return 1;
}

// Event coordinates of a window are relative to the window itself, so its
// rectangle starts at (0, 0) whatever its place in its parent.
bool vtkFlRenderWindowInteractor::IsEventInsideOwnRectangle() const {
  const int ex = Fl::event_x(), ey = Fl::event_y();
  return ex >= 0 && ex < w() && ey >= 0 && ey < h();
}

// ----------------------------------------------------------------- VTK side

void vtkFlRenderWindowInteractor::Initialize() {
  if (!RenderWindow) {
    vtkErrorMacro(<< "vtkFlRenderWindowInteractor::Initialize has no render window");
    return;
  }
  const int* size = RenderWindow->GetSize();
  Enable();
  Size[0] = size[0];
  Size[1] = size[1];
  Initialized = 1;
}

void vtkFlRenderWindowInteractor::Start() {
  vtkErrorMacro(<< "vtkFlRenderWindowInteractor::Start() interactor cannot control event loop.");
}

void vtkFlRenderWindowInteractor::Enable() {
  if (Enabled)
    return;
  Enabled = 1;
  Modified();
}

void vtkFlRenderWindowInteractor::Disable() {
  if (!Enabled)
    return;
  Enabled = 0;
  Modified();
}

void vtkFlRenderWindowInteractor::UpdateSize(int w, int h) {
  if (!RenderWindow || (w == Size[0] && h == Size[1]))
    return;
  FrameOnScreen = false;
  Size[0] = w;
  Size[1] = h;
  RenderWindow->SetSize(w, h);
  const int* position = RenderWindow->GetPosition();
  if (position[0] != x() || position[1] != y())
    RenderWindow->SetPosition(x(), y());
}

int vtkFlRenderWindowInteractor::CreateTimer(int timerType) {
  void* data = static_cast<Fl_Gl_Window*>(this);
  if (timerType == VTKI_TIMER_FIRST)
    Fl::add_timeout(timer_interval, OnTimer, data);
  else
    Fl::repeat_timeout(timer_interval, OnTimer, data);
  return 1;
}

int vtkFlRenderWindowInteractor::DestroyTimer() {
  return 1;
}

void vtkFlRenderWindowInteractor::OnTimer(void* data) {
  if (!data)
    return;
  auto* self = static_cast<vtkFlRenderWindowInteractor*>(static_cast<Fl_Gl_Window*>(data));
  if (self->Enabled)
    self->InvokeEvent(vtkCommand::TimerEvent, nullptr);
}

// ------------------------------------------- hosting a generic render window

void vtkFlRenderWindowInteractor::SetRenderWindow(vtkRenderWindow* window) {
  vtkRenderWindowInteractor::SetRenderWindow(window);
  auto* generic = vtkGenericOpenGLRenderWindow::SafeDownCast(window);
  if (!generic)
    return;
  ObserveContextEvents(generic);
  // A generic window renders into whatever context is current: until the
  // first draw adopts this widget's context there is none to render into.
  if (!(shown() && context()))
    generic->SetReadyForRendering(false);
}

// Called with this widget's context current: the generic window adopts it on
// the first draw after each show.
void vtkFlRenderWindowInteractor::PrepareGenericRenderWindow(vtkGenericOpenGLRenderWindow* window) {
  ObserveContextEvents(window);
  if (window->GetReadyForRendering())
    return;
  window->SetIsDirect(1);
  window->SetSupportsOpenGL(1);
  window->InitializeFromCurrentContext();
  window->SetReadyForRendering(true);
}

void vtkFlRenderWindowInteractor::ObserveContextEvents(vtkGenericOpenGLRenderWindow* window) {
  if (ObservedWindow == window)
    return;
  StopObservingContextEvents();
  ContextCallback = vtkCallbackCommand::New();
  ContextCallback->SetCallback(OnContextEvent);
  ContextCallback->SetClientData(static_cast<Fl_Gl_Window*>(this));
  ObservedWindow = window;
  ContextObserverTags[0] = window->AddObserver(vtkCommand::WindowMakeCurrentEvent, ContextCallback);
  ContextObserverTags[1] = window->AddObserver(vtkCommand::WindowIsCurrentEvent, ContextCallback);
  ContextObserverTags[2] = window->AddObserver(vtkCommand::WindowFrameEvent, ContextCallback);
}

void vtkFlRenderWindowInteractor::StopObservingContextEvents() {
  if (!ContextCallback)
    return;
  if (ObservedWindow)
    for (unsigned long tag : ContextObserverTags)
      ObservedWindow->RemoveObserver(tag);
  ObservedWindow = nullptr;
  ContextCallback->Delete();
  ContextCallback = nullptr;
}

void vtkFlRenderWindowInteractor::OnContextEvent(vtkObject* caller, unsigned long event,
                                                 void* clientData, void* callData) {
  auto* self = static_cast<vtkFlRenderWindowInteractor*>(static_cast<Fl_Gl_Window*>(clientData));
  // Without a native window there is no context to make current or swap.
  const bool has_context = self->shown() && self->context();
  switch (event) {
  case vtkCommand::WindowMakeCurrentEvent:
    if (has_context)
      self->make_current();
    break;
  case vtkCommand::WindowIsCurrentEvent:
    *static_cast<bool*>(callData) =
        has_context && glXGetCurrentContext() == static_cast<GLXContext>(self->context());
    break;
  case vtkCommand::WindowFrameEvent: {
    auto* window = static_cast<vtkRenderWindow*>(caller);
    const bool swapped = has_context && window->GetSwapBuffers();
    if (swapped)
      self->swap_buffers();
    // A frame kept off screen (a screenshot's tiles) may not match the
    // window; only a frame the window shows at its own size is shown again.
    const int* size = window->GetSize();
    self->FrameOnScreen = swapped && size[0] == self->w() && size[1] == self->h();
    // A frame rendered straight through VTK shows the scene as it is now:
    // a redraw asked for before it would only render the same frame again.
    if (self->FrameOnScreen)
      self->clear_damage();
    break;
  }
  default: break;
  }
}
