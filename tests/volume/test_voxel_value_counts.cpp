// Value counts against VTK's own range and histogram: every value an 8- or
// 16-bit image can hold, binned the ways the default window and level bins
// them, must land where vtkImageAccumulate puts it.
#include "VoxelValueCounts.h"

#include <vtkDataArray.h>
#include <vtkImageAccumulate.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>

#include <gtest/gtest.h>

#include <limits>

using namespace TVX;

namespace {

// Every value of the type, most of them twice and the first ten once more:
// a histogram that differs wherever a single value is binned differently.
template <class T>
vtkSmartPointer<vtkImageData> every_value_image(int vtk_type) {
  constexpr long lowest = std::numeric_limits<T>::min(), highest = std::numeric_limits<T>::max();
  const long count = highest - lowest + 1;
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(static_cast<int>(count), 1, 2);
  image->AllocateScalars(vtk_type, 1);
  T* values = static_cast<T*>(image->GetScalarPointer());
  for (long i = 0; i < count; ++i) {
    values[i] = static_cast<T>(lowest + i);
    values[count + i] = static_cast<T>(lowest + (i < 10 ? i : (i * 7) % count));
  }
  return image;
}

void expect_same_as_vtk(vtkImageData* image) {
  VoxelValueCounts counts(image);
  ASSERT_TRUE(counts.Counted());
  ASSERT_TRUE(counts.Describes(image));
  double vtk_range[2], range[2];
  image->GetScalarRange(vtk_range);
  ASSERT_TRUE(counts.Range(range));
  EXPECT_EQ(vtk_range[0], range[0]);
  EXPECT_EQ(vtk_range[1], range[1]);

  // The ranges the window and level are binned over: the whole, odd and
  // narrow ones, and the one-value widening.
  const double full[2] = {vtk_range[0], vtk_range[1]};
  const double ranges[][2] = {{full[0], full[1]}, {full[0], full[1] - 1}, {full[0] + 17, full[0] + 40000},
                              {full[0] + 1023, full[0] + 3071}, {full[0] + 99, full[0] + 100},
                              {full[0] + 3, full[0] + 254}};
  for (const auto& r : ranges) {
    SCOPED_TRACE(::testing::Message() << r[0] << " to " << r[1]);
    vtkNew<vtkImageAccumulate> accumulate;
    accumulate->SetInputData(image);
    accumulate->SetComponentExtent(0, 1000, 0, 0, 0, 0);
    accumulate->SetComponentSpacing((r[1] - r[0]) / 1000.0, 0, 0);
    accumulate->SetComponentOrigin(r[0], 0, 0);
    accumulate->Update();
    vtkDataArray* expected = accumulate->GetOutput()->GetPointData()->GetScalars();
    int64_t voxels = 0;
    const std::vector<int64_t> histogram = counts.Histogram(r[0], (r[1] - r[0]) / 1000.0, 1001, voxels);
    EXPECT_EQ(accumulate->GetVoxelCount(), voxels);
    ASSERT_EQ(1001, expected->GetNumberOfTuples());
    int differing = 0;
    for (int bin = 0; bin < 1001; ++bin)
      if (static_cast<int64_t>(expected->GetComponent(bin, 0)) != histogram[bin] && differing++ < 5)
        ADD_FAILURE() << "bin " << bin << ": VTK " << expected->GetComponent(bin, 0) << ", ours " << histogram[bin];
    EXPECT_EQ(0, differing);
  }
}

} // namespace

TEST(VoxelValueCounts, RangeAndHistogramEqualVtksForEveryValue) {
  {
    SCOPED_TRACE("unsigned short");
    expect_same_as_vtk(every_value_image<unsigned short>(VTK_UNSIGNED_SHORT));
  }
  {
    SCOPED_TRACE("short");
    expect_same_as_vtk(every_value_image<short>(VTK_SHORT));
  }
  {
    SCOPED_TRACE("unsigned char");
    expect_same_as_vtk(every_value_image<unsigned char>(VTK_UNSIGNED_CHAR));
  }
}

TEST(VoxelValueCounts, OtherTypesAreNotCountedAndChangedVoxelsAreNoLongerDescribed) {
  auto floats = vtkSmartPointer<vtkImageData>::New();
  floats->SetDimensions(4, 4, 1);
  floats->AllocateScalars(VTK_FLOAT, 1);
  EXPECT_FALSE(VoxelValueCounts(floats).Counted());
  EXPECT_FALSE(VoxelValueCounts(nullptr).Counted());

  auto image = every_value_image<unsigned char>(VTK_UNSIGNED_CHAR);
  VoxelValueCounts counts(image);
  EXPECT_TRUE(counts.Describes(image));
  image->GetPointData()->GetScalars()->Modified();
  EXPECT_FALSE(counts.Describes(image));
}

// Counts made elsewhere (by the DICOM helper) are taken only where they can
// be those of the image's voxels.
TEST(VoxelValueCounts, GivenCountsAreTakenOnlyWhenTheyAddUpToTheVoxels) {
  auto image = every_value_image<unsigned short>(VTK_UNSIGNED_SHORT);
  const VoxelValueCounts counted(image);
  int64_t voxels = 0;
  std::vector<int64_t> right = counted.Histogram(0, 1, 65536, voxels);
  const VoxelValueCounts given(image, right);
  EXPECT_TRUE(given.Describes(image));
  double range[2];
  ASSERT_TRUE(given.Range(range));
  EXPECT_EQ(0, range[0]);
  EXPECT_EQ(65535, range[1]);

  std::vector<int64_t> one_short = right, negative = right, short_table(right.begin(), right.end() - 1);
  one_short[7] -= 1;
  negative[7] = -negative[7];
  negative[8] += 2 * right[7];
  for (const auto& wrong : {one_short, negative, short_table})
    EXPECT_FALSE(VoxelValueCounts(image, wrong).Counted());
  auto bytes = every_value_image<unsigned char>(VTK_UNSIGNED_CHAR);
  EXPECT_FALSE(VoxelValueCounts(bytes, right).Counted());
}
