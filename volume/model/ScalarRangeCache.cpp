#include "ScalarRangeCache.h"

#include <vtkDataArray.h>
#include <vtkInformation.h>
#include <vtkInformationDoubleVectorKey.h>
#include <vtkInformationInformationVectorKey.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>

namespace TVX {

// The keys are those vtkDataArray::ComputeRange reads before it computes a
// component's range, and vtkAbstractArray::Modified removes.
void remember_scalar_range(vtkDataArray* array, const double range[2]) {
  if (!array || array->GetNumberOfComponents() != 1 || range[0] > range[1])
    return;
  vtkNew<vtkInformationVector> components;
  components->SetNumberOfInformationObjects(1);
  components->GetInformationObject(0)->Set(vtkDataArray::COMPONENT_RANGE(), range, 2);
  array->GetInformation()->Set(vtkAbstractArray::PER_COMPONENT(), components);
}

} // namespace TVX
