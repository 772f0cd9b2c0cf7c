/*
 * Puts each DICOM file through two decodes, GDCM's own and ITK's, and throws the pixels away,
 * since the point is whether the process gets through them. A file that either reader refuses is
 * passed over and the loop goes on to the next. Nothing is reported back but the announcements.
 */
#include "DicomFileCheck.h"

#include "fvkDicomLoader.h"

#include <itkGDCMImageIO.h>
#include <itkImageFileReader.h>

#include <gdcmImageHelper.h>
#include <gdcmImageReader.h>
#include <gdcmTrace.h>

#include <vector>

namespace TVX {

namespace {

// The decode of the loader's parallel path.
void decode_with_gdcm(const std::string& file, std::vector<char>& pixels) {
  gdcm::ImageReader reader;
  reader.SetFileName(file.c_str());
  if (!reader.Read())
    return;
  const gdcm::Image& image = reader.GetImage();
  try {
    // The length follows from the file's header, so a damaged one can ask for more than there is;
    // read_with_itk still tries the file.
    pixels.resize(image.GetBufferLength());
  } catch (const std::bad_alloc&) {
    return;
  }
  image.GetBuffer(pixels.data());
}

// The read of its general path, which takes other roads through GDCM.
void read_with_itk(const std::string& file) {
  try {
    auto io = itk::GDCMImageIO::New();
    io->SetGlobalWarningDisplay(false);
    io->LoadPrivateTagsOn();
    if (!io->CanReadFile(file.c_str()))
      return;
    auto reader = itk::ImageFileReader<DicomFloatImage>::New();
    reader->SetGlobalWarningDisplay(false);
    reader->SetImageIO(io);
    reader->SetFileName(file);
    reader->Update();
  } catch (const std::exception&) {
  }
}

} // namespace

void read_dicom_files_one_by_one(const std::vector<std::string>& files,
                                 const std::function<void(const std::string&)>& announce) {
  // Process-wide settings, hence made once, before the first read.
  gdcm::Trace::WarningOff();
  itk::Object::GlobalWarningDisplayOff();
  gdcm::ImageHelper::SetForceRescaleInterceptSlope(true);
  // Shared by all files, so that it is not allocated anew for each.
  std::vector<char> pixels;
  for (const std::string& file : files) {
    announce(file);
    decode_with_gdcm(file, pixels);
    read_with_itk(file);
  }
}

} // namespace TVX
