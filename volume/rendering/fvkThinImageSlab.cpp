/*
 * Turns an image that is one voxel thick along some axis into a slab four layers deep there,
 * through the three passes of a VTK image filter. The information pass announces the widened
 * extent and the shifted origin, the extent pass asks for the whole input, and the data pass
 * copies the image into the slab and then empties its outer layers. All of them, and
 * drawn_image_bounds too, rest on the same widening rule, so the announced extent, the slab made
 * and the bounds for clipping planes agree.
 */
#include "fvkThinImageSlab.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMatrix3x3.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkStreamingDemandDrivenPipeline.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace TVX {

vtkStandardNewMacro(fvkThinImageSlab);

namespace {

// Extents hold the first and last index inclusive, so equal ones mean one voxel; an empty extent,
// its last index below its first, does not count as thin.
bool is_thin(const int extent[6], int axis) {
  return extent[2 * axis] == extent[2 * axis + 1];
}

// The slab's layers along a thin axis: empty, the image twice, empty.
constexpr int slab_layers = 4;

// Each thin axis as long as the slab, the origin one and a half voxels back
// along it, so that the two image layers lie half a voxel either side of
// the image's plane.
void widen_thin_axes(int extent[6], double origin[3], const double spacing[3],
                     const double direction[9]) {
  for (int axis = 0; axis < 3; ++axis) {
    if (!is_thin(extent, axis))
      continue;
    // With extent 5..5 and spacing 2 the axis becomes 5..8 and the origin moves back by 3: the
    // layers lie at -3, -1, 1 and 3 from the image's plane, the two middle ones half a voxel from
    // it.
    extent[2 * axis + 1] += slab_layers - 1;
    // The direction matrix is stored row by row, so its column for this axis is the axis's
    // direction in the world; a tilted image is moved back along its own normal.
    for (int i = 0; i < 3; ++i)
      origin[i] -= direction[3 * i + axis] * spacing[axis] * (slab_layers - 1) / 2;
  }
}

// Sets the voxels of the outer layers along every thin axis to the lowest
// value of each component: the empty space on either side of the image.
void empty_outer_layers(vtkDataArray* voxels, const int dims[3], const bool thin[3]) {
  const int components = voxels->GetNumberOfComponents();
  std::vector<double> lowest(static_cast<size_t>(components));
  // Read before the first voxel is overwritten, while the slab still holds nothing but copies of
  // the image's values.
  for (int c = 0; c < components; ++c)
    lowest[static_cast<size_t>(c)] = voxels->GetRange(c)[0];
  // The flag matters: on an axis that is not thin, index 0 and index 3 are ordinary image voxels
  // and must stay. With two thin axes a voxel is emptied when it is outer along either.
  const auto outer = [](int axis_thin, int index) {
    return axis_thin && (index == 0 || index == slab_layers - 1);
  };
  // Counts x fastest, then y, then z, as VTK numbers image points, and so must advance for the
  // voxels left alone as well.
  vtkIdType id = 0;
  for (int z = 0; z < dims[2]; ++z)
    for (int y = 0; y < dims[1]; ++y)
      for (int x = 0; x < dims[0]; ++x, ++id)
        if (outer(thin[0], x) || outer(thin[1], y) || outer(thin[2], z))
          for (int c = 0; c < components; ++c)
            voxels->SetComponent(id, c, lowest[static_cast<size_t>(c)]);
}

} // namespace

int thin_image_axis(vtkImageData* image) {
  if (!image)
    return -1;
  int extent[6];
  image->GetExtent(extent);
  int thin = -1;
  for (int axis = 0; axis < 3; ++axis)
    if (is_thin(extent, axis))
      thin = axis;
  return thin;
}

void drawn_image_bounds(vtkImageData* image, double bounds[6]) {
  int extent[6];
  double origin[3];
  image->GetExtent(extent);
  image->GetOrigin(origin);
  widen_thin_axes(extent, origin, image->GetSpacing(), image->GetDirectionMatrix()->GetData());
  // An image with geometry but no voxels is enough for VTK to work out the bounds, tilt included.
  // Unlike thin_image_axis, this needs an image that is not null.
  vtkNew<vtkImageData> slab;
  slab->SetExtent(extent);
  slab->SetOrigin(origin);
  slab->SetSpacing(image->GetSpacing());
  slab->SetDirectionMatrix(image->GetDirectionMatrix());
  slab->GetBounds(bounds);
}

int fvkThinImageSlab::RequestInformation(vtkInformation*, vtkInformationVector** inputs,
                                         vtkInformationVector* output) {
  vtkInformation* in = inputs[0]->GetInformationObject(0);
  vtkInformation* out = output->GetInformationObject(0);
  int extent[6];
  // These defaults stand for whatever the input does not announce.
  double origin[3] = {0, 0, 0}, spacing[3] = {1, 1, 1};
  double direction[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  in->Get(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT(), extent);
  if (in->Has(vtkDataObject::ORIGIN()))
    in->Get(vtkDataObject::ORIGIN(), origin);
  if (in->Has(vtkDataObject::SPACING()))
    in->Get(vtkDataObject::SPACING(), spacing);
  if (in->Has(vtkDataObject::DIRECTION()))
    in->Get(vtkDataObject::DIRECTION(), direction);
  widen_thin_axes(extent, origin, spacing, direction);
  out->Set(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT(), extent, 6);
  out->Set(vtkDataObject::ORIGIN(), origin, 3);
  return 1;
}

int fvkThinImageSlab::RequestUpdateExtent(vtkInformation*, vtkInformationVector** inputs,
                                          vtkInformationVector*) {
  vtkInformation* in = inputs[0]->GetInformationObject(0);
  // A request in the slab's indices cannot be passed on: layers 0..3 may be wanted where the input
  // has only 0..0. The data pass builds the whole slab, so it needs the whole input.
  in->Set(vtkStreamingDemandDrivenPipeline::UPDATE_EXTENT(),
          in->Get(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT()), 6);
  return 1;
}

int fvkThinImageSlab::RequestData(vtkInformation*, vtkInformationVector** inputs,
                                  vtkInformationVector* output) {
  vtkImageData* input = vtkImageData::GetData(inputs[0]);
  vtkImageData* slab = vtkImageData::GetData(output);
  // No input or no scalars counts as success, with the output left unfilled.
  vtkDataArray* scalars = input ? input->GetPointData()->GetScalars() : nullptr;
  if (!scalars)
    return 1;
  int in_extent[6], out_extent[6];
  input->GetExtent(in_extent);
  std::copy(in_extent, in_extent + 6, out_extent);
  double origin[3];
  input->GetOrigin(origin);
  widen_thin_axes(out_extent, origin, input->GetSpacing(), input->GetDirectionMatrix()->GetData());
  slab->SetExtent(out_extent);
  slab->SetSpacing(input->GetSpacing());
  slab->SetOrigin(origin);
  slab->SetDirectionMatrix(input->GetDirectionMatrix());

  // The same concrete array type as the input's, so that voxels can be copied as raw bytes below.
  vtkDataArray* copied = scalars->NewInstance();
  copied->SetName(scalars->GetName());
  copied->SetNumberOfComponents(scalars->GetNumberOfComponents());
  const int dims[3] = {out_extent[1] - out_extent[0] + 1, out_extent[3] - out_extent[2] + 1,
                       out_extent[5] - out_extent[4] + 1};
  copied->SetNumberOfTuples(vtkIdType(dims[0]) * dims[1] * dims[2]);
  slab->GetPointData()->SetScalars(copied);
  copied->Delete(); // the slab holds it

  // Every voxel of the slab copies the voxel of the image nearest to it;
  // the outer layers are emptied afterwards.
  const int in_dims[3] = {in_extent[1] - in_extent[0] + 1, in_extent[3] - in_extent[2] + 1,
                          in_extent[5] - in_extent[4] + 1};
  const size_t voxel_bytes =
      size_t(scalars->GetDataTypeSize()) * size_t(scalars->GetNumberOfComponents());
  const auto* from = static_cast<const unsigned char*>(scalars->GetVoidPointer(0));
  auto* to = static_cast<unsigned char*>(copied->GetVoidPointer(0));
  for (int z = 0; z < dims[2]; ++z)
    for (int y = 0; y < dims[1]; ++y) {
      // The clamp acts on thin axes only, where the input has one layer and 0..3 all read layer 0;
      // on the others both sizes are equal.
      const size_t in_row =
          (size_t(std::min(z, in_dims[2] - 1)) * in_dims[1] + size_t(std::min(y, in_dims[1] - 1))) * in_dims[0];
      const size_t out_row = (size_t(z) * dims[1] + size_t(y)) * dims[0];
      // With x not thin, input and slab rows are equally long and go over in one copy. Otherwise
      // an input row is a single voxel, repeated along the slab's row.
      if (in_dims[0] == dims[0]) {
        std::memcpy(to + out_row * voxel_bytes, from + in_row * voxel_bytes, dims[0] * voxel_bytes);
        continue;
      }
      for (int x = 0; x < dims[0]; ++x)
        std::memcpy(to + (out_row + size_t(x)) * voxel_bytes, from + in_row * voxel_bytes, voxel_bytes);
    }
  // Judged by the input's extent, since the slab's is already widened and has no thin axis left.
  const bool thin[3] = {is_thin(in_extent, 0), is_thin(in_extent, 1), is_thin(in_extent, 2)};
  empty_outer_layers(copied, dims, thin);
  return 1;
}

} // namespace TVX
