// Exported volumes carry the patient's true geometry: markers burnt into
// copies of real series at places worked out from the DICOM headers alone
// are found at those places by plain ITK and plain VTK in the exports, and
// our own import of an export shows what the DICOM showed.
#include "DicomSeriesGeometry.h"
#include "TestData.h"
#include "fvkVolumeData.h"

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageRegionConstIteratorWithIndex.h>
#include <itkMetaImageIO.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkXMLImageDataReader.h>

#include <gdcmReader.h>
#include <gdcmWriter.h>

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace TVX;
using namespace TVX::testing;
namespace fs = std::filesystem;

namespace {

using GeometryPoint = std::array<double, 3>;

double distance(const GeometryPoint& a, const GeometryPoint& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

std::vector<double> numbers_of(const std::string& text) {
  std::vector<double> numbers;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, '\\'))
    numbers.push_back(std::stod(item));
  return numbers;
}

// A US element's value (every series here is little endian).
int unsigned_short_of(const gdcm::DataSet& header, const gdcm::Tag& tag) {
  const gdcm::ByteValue* value = header.GetDataElement(tag).GetByteValue();
  if (!value || value->GetLength() < 2)
    return -1;
  const auto* bytes = reinterpret_cast<const unsigned char*>(value->GetPointer());
  return bytes[0] | bytes[1] << 8;
}

// One slice file of a series copy, with its place as its header says.
struct SliceFile {
  std::string path;
  gdcm::Reader reader;
  GeometryPoint position{}, row{}, column{};
  double row_spacing = 0, column_spacing = 0; // between rows, between columns
  int rows = 0, columns = 0;

  GeometryPoint patient_position(double r, double c) const {
    GeometryPoint p;
    for (int k = 0; k < 3; ++k)
      p[k] = position[k] + row[k] * c * column_spacing + column[k] * r * row_spacing;
    return p;
  }
};

// A marker: the pixel of a slice file nearest to a wanted place.
struct Marker {
  const char* side;
  std::size_t file = 0;
  int row = 0, column = 0;
  GeometryPoint position{};
};

enum Side { LeftSide, AnteriorSide, SuperiorSide };

// A copy of a real series with a marker burnt in on some of the patient's
// left, anterior and superior sides; the markers hold the copy's brightest
// value, twice any other, so that they stay brightest where an image
// stretches them between neighbours.
class MarkedSeries {
public:
  MarkedSeries(const std::string& source, const std::string& folder,
               const std::vector<Side>& marked = {LeftSide, AnteriorSide, SuperiorSide})
      : marked_(marked) {
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(source)) {
      const std::string copy = folder + "/" + entry.path().filename().string();
      fs::copy_file(entry.path(), copy);
      auto slice = std::make_unique<SliceFile>();
      slice->path = copy;
      slice->reader.SetFileName(copy.c_str());
      if (!slice->reader.Read())
        continue;
      const gdcm::DataSet& header = slice->reader.GetFile().GetDataSet();
      const auto position = numbers_of(dicom_element_text(header, gdcm::Tag(0x0020, 0x0032)));
      const auto orientation = numbers_of(dicom_element_text(header, gdcm::Tag(0x0020, 0x0037)));
      const auto spacing = numbers_of(dicom_element_text(header, gdcm::Tag(0x0028, 0x0030)));
      if (position.size() != 3 || orientation.size() != 6 || spacing.size() != 2)
        continue;
      for (int k = 0; k < 3; ++k) {
        slice->position[k] = position[k];
        slice->row[k] = orientation[k];
        slice->column[k] = orientation[3 + k];
      }
      slice->row_spacing = spacing[0];
      slice->column_spacing = spacing[1];
      slice->rows = unsigned_short_of(header, gdcm::Tag(0x0028, 0x0010));
      slice->columns = unsigned_short_of(header, gdcm::Tag(0x0028, 0x0011));
      slices.push_back(std::move(slice));
    }
    place_markers();
    burn();
  }

  std::vector<std::unique_ptr<SliceFile>> slices;
  std::vector<Marker> markers;

private:
  std::vector<Side> marked_;

  // Each marker goes 35% of the series' extent from its middle toward its
  // side (LPS: left +x, anterior -y, superior +z).
  void place_markers() {
    GeometryPoint low, high;
    low.fill(std::numeric_limits<double>::max());
    high.fill(std::numeric_limits<double>::lowest());
    for (const auto& slice : slices)
      for (double r : {0.0, slice->rows - 1.0})
        for (double c : {0.0, slice->columns - 1.0}) {
          const GeometryPoint p = slice->patient_position(r, c);
          for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], p[k]);
            high[k] = std::max(high[k], p[k]);
          }
        }
    const std::pair<const char*, GeometryPoint> sides[] = {
        {"left", {1, 0, 0}}, {"anterior", {0, -1, 0}}, {"superior", {0, 0, 1}}};
    for (const Side marked_side : marked_) {
      const auto& [side, toward] = sides[marked_side];
      GeometryPoint wanted;
      for (int k = 0; k < 3; ++k)
        wanted[k] = (low[k] + high[k]) / 2 + toward[k] * 0.35 * (high[k] - low[k]);
      Marker best{side};
      double best_distance = std::numeric_limits<double>::max();
      for (std::size_t f = 0; f < slices.size(); ++f) {
        const SliceFile& slice = *slices[f];
        double along_row = 0, along_column = 0;
        for (int k = 0; k < 3; ++k) {
          along_row += (wanted[k] - slice.position[k]) * slice.row[k];
          along_column += (wanted[k] - slice.position[k]) * slice.column[k];
        }
        const int c = std::clamp(static_cast<int>(std::lround(along_row / slice.column_spacing)), 0, slice.columns - 1);
        const int r = std::clamp(static_cast<int>(std::lround(along_column / slice.row_spacing)), 0, slice.rows - 1);
        const GeometryPoint p = slice.patient_position(r, c);
        if (distance(p, wanted) < best_distance) {
          best_distance = distance(p, wanted);
          best.file = f;
          best.row = r;
          best.column = c;
          best.position = p;
        }
      }
      markers.push_back(best);
    }
  }

  // Every value is kept below the marker's, the largest the stored bits
  // hold, so that the markers alone come out brightest whatever the rescale.
  void burn() {
    for (std::size_t f = 0; f < slices.size(); ++f) {
      SliceFile& slice = *slices[f];
      gdcm::DataSet& header = slice.reader.GetFile().GetDataSet();
      const int bits = unsigned_short_of(header, gdcm::Tag(0x0028, 0x0101));
      const bool is_signed = unsigned_short_of(header, gdcm::Tag(0x0028, 0x0103)) == 1;
      const int marker = is_signed ? (1 << (bits - 1)) - 1 : (1 << bits) - 1;
      gdcm::DataElement pixels = header.GetDataElement(gdcm::Tag(0x7fe0, 0x0010));
      const gdcm::ByteValue* stored = pixels.GetByteValue();
      ASSERT_TRUE(stored) << slice.path << ": compressed pixels";
      ASSERT_EQ(stored->GetLength(), std::size_t(slice.rows) * slice.columns * 2) << slice.path;
      std::vector<int16_t> values(std::size_t(slice.rows) * slice.columns);
      std::memcpy(values.data(), stored->GetPointer(), values.size() * 2);
      for (int16_t& value : values) {
        const int v = is_signed ? value : static_cast<uint16_t>(value);
        value = static_cast<int16_t>(std::min(v, marker / 2));
      }
      for (const Marker& m : markers)
        if (m.file == f)
          values[std::size_t(m.row) * slice.columns + m.column] = static_cast<int16_t>(marker);
      pixels.SetByteValue(reinterpret_cast<const char*>(values.data()), static_cast<uint32_t>(values.size() * 2));
      header.Replace(pixels);
      gdcm::Writer writer;
      writer.SetFile(slice.reader.GetFile());
      writer.SetFileName(slice.path.c_str());
      ASSERT_TRUE(writer.Write()) << slice.path;
    }
  }
};

// The patient positions of the brightest voxels of an exported file.
std::vector<GeometryPoint> brightest_by_itk(const std::string& path) {
  using Image = itk::Image<float, 3>;
  auto reader = itk::ImageFileReader<Image>::New();
  reader->SetFileName(path);
  reader->SetImageIO(itk::MetaImageIO::New());
  reader->Update();
  Image* image = reader->GetOutput();
  const float* first = image->GetBufferPointer();
  const float brightest = *std::max_element(first, first + image->GetLargestPossibleRegion().GetNumberOfPixels());
  std::vector<GeometryPoint> found;
  for (itk::ImageRegionConstIteratorWithIndex<Image> it(image, image->GetLargestPossibleRegion()); !it.IsAtEnd(); ++it)
    if (it.Get() == brightest) {
      Image::PointType p;
      image->TransformIndexToPhysicalPoint(it.GetIndex(), p);
      found.push_back({p[0], p[1], p[2]});
    }
  return found;
}

std::vector<GeometryPoint> brightest_by_vtk(const std::string& path) {
  auto reader = vtkSmartPointer<vtkXMLImageDataReader>::New();
  reader->SetFileName(path.c_str());
  reader->Update();
  vtkImageData* image = reader->GetOutput();
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  if (!scalars)
    return {};
  const double brightest = scalars->GetRange()[1];
  int dimensions[3];
  image->GetDimensions(dimensions);
  std::vector<GeometryPoint> found;
  for (vtkIdType i = 0; i < scalars->GetNumberOfTuples(); ++i)
    if (scalars->GetTuple1(i) == brightest) {
      const int x = static_cast<int>(i % dimensions[0]);
      const int y = static_cast<int>(i / dimensions[0] % dimensions[1]);
      const int z = static_cast<int>(i / dimensions[0] / dimensions[1]);
      GeometryPoint p;
      image->TransformIndexToPhysicalPoint(x, y, z, p.data());
      found.push_back(p);
    }
  return found;
}

// Each marker has a found voxel within half a voxel: its own, not a
// neighbour.
void expect_markers_found(const std::vector<GeometryPoint>& found, const std::vector<Marker>& markers, double voxel) {
  ASSERT_EQ(found.size(), markers.size());
  for (const Marker& marker : markers) {
    double nearest = std::numeric_limits<double>::max();
    for (const GeometryPoint& p : found)
      nearest = std::min(nearest, distance(p, marker.position));
    EXPECT_LT(nearest, voxel / 2) << marker.side << " marker at (" << marker.position[0] << ", "
                                  << marker.position[1] << ", " << marker.position[2] << ")";
  }
}

std::vector<double> values_of(vtkImageData* image) {
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  std::vector<double> values(static_cast<std::size_t>(scalars->GetNumberOfTuples()));
  for (vtkIdType i = 0; i < scalars->GetNumberOfTuples(); ++i)
    values[static_cast<std::size_t>(i)] = scalars->GetTuple1(i);
  return values;
}

// The grid index of each marker in a loaded volume: its brightest voxels,
// told apart by their patient positions.
std::vector<std::array<int, 3>> marker_voxels(const fvkVolumeData& volume, const std::vector<Marker>& markers) {
  std::vector<std::array<int, 3>> voxels(markers.size(), {-1, -1, -1});
  const int nx = volume.Dimensions[0], ny = volume.Dimensions[1], nz = volume.Dimensions[2];
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x) {
        if (volume.ImageData->GetScalarComponentAsDouble(x, y, z, 0) < volume.ScalarRange[1])
          continue;
        const double step[3] = {x * volume.Spacing[0], y * volume.Spacing[1], z * volume.Spacing[2]};
        GeometryPoint p;
        for (int k = 0; k < 3; ++k)
          p[k] = volume.Origin[k] + volume.PatientAxes[3 * k] * step[0] + volume.PatientAxes[3 * k + 1] * step[1] +
                 volume.PatientAxes[3 * k + 2] * step[2];
        std::size_t nearest = 0;
        for (std::size_t m = 1; m < markers.size(); ++m)
          if (distance(p, markers[m].position) < distance(p, markers[nearest].position))
            nearest = m;
        voxels[nearest] = {x, y, z};
      }
  return voxels;
}

struct Series {
  const char* name;
  const char* folder;
};

class ExportGeometry : public ::testing::TestWithParam<Series> {};
// The acquisition planes; obliquity changes nothing in the slice images.
class SliceImageSides : public ::testing::TestWithParam<Series> {};

const Series axial{"AxialPhilipsCt", "dicom/philips_ct_ax8"};
const Series coronal{"CoronalPhilipsMr", "dicom/d2n/philips/anatomical/001"};
const Series sagittal{"SagittalSiemensMr", "dicom/d2n/siemens/anatomical/001"};

std::string name_of(const ::testing::TestParamInfo<Series>& info) {
  return info.param.name;
}

} // namespace

TEST_P(ExportGeometry, MarkersOnThePatientsSidesAreFoundAtTheirDicomPositionsByPlainItkAndVtk) {
  const Series& series = GetParam();
  OMBRELIS_REQUIRE_DATA(series.folder);
  TempDir dir;
  const MarkedSeries marked(test_data_path(series.folder), dir.file("series"));
  ASSERT_EQ(marked.markers.size(), 3u);

  fvkVolumeData volume("series", dir.file("series"));
  ASSERT_TRUE(volume.DicomLoader.Load(dir.file("series")));
  ASSERT_TRUE(volume.TakeDicomImage());
  const double voxel = std::sqrt(volume.Spacing[0] * volume.Spacing[0] + volume.Spacing[1] * volume.Spacing[1] +
                                 volume.Spacing[2] * volume.Spacing[2]);

  ASSERT_TRUE(write_mhd(dir.file("out.mhd"), dir.file("out.raw"), volume.ImageData, volume.PatientAxes));
  ASSERT_TRUE(write_mhd(dir.file("out.mha"), "", volume.ImageData, volume.PatientAxes));
  ASSERT_TRUE(write_vti(dir.file("out.vti"), volume.ImageData, volume.PatientAxes));
  const std::pair<const char*, std::vector<GeometryPoint>> exports[] = {
      {"out.mhd", brightest_by_itk(dir.file("out.mhd"))},
      {"out.mha", brightest_by_itk(dir.file("out.mha"))},
      {"out.vti", brightest_by_vtk(dir.file("out.vti"))},
  };
  for (const auto& [file, found] : exports) {
    SCOPED_TRACE(file);
    expect_markers_found(found, marked.markers, voxel);
  }

  // Our own import of each export shows what the DICOM showed, and its
  // export places the patient where the first one did.
  const std::vector<double> shown = values_of(volume.ImageData);
  for (const char* file : {"out.mhd", "out.vti"}) {
    SCOPED_TRACE(file);
    fvkVolumeData back("back", dir.file(file));
    ASSERT_TRUE(back.ReadImageFile(fs::path(file).extension().string().substr(1)));
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_EQ(back.Dimensions[axis], volume.Dimensions[axis]);
      EXPECT_DOUBLE_EQ(back.Spacing[axis], volume.Spacing[axis]);
      EXPECT_DOUBLE_EQ(back.Origin[axis], volume.Origin[axis]);
    }
    EXPECT_TRUE(values_of(back.ImageData) == shown);
    ASSERT_TRUE(write_mhd(dir.file("again.mha"), "", back.ImageData, back.PatientAxes));
    expect_markers_found(brightest_by_itk(dir.file("again.mha")), marked.markers, voxel);
  }
}

INSTANTIATE_TEST_SUITE_P(RealSeries, ExportGeometry,
                         ::testing::Values(axial, coronal, sagittal,
                                           Series{"AxialGeMrTilted7Degrees", "dicom/ge_mr_ax_obl20/volume"},
                                           Series{"ObliqueHitachiMr", "dicom/d2n/hitachi/anatomical/001"}),
                         name_of);

// Each view's picture: the patient's left on the right of an axial and a
// coronal image, anterior at the top of an axial one and on the left of a
// sagittal one, superior at the top of a sagittal and a coronal one.
TEST_P(SliceImageSides, AreThoseOfTheViewTheImageComesFrom) {
  const Series& series = GetParam();
  OMBRELIS_REQUIRE_DATA(series.folder);
  enum Half { Right, Top, Left };
  struct Case {
    int axis; // 0 axial, 1 sagittal, 2 coronal
    Half half;
  };
  // One marker a copy, so that each image holds one.
  const std::pair<Side, std::vector<Case>> sides[] = {
      {LeftSide, {{0, Right}, {2, Right}}},
      {AnteriorSide, {{0, Top}, {1, Left}}},
      {SuperiorSide, {{1, Top}, {2, Top}}},
  };
  for (const auto& [side, cases] : sides) {
    TempDir dir;
    const MarkedSeries marked(test_data_path(series.folder), dir.file("series"), {side});
    SCOPED_TRACE(std::string(marked.markers.front().side) + " marker");
    fvkVolumeData volume("series", dir.file("series"));
    ASSERT_TRUE(volume.DicomLoader.Load(dir.file("series")));
    ASSERT_TRUE(volume.TakeDicomImage());
    const std::array<int, 3> voxel = marker_voxels(volume, marked.markers).front();
    ASSERT_GE(voxel[0], 0);
    for (const Case& c : cases) {
      const char* const axes[] = {"axial", "sagittal", "coronal"};
      SCOPED_TRACE(std::string(axes[c.axis]) + " image");
      const int index = c.axis == 0 ? voxel[2] : c.axis == 1 ? voxel[0] : voxel[1];
      const cv::Mat image = volume.GetSliceImage(c.axis, index);
      ASSERT_FALSE(image.empty());
      cv::Point brightest;
      cv::minMaxLoc(image, nullptr, nullptr, nullptr, &brightest);
      // Pixel centres against the middle, so that a 4-pixel side has halves.
      const double column = brightest.x + 0.5, row = brightest.y + 0.5;
      if (c.half == Right)
        EXPECT_GT(column, image.cols / 2.0);
      else if (c.half == Left)
        EXPECT_LT(column, image.cols / 2.0);
      else
        EXPECT_LT(row, image.rows / 2.0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RealSeries, SliceImageSides, ::testing::Values(axial, coronal, sagittal), name_of);
