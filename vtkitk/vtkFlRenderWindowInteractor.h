#pragma once

#include <vtkRenderWindowInteractor.h>
#include <vtkWeakPointer.h>
#include <vtkGenericOpenGLRenderWindow.h>

#include <FL/Fl_Gl_Window.H>

class vtkCallbackCommand;
class vtkObject;

// The widget through which every view is shown: an FLTK OpenGL window that is
// also the view's VTK render-window interactor. FLTK owns the native window
// and the event loop; draw and resize render through VTK, mouse and key events
// become VTK interactor events and VTK timers become FLTK timeouts.
//
// A vtkGenericOpenGLRenderWindow renders into this widget's own OpenGL
// context and stays idle while the widget has no native window, so a view
// that is not on screen can be asked to render without VTK opening a window
// of its own. Any other render window is handed the widget's X window before
// each draw.
class vtkFlRenderWindowInteractor : public Fl_Gl_Window, public vtkRenderWindowInteractor {
public:
  // x and y are ignored: layouts place the widget.
  vtkFlRenderWindowInteractor(int x, int y, int w, int h, const char* label = nullptr);
  ~vtkFlRenderWindowInteractor() override;

  void draw() override;
  int handle(int event) override;
  void resize(int x, int y, int w, int h) override;
  void hide() override;
  void flush() override;

  void Initialize() override;
  void Start() override;
  void Enable() override;
  void Disable() override;
  void UpdateSize(int w, int h) override;
  // Held (EnableRender off), nothing at all: VTK's own would still send
  // RenderEvent past every observer of the view.
  void Render() override;
  int CreateTimer(int timerType) override;
  int DestroyTimer() override;

  // Attaches the render window as the base class does. A generic OpenGL
  // render window is also held back from rendering until this widget has a
  // context to lend it. (VTK's own callers reach the base version; the views
  // attach their window through this one first.)
  void SetRenderWindow(vtkRenderWindow* window);

  // FLTK timeout callback; data is the widget's FLTK side.
  static void OnTimer(void* data);

  // Whether the window shows the render window's last frame at the widget's
  // size, so that an exposure can put it back without rendering.
  bool HasFrameOnScreen() const { return FrameOnScreen; }

  // A view a layout parks out of sight, 1 by 1, shows nobody a picture, and
  // a frame of a big volume costs as much there as at full size: once its
  // render window has the widget's context, the view is not drawn while
  // parked. Brought back in sight, it is drawn anew.
  void SetOutOfSight(bool outOfSight);
  bool IsOutOfSight() const { return OutOfSight; }

private:
  // The OpenGL mode the widget asks for (254), or, on a display that offers
  // no visual with an accumulation buffer (common with today's drivers), the
  // same without it: FLTK would refuse to show the window at all.
  static int PreferredMode();

  bool IsModifierHeld() const;
  bool IsReleaseOfButtonPressedInVtk(int event) const;
  void RecordEvent();
  int DispatchEvent(int event);
  int HandlePush();
  int HandleRelease();
  int HandleKeyboard();
  int HandleWheel();
  bool IsEventInsideOwnRectangle() const;

  // A menu or dialog closing over the view exposes it without changing what
  // it shows; a frame of a big volume can take seconds to render again.
  bool ShowLastFrameAgain();
  // Whether the generic render window renders into this widget's context.
  bool HasContextLent() const;

  void PrepareGenericRenderWindow(vtkGenericOpenGLRenderWindow* window);
  void ObserveContextEvents(vtkGenericOpenGLRenderWindow* window);
  void StopObservingContextEvents();
  static void OnContextEvent(vtkObject* caller, unsigned long event, void* clientData,
                             void* callData);

  // Buttons whose press reached VTK and whose release has not yet: their
  // release must reach VTK too, even with a modifier held by then, or the
  // interactor style would stay in its rotate or pan state.
  int ButtonsPressedInVtk = 0;
  // The generic render window whose context events this widget answers; weak,
  // since the interactor's own reference to its render window is the one VTK
  // tracks.
  vtkWeakPointer<vtkGenericOpenGLRenderWindow> ObservedWindow;
  vtkCallbackCommand* ContextCallback = nullptr;
  unsigned long ContextObserverTags[3] = {0, 0, 0};
  // Set by each frame swapped onto this widget's window; cleared when the
  // window, its context or its size goes, or a frame is kept off screen.
  bool FrameOnScreen = false;
  bool OutOfSight = false;
};
