#pragma once

class vtkCamera;
class vtkImageData;

namespace TVX {

// Turns the camera about its focal point to face an image one voxel thick,
// as its own slice view does: a sagittal image from the patient's left with
// the head up, a coronal one from the front with the head up, an axial one
// from above with the face up. Seen edge-on, such an image shows nothing.
// Leaves the camera alone for any other image; tells whether it turned it.
bool face_thin_image(vtkCamera* camera, vtkImageData* image);

} // namespace TVX
