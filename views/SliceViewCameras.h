#pragma once

namespace TVX {

// Where each slice view's camera stands and which way is up, for volumes
// whose grid points toward the patient's Right, Anterior and Superior (how
// every volume is loaded). The views follow the radiological convention:
// axial seen from the feet with anterior at the top, coronal seen from the
// front with superior at the top (both with the patient's right on the
// screen's left), sagittal seen from the patient's left with anterior on the
// left and superior at the top.
struct SliceViewCamera {
  double Toward[3]; // from the focal point toward the camera
  double ViewUp[3];
};

// By slice orientation: 0 sagittal, 1 coronal, 2 axial; null for others.
const SliceViewCamera* slice_view_camera(int orientation);

} // namespace TVX
