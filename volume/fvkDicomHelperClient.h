#pragma once

#include <string>

namespace TVX {

class fvkDicomLoader;

// The helper program that does DICOM discovery, reading and writing for one
// folder in a process of its own: beside the running program first, else the
// one of the build tree this library was built with.
std::string dicom_helper_path();

// Runs the helper's load of folder and fills the loader from its results; its
// console lines come out on this program's streams in their order. A helper
// that the DICOM library aborted makes the load fail like any unreadable folder.
bool load_through_dicom_helper(fvkDicomLoader& loader, const std::string& folder);

// The helper's overlapped-slice export; 0 when it fails or is aborted.
int export_through_dicom_helper(const std::string& folder, const std::string& name, const std::string& axis);

} // namespace TVX
