#include "fvkSpaceLeapingImageFilter.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkStreamingDemandDrivenPipeline.h>

#include <algorithm>

namespace TVX {

vtkStandardNewMacro(fvkSpaceLeapingImageFilter);

fvkSpaceLeapingImageFilter::fvkSpaceLeapingImageFilter() = default;
fvkSpaceLeapingImageFilter::~fvkSpaceLeapingImageFilter() = default;

void fvkSpaceLeapingImageFilter::SetPrecomputedBlocks(std::unique_ptr<SpaceLeapingBlocks> blocks,
                                                      const Source& source) {
  Blocks = std::move(blocks);
  BlocksSource = source;
}

void fvkSpaceLeapingImageFilter::DropPrecomputedBlocks() {
  Blocks.reset();
  BlocksSource = {};
}

bool fvkSpaceLeapingImageFilter::BlocksServe(vtkImageData* input, const int extent[6]) {
  if (!Blocks || !ComputeMinMax || !input || input != BlocksSource.Input ||
      input->GetMTime() != BlocksSource.InputTime || !CurrentScalars || CurrentScalars != BlocksSource.Scalars ||
      CurrentScalars->GetNumberOfComponents() != 1 || TableShift[0] != Blocks->Shift ||
      TableScale[0] != Blocks->Scale)
    return false;
  if (ComputeGradientOpacity && GradientMagnitude != BlocksSource.Magnitudes)
    return false;
  // One component: one triple of words per block, indexed from 0 as ours.
  if (!Blocks->Words || Blocks->Words->GetNumberOfComponents() != 3)
    return false;
  for (int i = 0; i < 3; ++i)
    if (extent[2 * i] != 0 || extent[2 * i + 1] + 1 != Blocks->Size[i])
      return false;
  return true;
}

int fvkSpaceLeapingImageFilter::RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                                            vtkInformationVector* outputVector) {
  vtkImageData* input = vtkImageData::GetData(inputVector[0]);
  // The superclass allocates the output as it executes: what it will
  // cover is in the pipeline's request already.
  int extent[6];
  outputVector->GetInformationObject(0)->Get(vtkStreamingDemandDrivenPipeline::UPDATE_EXTENT(), extent);
  Serving = BlocksServe(input, extent);
  const int done = Superclass::RequestData(request, inputVector, outputVector);
  if (Serving)
    ++Taken;
  Serving = false;
  // One execution each: the next one may be for changed data.
  DropPrecomputedBlocks();
  return done;
}

void fvkSpaceLeapingImageFilter::AllocateOutputData(vtkImageData* output, vtkInformation* outInfo, int* uExtent) {
  if (!Serving) {
    Superclass::AllocateOutputData(output, outInfo, uExtent);
    return;
  }
  output->SetExtent(uExtent);
  output->GetPointData()->SetScalars(Blocks->Words);
}

// Without gradient opacity the library leaves the steepest gradients out.
void fvkSpaceLeapingImageFilter::ClearSteepestGradients(vtkImageData* output, const int outExt[6]) {
  const int count = outExt[1] - outExt[0] + 1;
  for (int z = outExt[4]; z <= outExt[5]; ++z)
    for (int y = outExt[2]; y <= outExt[3]; ++y) {
      auto* words = static_cast<unsigned short*>(output->GetScalarPointer(outExt[0], y, z));
      for (int i = 0; i < count; ++i)
        words[3 * i + 2] = 0;
    }
}

void fvkSpaceLeapingImageFilter::ThreadedRequestData(vtkInformation* request, vtkInformationVector** inputVector,
                                                     vtkInformationVector* outputVector, vtkImageData*** inData,
                                                     vtkImageData** outData, int outExt[6], int id) {
  if (!Serving) {
    Superclass::ThreadedRequestData(request, inputVector, outputVector, inData, outData, outExt, id);
    return;
  }
  if (!ComputeGradientOpacity)
    ClearSteepestGradients(outData[0], outExt);
  // The flags, as the superclass fills them after its own blocks.
  if (UpdateGradientOpacityFlags)
    FillScalarAndGradientOpacityFlags(outData[0], outExt);
  else
    FillScalarOpacityFlags(outData[0], outExt);
}

} // namespace TVX
