#include "fvkExportFiles.h"

#include "FolderFiles.h"
#include "Fle_Strings.h"
#include "fvkImportRules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace TVX {

namespace fs = std::filesystem;

namespace {

bool is_metaimage_extension(const std::string& extension) {
  return extension == "mhd" || extension == "mha" || extension == "vol";
}

// The path of the chosen name with another extension, or numbered.
std::string export_path(const ExportName& name, const std::string& stem, const std::string& extension) {
  return name.folder + "/" + stem + "." + extension;
}

// The data file a MetaImage header names; empty when the data is inside the
// header ("LOCAL") or spread over a list or pattern of files.
std::string metaimage_data_file(const std::string& header) {
  // Only the start of a plain file is read: the header may have been
  // replaced by a pipe or by a line that never ends since it was loaded.
  if (regular_file_size(header) < 0)
    return {};
  std::ifstream file(header, std::ios::binary);
  std::string start(1 << 16, '\0');
  file.read(start.data(), static_cast<std::streamsize>(start.size()));
  start.resize(static_cast<size_t>(file.gcount()));
  std::istringstream in(start);
  std::string line;
  while (std::getline(in, line)) {
    const auto equals = line.find('=');
    if (equals == std::string::npos || trim(line.substr(0, equals)) != "ElementDataFile")
      continue;
    const std::string file = trim(line.substr(equals + 1));
    if (file.empty() || file == "LOCAL" || file.rfind("LIST", 0) == 0 || file.find('%') != std::string::npos)
      return {};
    return fs::path(file).is_absolute() ? file : replace_file_name(header, file);
  }
  return {};
}

// MetaImage reads a '%' in a data file name as a numbered pattern of slice
// files (and MetaIO's writer hands the name to printf): the data file of a
// header named with one gets a '_' there instead.
std::string metaimage_data_stem(const std::string& stem) {
  std::string data = stem;
  std::replace(data.begin(), data.end(), '%', '_');
  return data;
}

fs::path comparable(const std::string& path) {
  std::error_code error;
  const fs::path canonical = fs::weakly_canonical(path, error);
  return error ? fs::path(path).lexically_normal() : canonical;
}

} // namespace

ExportName export_name_of(const std::string& chosen) {
  return {get_directory(chosen), get_base_name(chosen), file_extension_lower(chosen)};
}

std::string numbered_export_path(const ExportName& name, std::size_t index, const std::string& extension) {
  return export_path(name, name.base + "_" + std::to_string(index), extension);
}

std::vector<VolumeExportFiles> volume_export_files(const std::string& chosen, std::size_t count) {
  const ExportName name = export_name_of(chosen);
  if (count == 0 || (name.extension != "vti" && !is_metaimage_extension(name.extension)))
    return {};
  // A .mha file holds its voxels itself: MetaImage writes a header with a
  // separate data file under .mhd whatever name it is given.
  // For the same reason a header asked for as .vol is written as .mhd.
  const bool separate_data = name.extension == "mhd" || name.extension == "vol";
  if (count == 1) {
    const std::string header = name.extension == "vol" ? export_path(name, name.base, "mhd") : chosen;
    return {{header, separate_data ? export_path(name, metaimage_data_stem(name.base), "raw") : std::string()}};
  }
  const std::string header_extension = name.extension == "vol" ? "mhd" : name.extension;
  std::vector<VolumeExportFiles> files;
  for (std::size_t i = 0; i < count; ++i)
    files.push_back({numbered_export_path(name, i, header_extension),
                     separate_data ? export_path(name, metaimage_data_stem(name.base + "_" + std::to_string(i)), "raw")
                                   : std::string()});
  return files;
}

SurfaceExportPlan surface_export_plan(const std::string& chosen, std::size_t count) {
  const ExportName name = export_name_of(chosen);
  const std::string extension = name.extension.empty() ? "stl" : name.extension;
  SurfaceExportPlan plan;
  if (extension == "rib")
    return plan;
  if (extension == "obj") {
    plan.kind = SurfaceExportKind::Obj;
    plan.prefix = name.folder + "/" + name.base;
    plan.files = {plan.prefix + ".obj", plan.prefix + ".mtl"};
    return plan;
  }
  if (extension == "wrl" || extension == "x3d" || extension == "iv") {
    plan.kind = extension == "wrl" ? SurfaceExportKind::Vrml
                : extension == "x3d" ? SurfaceExportKind::X3d
                                     : SurfaceExportKind::Iv;
    plan.files = {numbered_export_path(name, 0, extension)};
    return plan;
  }
  plan.kind = extension == "ply" ? SurfaceExportKind::Ply : SurfaceExportKind::Stl;
  for (std::size_t i = 0; i < count; ++i)
    plan.files.push_back(numbered_export_path(name, i, extension));
  return plan;
}

std::vector<std::string> slice_export_files(const std::string& chosen, const std::string& volume_name,
                                            const int dimensions[3]) {
  const std::string found = file_extension(chosen);
  const std::string extension = found.empty() ? ".jpg" : "." + found;
  std::vector<std::string> files;
  const char* const tags[3] = {"_s", "_c", "_a"};
  for (int axis = 0; axis < 3; ++axis)
    for (int i = 0; i < dimensions[axis]; ++i)
      files.push_back(replace_file_name(chosen, volume_name + tags[axis] + std::to_string(i) + extension));
  return files;
}

std::vector<std::string> volume_source_files(const std::string& path) {
  if (path.empty())
    return {};
  std::vector<std::string> files = {path};
  const std::string extension = file_extension_lower(path);
  if (extension == "mhd" || extension == "mha")
    if (std::string data = metaimage_data_file(path); !data.empty())
      files.push_back(data);
  return files;
}

std::vector<std::string> files_among(const std::vector<std::string>& files,
                                     const std::vector<std::string>& sources) {
  std::vector<fs::path> source_paths;
  for (const std::string& source : sources)
    source_paths.push_back(comparable(source));
  std::vector<std::string> found;
  for (const std::string& file : files) {
    const fs::path path = comparable(file);
    for (const fs::path& source : source_paths)
      if (path == source) {
        found.push_back(file);
        break;
      }
  }
  return found;
}

std::vector<std::string> existing_files(const std::vector<std::string>& files) {
  std::vector<std::string> existing;
  std::error_code error;
  for (const std::string& file : files)
    if (fs::exists(file, error))
      existing.push_back(file);
  return existing;
}

std::string replace_files_question(const std::vector<std::string>& existing) {
  constexpr std::size_t named = 4;
  std::string text = existing.size() == 1 ? "This file exists already:<br>"
                                          : std::to_string(existing.size()) + " files exist already:<br>";
  for (std::size_t i = 0; i < existing.size() && i < named; ++i)
    text += escape_html(existing[i]) + "<br>";
  if (existing.size() > named)
    text += "... and " + std::to_string(existing.size() - named) + " more<br>";
  return text + "Do you want to replace " + (existing.size() == 1 ? "it" : "them") + "?";
}

} // namespace TVX
