#pragma once

#include "SpaceLeapingBlocks.h"

#include <vtkVolumeRayCastSpaceLeapingImageFilter.h>

#include <memory>

class vtkDataArray;
class vtkImageData;

namespace TVX {

// The CPU ray caster's space-leaping filter, which can be handed the
// blocks' lowest and highest values and steepest gradients computed
// beforehand (with the shading pass, off the frame); it then takes their
// array as its output and only fills in the flags from the transfer
// functions. The blocks serve one execution,
// and only the one they were made for: the same input, unchanged, the same
// scalars and gradient magnitudes and the same table mapping; anything else
// goes the library's way.
class fvkSpaceLeapingImageFilter : public vtkVolumeRayCastSpaceLeapingImageFilter {
public:
  static fvkSpaceLeapingImageFilter* New();
  vtkTypeMacro(fvkSpaceLeapingImageFilter, vtkVolumeRayCastSpaceLeapingImageFilter);

  // What blocks were computed from.
  struct Source {
    vtkImageData* Input = nullptr;
    vtkMTimeType InputTime = 0;
    vtkDataArray* Scalars = nullptr;
    unsigned char** Magnitudes = nullptr;
  };
  void SetPrecomputedBlocks(std::unique_ptr<SpaceLeapingBlocks> blocks, const Source& source);
  void DropPrecomputedBlocks();
  // How many executions took precomputed blocks.
  int GetPrecomputedBlocksTaken() const { return Taken; }

protected:
  fvkSpaceLeapingImageFilter();
  ~fvkSpaceLeapingImageFilter() override;

  int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                  vtkInformationVector* outputVector) override;
  void ThreadedRequestData(vtkInformation* request, vtkInformationVector** inputVector,
                           vtkInformationVector* outputVector, vtkImageData*** inData, vtkImageData** outData,
                           int outExt[6], int id) override;
  void AllocateOutputData(vtkImageData* output, vtkInformation* outInfo, int* uExtent) override;
  using Superclass::AllocateOutputData;

private:
  bool BlocksServe(vtkImageData* input, const int extent[6]);
  void ClearSteepestGradients(vtkImageData* output, const int outExt[6]);

  std::unique_ptr<SpaceLeapingBlocks> Blocks;
  Source BlocksSource;
  bool Serving = false; // decided once per execution, read by every thread
  int Taken = 0;

  fvkSpaceLeapingImageFilter(const fvkSpaceLeapingImageFilter&) = delete;
  void operator=(const fvkSpaceLeapingImageFilter&) = delete;
};

} // namespace TVX
