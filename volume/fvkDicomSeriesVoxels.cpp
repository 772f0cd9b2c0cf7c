#include "fvkDicomSeriesVoxels.h"

#include <itkGDCMImageIO.h>
#include <itkImageFileReader.h>
#include <itkMetaDataObject.h>

#include <gdcmImageHelper.h>
#include <gdcmImageReader.h>
#include <gdcmRescaler.h>
#include <gdcmTrace.h>

#include <sched.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

namespace TVX {

namespace {

using SliceReader = itk::ImageFileReader<DicomFloatImage>;

// Runs task(i) for i in [0, count), handed out in order to every core; stops
// handing out work once a task fails, and tells whether all succeeded.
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
bool decode_slice(const std::string& file, std::vector<float>& out, unsigned& width, unsigned& height) {
  gdcm::ImageReader reader;
  reader.SetFileName(file.c_str());
  if (!reader.Read())
    return false;
  const gdcm::Image& image = reader.GetImage();
  const gdcm::PixelFormat format = image.GetPixelFormat();
  const unsigned int* dims = image.GetDimensions();
  if (image.GetNumberOfDimensions() != 2 || format.GetSamplesPerPixel() != 1 ||
      image.GetPhotometricInterpretation() == gdcm::PhotometricInterpretation::PALETTE_COLOR)
    return false;
  width = dims[0];
  height = dims[1];
  const size_t count = size_t(width) * height;
  const size_t stored_size = bytes_per_value(format.GetScalarType());
  if (count == 0 || stored_size == 0 || image.GetBufferLength() != count * stored_size)
    return false;

  thread_local std::vector<char> stored, real;
  stored.resize(image.GetBufferLength());
  if (!image.GetBuffer(stored.data()))
    return false;
  out.resize(count);
  const double intercept = image.GetIntercept();
  const double slope = image.GetSlope();
  if (slope == 1.0 && intercept == 0.0)
    return cast_scalars_to_float(format.GetScalarType(), stored.data(), out.data(), count);

  gdcm::Rescaler rescaler;
  rescaler.SetIntercept(intercept);
  rescaler.SetSlope(slope);
  rescaler.SetPixelFormat(format);
  const gdcm::PixelFormat::ScalarType real_type = rescaler.ComputeInterceptSlopePixelType();
  const size_t real_size = bytes_per_value(real_type);
  if (real_size == 0)
    return false;
  real.resize(count * real_size);
  if (!rescaler.Rescale(real.data(), stored.data(), stored.size()))
    return false;
  return cast_scalars_to_float(real_type, real.data(), out.data(), count);
}

itk::GDCMImageIO::Pointer make_io() {
  auto io = itk::GDCMImageIO::New();
  io->SetGlobalWarningDisplay(false);
  io->LoadPrivateTagsOn();
  return io;
}

// The image information of one file as ITK's reader gives it (header only).
SliceReader::Pointer read_information(const std::string& file) {
  auto reader = SliceReader::New();
  reader->SetImageIO(make_io());
  reader->SetFileName(file);
  reader->UpdateOutputInformation();
  return reader;
}

void hand_back_pages(const void* buffer, size_t bytes) {
  const size_t page = 4096;
  const size_t begin = (reinterpret_cast<size_t>(buffer) + page - 1) / page * page;
  const size_t end = (reinterpret_cast<size_t>(buffer) + bytes) / page * page;
  if (end > begin)
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

} // namespace

int worker_count() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof(cores), &cores) == 0)
    return std::max(1, CPU_COUNT(&cores));
  return std::max(1u, std::thread::hardware_concurrency());
}

void prefer_huge_pages(void* buffer, size_t bytes) {
  const size_t huge = size_t(2) << 20;
  const size_t begin = (reinterpret_cast<size_t>(buffer) + huge - 1) / huge * huge;
  const size_t end = (reinterpret_cast<size_t>(buffer) + bytes) / huge * huge;
  if (end > begin)
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

fvkDicomSeriesVoxels::~fvkDicomSeriesVoxels() { Release(); }

void fvkDicomSeriesVoxels::Release() {
  if (Voxels)
    munmap(Voxels, MappedBytes);
  Voxels = nullptr;
  MappedBytes = 0;
}

bool fvkDicomSeriesVoxels::ReadHeaders(const std::string& first, const std::string& last) {
  try {
    SliceReader::Pointer reader = read_information(first);
    const DicomFloatImage* image = reader->GetOutput();
    HeaderSize = image->GetLargestPossibleRegion().GetSize();
    HeaderComponents = image->GetNumberOfComponentsPerPixel();
    Spacing = image->GetSpacing();
    Origin = image->GetOrigin();
    Direction = image->GetDirection();
    FirstSliceHeader = reader->GetImageIO()->GetMetaDataDictionary();
    if (last.empty())
      return true;
    SliceReader::Pointer last_reader = read_information(last);
    LastOrigin = last_reader->GetOutput()->GetOrigin();
    return true;
  } catch (const itk::ExceptionObject&) {
    return false;
  }
}

bool fvkDicomSeriesVoxels::StoreSlice(size_t index, const std::vector<float>& slice, unsigned width,
                                      unsigned height) {
  {
    // The first slice decoded sets the size every other must have.
    std::lock_guard<std::mutex> guard(Allocation);
    if (!Voxels) {
      Size[0] = width;
      Size[1] = height;
      MappedBytes = VoxelCount() * sizeof(float);
      void* memory = mmap(nullptr, MappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (memory == MAP_FAILED) {
        MappedBytes = 0;
        return false;
      }
      Voxels = static_cast<float*>(memory);
      prefer_huge_pages(Voxels, MappedBytes);
    } else if (Size[0] != width || Size[1] != height) {
      return false;
    }
  }
  std::copy(slice.begin(), slice.end(), Voxels + index * SliceVoxels());
  float minimum = slice.front(), maximum = slice.front();
  for (const float value : slice) {
    minimum = value < minimum ? value : minimum;
    maximum = value > maximum ? value : maximum;
  }
  SliceMinima[index] = minimum;
  SliceMaxima[index] = maximum;
  return true;
}

bool fvkDicomSeriesVoxels::Read(const std::vector<std::string>& files) {
  Release();
  if (files.size() < 2)
    return false;
  gdcm::Trace::WarningOff();
  // What ITK's reader sets before GDCM decodes for it.
  gdcm::ImageHelper::SetForceRescaleInterceptSlope(true);

  Size = {{0, 0, files.size()}};
  SliceMinima.assign(files.size(), 0.0f);
  SliceMaxima.assign(files.size(), 0.0f);
  // Task 0 reads the headers through ITK; the others decode one file each.
  const bool read = parallel_for(files.size() + 1, [&](size_t task) {
    if (task == 0)
      return ReadHeaders(files.front(), files.back());
    thread_local std::vector<float> slice;
    unsigned width = 0, height = 0;
    return decode_slice(files[task - 1], slice, width, height) && StoreSlice(task - 1, slice, width, height);
  });
  if (!read || HeaderSize[0] != Size[0] || HeaderSize[1] != Size[1] || HeaderSize[2] != 1 ||
      HeaderComponents != 1 || Size[0] < 2 || Size[1] < 2) {
    Release();
    return false;
  }

  // The slice pitch comes from the first and last positions, as ITK's series
  // reader takes it; the direction stays the first slice's (the reader
  // forces an orthogonal one).
  itk::Vector<double, 3> step;
  for (unsigned j = 0; j < 3; ++j)
    step[j] = LastOrigin[j] - Origin[j];
  const double length = step.GetNorm();
  Spacing[2] = itk::Math::AlmostEquals(length, 0.0) ? 1.0 : length / static_cast<double>(files.size() - 1);
  return true;
}

DicomImage::Pointer fvkDicomSeriesVoxels::RescaleToUnsignedShort(unsigned short* target) {
  if (!Voxels)
    return nullptr;
  const size_t slice = SliceVoxels(), slices = Size[2];
  const float minimum = *std::min_element(SliceMinima.begin(), SliceMinima.end());
  const float maximum = *std::max_element(SliceMaxima.begin(), SliceMaxima.end());

  // ITK's intensity rescale, term for term: scale and shift in double, the
  // product truncated to the output type.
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
  if (target) {
    output->GetPixelContainer()->SetImportPointer(target, VoxelCount(), false);
  } else {
    output->Allocate(false);
    target = output->GetBufferPointer();
    prefer_huge_pages(target, VoxelCount() * sizeof(unsigned short));
  }

  parallel_for(slices, [&](size_t k) {
    const float* in = Voxels + k * slice;
    unsigned short* out = target + k * slice;
    for (size_t i = 0; i < slice; ++i)
      out[i] = static_cast<unsigned short>(static_cast<double>(in[i]) * scale + shift);
    hand_back_pages(in, slice * sizeof(float));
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
