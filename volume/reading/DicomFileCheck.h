#pragma once

#include <functional>
#include <string>
#include <vector>

namespace TVX {

// Reads each file as a folder load would (whole header, then the pixels of
// an image), one after the other, after announcing it. Run in the helper: a
// file on which the DICOM library aborts ends the process right after its
// announcement, which names it.
void read_dicom_files_one_by_one(const std::vector<std::string>& files,
                                 const std::function<void(const std::string&)>& announce);

} // namespace TVX
