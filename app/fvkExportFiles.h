#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace TVX {

// A path chosen in an export's save dialog, taken apart: the folder, the
// file name cut before its first '.', and the lower-cased extension of the
// file name (dots in parent folders do not count), without its dot.
struct ExportName {
  std::string folder;
  std::string base;
  std::string extension;
};
ExportName export_name_of(const std::string& chosen);

// The file of object index among several: folder/base_index.extension.
std::string numbered_export_path(const ExportName& name, std::size_t index,
                                 const std::string& extension);

// One volume's files: a VTK image data file alone (raw empty), or a
// MetaImage header and its data file.
struct VolumeExportFiles {
  std::string header;
  std::string raw;
};

// What exporting count volumes to the chosen path writes: the chosen file
// itself for one volume, numbered files for several. Empty for an extension
// no volume writer takes (anything but vti, mhd, mha and vol).
std::vector<VolumeExportFiles> volume_export_files(const std::string& chosen, std::size_t count);

// How the surface export writes.
enum class SurfaceExportKind {
  Ply,  // one PLY file per surface
  Stl,  // one STL file per surface (also for any extension not below)
  Obj,  // the whole surface view as prefix.obj and prefix.mtl
  Vrml, // the whole surface view as one file, likewise X3D and Open Inventor
  X3d,
  Iv,
  Nothing, // nothing is written (rib)
};

struct SurfaceExportPlan {
  SurfaceExportKind kind = SurfaceExportKind::Nothing;
  // Per-surface kinds: one file per surface in list order; whole-view kinds:
  // every file the exporter writes.
  std::vector<std::string> files;
  // The OBJ exporter's file prefix (folder/base).
  std::string prefix;
};

// A chosen path without extension gives STL files named ".stl".
SurfaceExportPlan surface_export_plan(const std::string& chosen, std::size_t count);

// Every slice image the slice export may write for a volume of that name
// and size next to the chosen path: name_s<i>, name_c<i>, name_a<i> with the
// chosen extension (".jpg" when it has none).
std::vector<std::string> slice_export_files(const std::string& chosen, const std::string& volume_name,
                                            const int dimensions[3]);

// The files a loaded volume was read from: its path, and for a MetaImage
// header the data file the header names.
std::vector<std::string> volume_source_files(const std::string& path);

// Those of files that name the same file as one of sources.
std::vector<std::string> files_among(const std::vector<std::string>& files,
                                     const std::vector<std::string>& sources);

// Those of files that exist already.
std::vector<std::string> existing_files(const std::vector<std::string>& files);

// The question asked before files are written over.
std::string replace_files_question(const std::vector<std::string>& existing);

} // namespace TVX
