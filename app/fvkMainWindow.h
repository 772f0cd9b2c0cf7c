#pragma once

#include "Fle_Colors.h"
#include "Fle_MainWindow.h"
#include "fvkAppInfo.h"
#include "fvkCameraLink.h"
#include "fvkLayoutPlan.h"
#include "fvkMarkupHost.h"
#include "fvkMarkupView.h"

#include <array>
#include <memory>
#include <cstddef>
#include <string>
#include <vector>

class Fl_Check_Button;
class Fl_Preferences;
class Fl_Tree_Item;
class Fl_Value_Slider;
class Fl_Widget;

namespace TVX {

class Fle_Box;
class Fle_Button;
class Fle_HLayout;
class Fle_InputSlider;
class Fle_Tree;
class Fle_VLayout;
class fvkAngleWidget3DManager;
class fvkDistanceWidget3DManager;
class fvkFiducialWidgetManager;
class fvkLayoutWidgets;
class fvkLineWidgetManager;
class fvkPolyWindow;
class fvkSliceViews;
class fvkVolume;
class fvkVolumeWindow;

// The one top-level window of the program and its application object: the
// frame with the menu bar, the status bar, the right-hand panel and the
// views, the stored preferences and the product's identity. Commands get it
// as their callback data; the views reach it through the readout hook it
// fills (fvkViewReadouts), the markup observers as their markup host.
class fvkMainWindow : public Fle_MainWindow, public fvkMarkupHost {
public:
  // argc and argv are accepted and not interpreted.
  fvkMainWindow(int argc, char** argv, int w, int h);
  ~fvkMainWindow() override;

  void resize(int x, int y, int w, int h) override;
  void size(int w, int h) override;
  void on_close() override;
  // Shows the window, filling the work area of its screen when the stored
  // geometry asked for a maximised window.
  void show() override;
  using Fle_MainWindow::show;

  void CreateMenuBar();
  void CreateStatusBar();
  // The panel right of the views: the object tree and the opacity, surface
  // extraction, surface transparency and clip-plane controls. The panel's
  // commands attach their callbacks; each gets the main window as its data.
  void CreateRightBar();
  // A panel row: a label and an input slider from 0 to the maximum.
  Fle_InputSlider* CreateLabelledSlider(int w, const char* label, int value, int maximum);
  Fle_InputSlider* CreateClipSlider(int w, int h, int value);
  // The live-preview switch and the "Extract Surface" button.
  void CreateSurfaceExtractionRow(int w);

  // The status bar's readouts; each text stays until the next call.
  void ShowCoordinates(double x, double y, double z);
  void ShowWindowLevel(double window, double level);
  // Empty readouts: what they showed belongs to a volume or a cursor that
  // is gone.
  void ClearCoordinates();
  void ClearWindowLevel();

  // Bring the slice sliders, the slice views and the panel in line with a
  // volume that becomes the current one. Importers run them in the order
  // UpdateSliceSliders, UpdateSliceViewsAndPanel, UpdateOpacitySliders.
  void UpdateSliceSliders(fvkVolume* volume);
  void UpdateOpacitySliders(fvkVolume* volume);
  void UpdateSliceViewsAndPanel(fvkVolume* volume);
  // Builds the views, their slice sliders and the layout containers once;
  // layouts only move, resize and show them afterwards.
  void CreateViews();

  // Runs the arrangement of the id (0 to 9); false, with nothing changed,
  // for an unknown id.
  bool ArrangeLayout(int id);
  // Applies a layout without a status message; an unknown id is reported on
  // the console, changes no view and is kept all the same.
  void SetLayout(int id);
  void RedrawViews();
  // View 0 Sagittal, 1 Coronal, 2 Axial. Horizontal turns the view's camera
  // upside down; otherwise the normals of the reslice cursor that the three
  // views share are reversed. Needs a loaded volume.
  void FlipSliceView(int view, bool horizontal);
  // Sets clip percentage index (0 minus x, 1 plus x, ... 5 plus z) of every
  // selected volume and surface and gives each of their mappers its six
  // clip planes, then redraws the 3-D views and pauses 10 ms.
  void SetClipPlane(int index, int value);
  // SetClipPlane with each of the six clip sliders' values.
  void ApplyClipSliders();
  // The sagittal, coronal, axial and volume views, in the order every markup
  // manager registers them.
  std::vector<fvkMarkupView> MarkupViews() const;
  // The four markup managers, each with the markup views registered.
  void CreateMarkupManagers();
  // Writes every markup into the markups file at path; false when the file
  // could not be written whole (a file already there is then kept as it was).
  bool SaveMarkups(const std::string& path);
  // Replaces, kind by kind, the markups by those the file holds, then
  // updates the views and the object tree. False, with the message posted
  // and nothing changed, when the file is missing, is not XML, holds none
  // of the four kinds or holds a number no markup can take (the message
  // names the file and the number). cut_labels, when given, gets how many
  // labels were cut to fit.
  bool LoadMarkups(const std::string& path, std::size_t* cut_labels = nullptr);

  // Reads the stored window geometry and options; run before the first show.
  void LoadSettings();
  // Writes the window geometry and options into the store.
  void SaveSettings();

  // Imports one volume per folder below folder (itself included) that
  // directly holds files, asking first when there are many, and activates
  // the last volume this import added.
  void ImportDicomFolders(const std::string& folder);
  // Makes a newly added volume the current one: the only selected volume,
  // shown in the slice views, the panel, the tree, the menu marks, the layout
  // and the volume view's camera follow it. A null volume (its import
  // failed) is reported and changes nothing.
  void ActivateImportedVolume(fvkVolume* volume);

  // Each rebuilds one category of the object tree from its list.
  void UpdateTreeVolumes();
  // The object tree's tooltip for an item: a volume's import notes.
  std::string ObjectTreeTooltip(const Fl_Tree_Item* item);
  void UpdateTreeSurfaces();
  void UpdateTreeFiducials();
  void UpdateTreeRulers();
  void UpdateTreeAngles();
  void UpdateTreeLines();

  fvkVolumeWindow* GetVolumeWindow() const { return VolumeWindow.get(); }
  // Axis 0 sagittal, 1 coronal, 2 axial.
  Fl_Value_Slider* GetSliceSlider(int axis) const {
    return axis == 0 ? SagittalSlider : axis == 1 ? CoronalSlider : AxialSlider;
  }
  double GetCrosshairThickness() const override { return CrosshairThickness; }
  // What the markup observers reach: the readout, the object tree, the
  // volume view and its first selected volume.
  void ShowMarkupCoordinates(const double point[3]) override;
  void ClearMarkupCoordinates() override { ClearCoordinates(); }
  void UpdateMarkupTree(fvkMarkupKind kind) override;
  vtkRenderer* GetMarkupCrosshairRenderer() const override;
  bool GetSelectedVolumeBoundsSize(double size[3]) const override;
  void ShowMarkupMessage(const std::string& text) override;

  // The address of the product's update feed given to the update checker.
  static const char* const UpdateFeedUrl;

  double CrosshairThickness = 1.0;
  int LayoutId = 0;
  Fle_Tree* ObjectTree = nullptr;
  Fle_HLayout* UpperRow = nullptr;
  Fle_HLayout* SliceRow = nullptr;
  Fle_VLayout* ViewColumn = nullptr;
  Fle_Box* CoordinateBox = nullptr;
  Fle_Box* WindowLevelBox = nullptr;
  std::unique_ptr<fvkVolumeWindow> VolumeWindow;
  std::unique_ptr<fvkPolyWindow> PolyWindow;
  std::unique_ptr<fvkSliceViews> SliceViews;
  std::unique_ptr<fvkFiducialWidgetManager> FiducialManager;
  std::unique_ptr<fvkLineWidgetManager> LineManager;
  std::unique_ptr<fvkDistanceWidget3DManager> RulerManager;
  std::unique_ptr<fvkAngleWidget3DManager> AngleManager;
  Fle_InputSlider* Otf1Slider = nullptr;
  Fle_InputSlider* Otf2Slider = nullptr;
  Fle_InputSlider* IsoSlider = nullptr;
  Fle_InputSlider* TransparencySlider = nullptr;
  Fl_Check_Button* PreviewCheck = nullptr;
  Fle_Button* ExtractButton = nullptr;
  Fl_Value_Slider* SagittalSlider = nullptr;
  Fl_Value_Slider* CoronalSlider = nullptr;
  Fl_Value_Slider* AxialSlider = nullptr;
  // Minus X, plus X, minus Y, plus Y, minus Z, plus Z.
  std::array<Fle_InputSlider*, 6> ClipSliders{};
  Rgb UiColor{74, 84, 89};
  Rgb TextColor{255, 255, 255};
  // Lives as long as the window: a command still running when the window
  // closes (a status message runs the event loop) may still write to it, and
  // its last writes reach the disk when the window is destroyed.
  std::unique_ptr<Fl_Preferences> Preferences;
  fvkAppInfo AppInfo;
  std::string RecentPath;
  // Set by LoadSettings when the stored window filled the work area.
  bool StartMaximized = false;
  // The object clicked last in the tree, kept as text: the tree frees its
  // items when a category is rebuilt, so no item pointer may outlive a click.
  std::string ClickedCategory;
  std::string ClickedLabel;
  // The volume and surface views' shared camera while VIEW / Standard
  // Views / Link Cameras is ticked.
  fvkCameraLink CameraLink;

private:
  // Steps shared by every import's activation.
  void ActivateVolume(fvkVolume* volume);
  void StyleBarMenu();
  // Fills the views' readout hook (slice sliders, coordinates, window and
  // level) with this window's widgets, and empties it again.
  void ConnectViewReadouts();
  void DisconnectViewReadouts();
  // Re-fits the current layout, or the layout of the id, to the central
  // window's size.
  void RefitLayout();
  void RefitLayout(int id);
  fvkLayoutWidgets LayoutWidgets() const;
  void CreateUpperRowViews();
  void CreateSliceRowViews();
  Fl_Value_Slider* CreateSliceSlider(int h, const char* tooltip);
  // The window owns its three views; they go before the widget tree.
  void DeleteViews();
  void DeleteWidgetsOutsideTheLayout();
  // Before the views go: the markup widgets still hold their interactors.
  void DeleteMarkupManagers();
  // A markup message arrives inside a VTK event; it is shown once that
  // event is done, since showing it runs FLTK's event loop.
  static void ShowPendingMarkupMessage(void* data);
  std::string PendingMarkupMessage;
  // The sliders and layout containers built with the views: a layout may
  // leave them outside the widget tree, which then does not delete them.
  std::vector<Fl_Widget*> LayoutOnlyWidgets;
  // Whether the window has been closed once: closing again saves nothing.
  bool Closed = false;
};

// An FLTK colour from three bytes; black (0, 0, 0) becomes FL_BLACK.
Fl_Color to_fl_color(const Rgb& rgb);

// VIEW / Fullscreen: full screen without the status bar while the picked
// entry is marked, the earlier geometry and the status bar when it is not.
void fullscreen_cb(Fl_Widget* widget, void* data);

} // namespace TVX
