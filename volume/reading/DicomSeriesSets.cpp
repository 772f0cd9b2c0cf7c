/*
 * Groups a folder's DICOM files into series from their headers alone. The constructor parses the
 * headers in parallel, then hands them one by one to the GDCM helper it derives from. The two
 * getters afterwards walk the helper's file sets and name each set by the identifier computed from
 * its first file. Both move the one cursor the helper keeps for that walk, so they must not run at
 * the same time on one object.
 */
#include "DicomSeriesSets.h"

#include "ParallelFor.h"

#include <gdcmDirectory.h>

#include <set>

namespace TVX {

DicomSeriesSets::DicomSeriesSets(const std::string& folder, const HeaderVisitor& visit) {
  // The calls itk::GDCMSeriesFileNames makes given series details and a
  // folder, in its order.
  SetUseSeriesDetails(true);
  CreateDefaultUniqueSeriesIdentifier();
  Clear();
  SetUseSeriesDetails(true);

  gdcm::Directory directory;
  directory.Load(folder, false);
  const gdcm::Directory::FilenamesType& files = directory.GetFilenames();
  std::vector<gdcm::SmartPointer<gdcm::FileWithName>> headers(files.size());
  const gdcm::Tag pixel_data(0x7fe0, 0x0010);
  const std::set<gdcm::Tag> skipped{pixel_data};
  // Each index writes only its own slot, so the slots need no lock; a file that cannot be parsed
  // leaves its slot null and is passed over below.
  parallel_for(files.size(), [&](size_t i) {
    gdcm::Reader reader;
    reader.SetFileName(files[i].c_str());
    if (reader.ReadUpToTag(pixel_data, skipped)) {
      headers[i] = new gdcm::FileWithName(reader.GetFile());
      headers[i]->filename = files[i];
      if (visit)
        visit(files[i], reader);
    }
    return true;
  });
  // Added in the folder's order, as the discovery adds them: the order of
  // equal positions depends on it.
  for (auto& header : headers)
    if (header)
      AddFile(*header);
}

std::vector<std::string> DicomSeriesSets::GetSeriesUIDs() {
  std::vector<std::string> identifiers;
  for (gdcm::FileList* files = GetFirstSingleSerieUIDFileSet(); files; files = GetNextSingleSerieUIDFileSet())
    if (!files->empty())
      identifiers.push_back(CreateUniqueSeriesIdentifier((*files)[0]).c_str());
  return identifiers;
}

std::vector<std::string> DicomSeriesSets::GetFileNames(const std::string& identifier) {
  std::vector<std::string> names;
  gdcm::FileList* files = GetFirstSingleSerieUIDFileSet();
  while (files && (files->empty() || CreateUniqueSeriesIdentifier((*files)[0]).c_str() != identifier))
    files = GetNextSingleSerieUIDFileSet();
  // An identifier that no set has gives an empty list.
  if (!files)
    return names;
  OrderFileList(files);
  for (const auto& file : *files)
    names.push_back(file->filename);
  return names;
}

} // namespace TVX
