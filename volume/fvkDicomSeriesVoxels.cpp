#include "fvkDicomSeriesVoxels.h"

#include <itkGDCMImageIO.h>
#include <itkImageFileReader.h>
#include <itkMetaDataObject.h>

#include <gdcmImageReader.h>
#include <gdcmRescaler.h>
#include <gdcmTrace.h>

#include <sched.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <thread>

namespace TVX {

namespace {

using SliceReader = itk::ImageFileReader<DicomFloatImage>;

// Runs task(i) for i in [0, count) on every core; stops handing out work once
// a task fails, and tells whether all succeeded.
template <class Task>
bool parallel_for(size_t count, Task task) {
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    for (size_t i; !failed && (i = next++) < count;)
      if (!task(i))
        failed = true;
  };
  const size_t workers = std::min<size_t>(static_cast<size_t>(worker_count()), count);
  std::vector<std::thread> threads;
  for (size_t k = 1; k < workers; ++k)
    threads.emplace_back(work);
  work();
  for (auto& thread : threads)
    thread.join();
  return !failed;
}

itk::GDCMImageIO::Pointer make_io() {
  auto io = itk::GDCMImageIO::New();
  io->SetGlobalWarningDisplay(false);
  io->LoadPrivateTagsOn();
  return io;
}

template <class T>
void cast_to_float(const char* values, float* out, size_t count) {
  const T* typed = reinterpret_cast<const T*>(values);
  for (size_t i = 0; i < count; ++i)
    out[i] = static_cast<float>(typed[i]);
}

bool cast_scalars_to_float(gdcm::PixelFormat::ScalarType type, const char* values, float* out, size_t count) {
  switch (type) {
  case gdcm::PixelFormat::INT8: cast_to_float<int8_t>(values, out, count); return true;
  case gdcm::PixelFormat::UINT8: cast_to_float<uint8_t>(values, out, count); return true;
  case gdcm::PixelFormat::INT12:
  case gdcm::PixelFormat::INT16: cast_to_float<int16_t>(values, out, count); return true;
  case gdcm::PixelFormat::UINT12:
  case gdcm::PixelFormat::UINT16: cast_to_float<uint16_t>(values, out, count); return true;
  case gdcm::PixelFormat::INT32: cast_to_float<int32_t>(values, out, count); return true;
  case gdcm::PixelFormat::UINT32: cast_to_float<uint32_t>(values, out, count); return true;
  case gdcm::PixelFormat::FLOAT32: cast_to_float<float>(values, out, count); return true;
  case gdcm::PixelFormat::FLOAT64: cast_to_float<double>(values, out, count); return true;
  default: return false;
  }
}

size_t bytes_per_value(gdcm::PixelFormat::ScalarType type) {
  switch (type) {
  case gdcm::PixelFormat::INT8:
  case gdcm::PixelFormat::UINT8: return 1;
  case gdcm::PixelFormat::INT12:
  case gdcm::PixelFormat::INT16:
  case gdcm::PixelFormat::UINT12:
  case gdcm::PixelFormat::UINT16: return 2;
  case gdcm::PixelFormat::INT32:
  case gdcm::PixelFormat::UINT32:
  case gdcm::PixelFormat::FLOAT32: return 4;
  case gdcm::PixelFormat::FLOAT64: return 8;
  default: return 0;
  }
}

// One slice as ITK's GDCM reader would give it in float: GDCM's buffer, the
// file's rescale through GDCM's rescaler into the type ITK picks, then a cast.
bool decode_slice(const std::string& file, size_t width, size_t height, float* out) {
  gdcm::ImageReader reader;
  reader.SetFileName(file.c_str());
  if (!reader.Read())
    return false;
  const gdcm::Image& image = reader.GetImage();
  const gdcm::PixelFormat format = image.GetPixelFormat();
  const unsigned int* dims = image.GetDimensions();
  if (image.GetNumberOfDimensions() != 2 || dims[0] != width || dims[1] != height ||
      format.GetSamplesPerPixel() != 1 ||
      image.GetPhotometricInterpretation() == gdcm::PhotometricInterpretation::PALETTE_COLOR)
    return false;
  const size_t count = width * height;
  const size_t stored_size = bytes_per_value(format.GetScalarType());
  if (stored_size == 0 || image.GetBufferLength() != count * stored_size)
    return false;

  std::vector<char> stored(image.GetBufferLength());
  if (!image.GetBuffer(stored.data()))
    return false;
  const double intercept = image.GetIntercept();
  const double slope = image.GetSlope();
  if (slope == 1.0 && intercept == 0.0)
    return cast_scalars_to_float(format.GetScalarType(), stored.data(), out, count);

  gdcm::Rescaler rescaler;
  rescaler.SetIntercept(intercept);
  rescaler.SetSlope(slope);
  rescaler.SetPixelFormat(format);
  const gdcm::PixelFormat::ScalarType real_type = rescaler.ComputeInterceptSlopePixelType();
  const size_t real_size = bytes_per_value(real_type);
  if (real_size == 0)
    return false;
  std::vector<char> real(count * real_size);
  if (!rescaler.Rescale(real.data(), stored.data(), stored.size()))
    return false;
  return cast_scalars_to_float(real_type, real.data(), out, count);
}

} // namespace

int worker_count() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof(cores), &cores) == 0)
    return std::max(1, CPU_COUNT(&cores));
  return std::max(1u, std::thread::hardware_concurrency());
}

fvkDicomSeriesVoxels::~fvkDicomSeriesVoxels() { Release(); }

void fvkDicomSeriesVoxels::Release() {
  if (Voxels)
    munmap(Voxels, MappedBytes);
  Voxels = nullptr;
  MappedBytes = 0;
}

bool fvkDicomSeriesVoxels::ReadFirstAndLast(const std::vector<std::string>& files) {
  try {
    auto first = SliceReader::New();
    first->SetImageIO(make_io());
    first->SetFileName(files.front());
    first->Update();
    const DicomFloatImage* image = first->GetOutput();
    const auto size = image->GetLargestPossibleRegion().GetSize();
    if (size[0] < 2 || size[1] < 2 || size[2] != 1 || image->GetNumberOfComponentsPerPixel() != 1)
      return false;
    Size = {{size[0], size[1], files.size()}};
    Spacing = image->GetSpacing();
    Origin = image->GetOrigin();
    Direction = image->GetDirection();
    FirstSliceHeader = first->GetImageIO()->GetMetaDataDictionary();
    FirstSlice.assign(image->GetBufferPointer(), image->GetBufferPointer() + SliceVoxels());

    // The slice pitch comes from the first and last positions, as ITK's
    // series reader takes it; the direction stays the first slice's (the
    // reader forces an orthogonal one).
    using Position = itk::Array<double>;
    Position first_position(3), last_position(3);
    for (unsigned j = 0; j < 3; ++j)
      first_position[j] = Origin[j];
    itk::ExposeMetaData<Position>(FirstSliceHeader, "ITK_ImageOrigin", first_position);

    auto last = SliceReader::New();
    last->SetImageIO(make_io());
    last->SetFileName(files.back());
    last->UpdateOutputInformation();
    for (unsigned j = 0; j < 3; ++j)
      last_position[j] = last->GetOutput()->GetOrigin()[j];
    itk::ExposeMetaData<Position>(last->GetImageIO()->GetMetaDataDictionary(), "ITK_ImageOrigin", last_position);

    itk::Vector<double, 3> step;
    for (unsigned j = 0; j < 3; ++j)
      step[j] = last_position[j] - first_position[j];
    const double length = step.GetNorm();
    if (itk::Math::AlmostEquals(length, 0.0)) {
      Spacing[2] = 1.0;
    } else {
      Spacing[2] = length / static_cast<double>(files.size() - 1);
    }
  } catch (const itk::ExceptionObject&) {
    return false;
  }
  return true;
}

bool fvkDicomSeriesVoxels::Allocate() {
  MappedBytes = VoxelCount() * sizeof(float);
  void* memory = mmap(nullptr, MappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    MappedBytes = 0;
    return false;
  }
  Voxels = static_cast<float*>(memory);
  return true;
}

bool fvkDicomSeriesVoxels::Read(const std::vector<std::string>& files) {
  Release();
  if (files.size() < 2)
    return false;
  gdcm::Trace::WarningOff();
  // The first file goes through ITK itself: it gives the header, the
  // geometry, and sets GDCM's global rescale options as ITK wants them.
  if (!ReadFirstAndLast(files) || !Allocate())
    return false;
  std::copy(FirstSlice.begin(), FirstSlice.end(), Voxels);
  FirstSlice = {};
  const size_t width = Size[0], height = Size[1], slice = SliceVoxels();
  const bool read = parallel_for(files.size() - 1, [&](size_t i) {
    return decode_slice(files[i + 1], width, height, Voxels + (i + 1) * slice);
  });
  if (!read)
    Release();
  return read;
}

DicomImage::Pointer fvkDicomSeriesVoxels::RescaleToUnsignedShort() {
  if (!Voxels)
    return nullptr;
  const size_t slice = SliceVoxels(), slices = Size[2];

  std::vector<float> minima(slices), maxima(slices);
  parallel_for(slices, [&](size_t k) {
    const auto range = std::minmax_element(Voxels + k * slice, Voxels + (k + 1) * slice);
    minima[k] = *range.first;
    maxima[k] = *range.second;
    return true;
  });
  const float minimum = *std::min_element(minima.begin(), minima.end());
  const float maximum = *std::max_element(maxima.begin(), maxima.end());

  // ITK's intensity rescale, term for term: scale and shift in double, the
  // product truncated to the output type and clamped.
  double scale = 0.0;
  if (itk::Math::NotAlmostEquals(minimum, maximum))
    scale = 65535.0 / (static_cast<double>(maximum) - static_cast<double>(minimum));
  else if (itk::Math::NotAlmostEquals(maximum, 0.0f))
    scale = 65535.0 / static_cast<double>(maximum);
  const double shift = 0.0 - static_cast<double>(minimum) * scale;

  auto output = DicomImage::New();
  DicomImage::RegionType region;
  region.SetSize(Size);
  output->SetRegions(region);
  output->SetSpacing(Spacing);
  output->SetOrigin(Origin);
  output->SetDirection(Direction);
  output->Allocate(false);
  unsigned short* target = output->GetBufferPointer();

  const size_t page = 4096;
  parallel_for(slices, [&](size_t k) {
    const float* in = Voxels + k * slice;
    unsigned short* out = target + k * slice;
    for (size_t i = 0; i < slice; ++i) {
      const double value = static_cast<double>(in[i]) * scale + shift;
      auto result = static_cast<unsigned short>(value);
      result = result > 65535 ? 65535 : result;
      out[i] = result;
    }
    // Hand the converted float pages back at once, so the two volumes are
    // never whole at the same time.
    const size_t begin = (reinterpret_cast<size_t>(in) + page - 1) / page * page;
    const size_t end = reinterpret_cast<size_t>(in + slice) / page * page;
    if (end > begin)
      madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
    return true;
  });
  Release();
  return output;
}

DicomFloatImage::Pointer fvkDicomSeriesVoxels::AsImage() const {
  if (!Voxels)
    return nullptr;
  auto image = DicomFloatImage::New();
  DicomFloatImage::RegionType region;
  region.SetSize(Size);
  image->SetRegions(region);
  image->SetSpacing(Spacing);
  image->SetOrigin(Origin);
  image->SetDirection(Direction);
  image->GetPixelContainer()->SetImportPointer(Voxels, VoxelCount(), false);
  return image;
}

} // namespace TVX
