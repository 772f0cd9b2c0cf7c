#include "ScalarRangeCache.h"

#include <vtkDataArray.h>
#include <vtkInformation.h>
#include <vtkInformationDoubleVectorKey.h>
#include <vtkInformationInformationVectorKey.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>

namespace TVX {

namespace {

void remember_range_under(vtkDataArray* array, vtkInformationInformationVectorKey* key,
                         const double range[2]) {
  vtkNew<vtkInformationVector> components;
  components->SetNumberOfInformationObjects(1);
  components->GetInformationObject(0)->Set(vtkDataArray::COMPONENT_RANGE(), range, 2);
  array->GetInformation()->Set(key, components);
}

} // namespace

// The keys are those vtkDataArray::ComputeRange and ComputeFiniteRange read
// before they compute a component's range, and vtkAbstractArray::Modified
// removes. The GPU mapper asks for the finite range as it uploads the
// voxels; integers are all finite, so theirs is the same range.
void remember_scalar_range(vtkDataArray* array, const double range[2]) {
  if (!array || array->GetNumberOfComponents() != 1 || range[0] > range[1])
    return;
  remember_range_under(array, vtkAbstractArray::PER_COMPONENT(), range);
  const int type = array->GetDataType();
  if (type != VTK_FLOAT && type != VTK_DOUBLE)
    remember_range_under(array, vtkAbstractArray::PER_FINITE_COMPONENT(), range);
}

} // namespace TVX
