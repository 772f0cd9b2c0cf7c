#pragma once

#include "fvkRenderingWindow.h"
#include "fvkSurfaceList.h"
#include "fvkVolumeList.h"

#include <memory>
#include <string>
#include <vector>

namespace TVX {

class CoarseFrameAfterResize;
class MotionFrameSamples;
class fvkAxes3D;
class fvkVolume;

// The 3-D volume view ("VolWin"): the owning list of loaded volumes, the
// rendering settings every newly added volume receives, and the only place
// where volumes are made: from a raw file, a VTK image data or MetaImage
// file, or a DICOM folder. A volume that fails to load leaves the list and
// the scene as they were.
class fvkVolumeWindow : public fvkRenderingWindow {
public:
  fvkVolumeWindow(int width, int height);
  ~fvkVolumeWindow() override;

  fvkVolume* AddRawVolume(const std::string& name, const std::string& path,
                          const std::string& voxel_type, const double size[3],
                          const double spacing[3], const double origin[3]);
  fvkVolume* AddImageFileVolume(const std::string& name, const std::string& path,
                                const std::string& extension);
  fvkVolume* AddDicomVolume(const std::string& name, const std::string& folder);
  // Adds the volume's prop, boxes and planes, and starts the CPU mapper's
  // shading pass on other threads (FinishGradientEncodings waits for it).
  void AddVolumeToScene(fvkVolume* volume);
  // Waits for the shading passes that adds have started, so that none runs
  // on past the command that started it.
  void FinishGradientEncodings();
  void FitBoundingBoxToVolumes();
  void UpdateLabelCameras();

  fvkVolumeList Volumes;
  fvkSurfaceList VolumeViewSurfaces;
  vtkSmartPointer<fvkAxes3D> Crosshair;
  int MapperModeSetting = 0;
  int BlendModeSetting = 0;
  int ColorMapSetting = 0;
  double SlicePlaneOpacity = 0; // 1 opaque
  double MagnificationFactors[3] = {1, 1, 1};
  // What the last add operation had to tell the user, one problem per text
  // without the source's name: why it failed, or what the added volume shows
  // differently from its source (files left out, odd slice geometry).
  std::vector<std::string> LastAddNotes;
  // Whether the last add operation was refused because a volume of that
  // name is loaded already (the same file imported again).
  bool LastAddNameTaken = false;
  // A ray-cast frame of a big CT at a new size takes a second: the first
  // frame after a resize is coarse, its full-quality frame follows.
  std::unique_ptr<CoarseFrameAfterResize> ResizedFrames;
  // Frames in motion drawn with one sample a pixel, still ones smoothed.
  std::unique_ptr<MotionFrameSamples> MotionSamples;

private:
  fvkVolume* FinishAdd(fvkVolume* volume);
  fvkVolume* FailAdd(fvkVolume* volume);
};

} // namespace TVX
