#include "fvkFixedPointVolumeRayCastMapper.h"

#include "DirectionTableFill.h"
#include "GradientEncoding.h"
#include "HugePages.h"
#include "SpaceLeapingBlocks.h"
#include "fvkSpaceLeapingImageFilter.h"

#include <vtkAlgorithm.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkDirectionEncoder.h>
#include <vtkEncodedGradientShader.h>
#include <vtkImageData.h>
#include <vtkLight.h>
#include <vtkLightCollection.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <new>
#include <thread>

namespace TVX {

// One encoding of one input: its buffers, what it was made from, and the
// thread making it when it runs ahead of the frame. The worker touches only
// the voxels (kept alive by the reference here) and the buffers.
struct fvkFixedPointVolumeRayCastMapper::Encoding {
  vtkSmartPointer<vtkImageData> Input;
  vtkSmartPointer<vtkDataArray> Scalars;
  vtkMTimeType InputTime = 0;
  int Dims[3] = {0, 0, 0};
  double Spacing[3] = {1, 1, 1};
  double Range[2] = {0, 0};
  int Bands = 1;
  std::unique_ptr<unsigned short[]> Normals;
  std::unique_ptr<unsigned char[]> Magnitudes;
  std::unique_ptr<unsigned short*[]> NormalSlices;
  std::unique_ptr<unsigned char*[]> MagnitudeSlices;
  bool Encoded = false;
  double Seconds = 0;
  // The space-leaping blocks the first frame will want, while the voxels
  // and magnitudes are at hand.
  std::unique_ptr<SpaceLeapingBlocks> Blocks;
  std::thread Worker;

  void Run(vtkDirectionEncoder* encoder) {
    const auto start = std::chrono::steady_clock::now();
    RunPasses(encoder);
    Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  void RunPasses(vtkDirectionEncoder* encoder) {
    Encoded = encode_gradients(Scalars, Range, Dims, Spacing, Bands, {NormalSlices.get(), MagnitudeSlices.get()},
                               encoder);
    if (!Encoded)
      return;
    Blocks = std::make_unique<SpaceLeapingBlocks>();
    if (!compute_space_leaping_blocks(Scalars, Range, Dims, MagnitudeSlices.get(), *Blocks))
      Blocks.reset();
  }
  void Wait() {
    if (Worker.joinable())
      Worker.join();
  }
};

// The superclass makes a spherical direction encoder, which reads the
// table the program started filling as it started.
fvkFixedPointVolumeRayCastMapper* fvkFixedPointVolumeRayCastMapper::New() {
  wait_for_direction_table();
  auto* mapper = new fvkFixedPointVolumeRayCastMapper;
  mapper->InitializeObjectBase();
  return mapper;
}

fvkFixedPointVolumeRayCastMapper::fvkFixedPointVolumeRayCastMapper() {
  // The superclass owns and deletes its filter: ours takes its place.
  SpaceLeapFilter->Delete();
  SpaceLeapFilter = fvkSpaceLeapingImageFilter::New();
}

vtkAlgorithm* fvkFixedPointVolumeRayCastMapper::GetSpaceLeapingFilter() {
  return SpaceLeapFilter;
}

fvkSpaceLeapingImageFilter* fvkFixedPointVolumeRayCastMapper::SpaceLeaping() {
  return static_cast<fvkSpaceLeapingImageFilter*>(SpaceLeapFilter);
}

fvkFixedPointVolumeRayCastMapper::~fvkFixedPointVolumeRayCastMapper() {
  if (Running)
    Running->Wait();
}

namespace {

// Switches off the renderer's lights that are on while it lives. VTK's
// gradient shader adds up one table pass per light that is on and leaves
// its tables as they were when none is; the superclass then copies those,
// the last frame's, for its rays.
class ShadingPassLightsOff {
public:
  explicit ShadingPassLightsOff(vtkRenderer* renderer) {
    vtkLightCollection* lights = renderer->GetLights();
    vtkCollectionSimpleIterator it;
    lights->InitTraversal(it);
    while (vtkLight* light = lights->GetNextLight(it))
      if (light->GetSwitch()) {
        switched.push_back(light);
        light->SwitchOff();
      }
  }
  ~ShadingPassLightsOff() {
    for (vtkLight* light : switched)
      light->SwitchOn();
  }
  ShadingPassLightsOff(const ShadingPassLightsOff&) = delete;
  ShadingPassLightsOff& operator=(const ShadingPassLightsOff&) = delete;

private:
  std::vector<vtkLight*> switched;
};

void append_shading_inputs(std::vector<double>& values, const double* first, int count) {
  values.insert(values.end(), first, first + count);
}

} // namespace

void fvkFixedPointVolumeRayCastMapper::Render(vtkRenderer* renderer, vtkVolume* volume) {
  FinishGradientEncoding();
  UpdateGradientEncoding(volume->GetProperty());
  std::vector<double> inputs = ShadingTableInputs(renderer, volume);
  if (!inputs.empty() && inputs == BuiltShadingInputs) {
    const ShadingPassLightsOff lights_off(renderer);
    Superclass::Render(renderer, volume);
    return;
  }
  const bool builds = WillBuildShadingTables(volume);
  // Set again by the frame once it knows its input can be drawn: a frame
  // that stops before has built nothing.
  ShadingRequired = 0;
  Superclass::Render(renderer, volume);
  if (builds && ShadingRequired) {
    BuiltShadingInputs = std::move(inputs);
    ++ShadingTableBuilds;
  } else {
    BuiltShadingInputs.clear();
  }
}

// The superclass draws nothing, and so builds no table, without an input
// or in a blend mode it does not know.
bool fvkFixedPointVolumeRayCastMapper::WillBuildShadingTables(vtkVolume* volume) {
  const int blend = GetBlendMode();
  return GetInput() && volume->GetProperty() &&
         (blend == COMPOSITE_BLEND || blend == MAXIMUM_INTENSITY_BLEND ||
          blend == MINIMUM_INTENSITY_BLEND || blend == ADDITIVE_BLEND);
}

// Everything the gradient shader reads to build the tables: the renderer's
// lights, the camera's view, the volume's placement, the material of each
// component, and the shader's and encoder's own settings. Empty when no
// light is on: then the shader makes a light of its own.
std::vector<double> fvkFixedPointVolumeRayCastMapper::ShadingTableInputs(vtkRenderer* renderer,
                                                                           vtkVolume* volume) {
  std::vector<double> values;
  vtkVolumeProperty* property = volume->GetProperty();
  vtkCamera* camera = renderer->GetActiveCamera();
  auto* input = vtkImageData::SafeDownCast(GetInput());
  if (!property || !camera || !input)
    return values;
  bool any_light_on = false;
  vtkLightCollection* lights = renderer->GetLights();
  vtkCollectionSimpleIterator it;
  lights->InitTraversal(it);
  while (vtkLight* light = lights->GetNextLight(it)) {
    any_light_on = any_light_on || light->GetSwitch();
    values.insert(values.end(), {static_cast<double>(light->GetSwitch()), light->GetIntensity(),
                                 static_cast<double>(light->GetPositional()),
                                 static_cast<double>(light->GetLightType())});
    append_shading_inputs(values, light->GetAmbientColor(), 3);
    append_shading_inputs(values, light->GetDiffuseColor(), 3);
    append_shading_inputs(values, light->GetSpecularColor(), 3);
    append_shading_inputs(values, light->GetTransformedPosition(), 3);
    append_shading_inputs(values, light->GetTransformedFocalPoint(), 3);
  }
  if (!any_light_on)
    return {};
  values.push_back(reinterpret_cast<std::uintptr_t>(renderer));
  values.push_back(reinterpret_cast<std::uintptr_t>(volume));
  values.push_back(renderer->GetTwoSidedLighting());
  values.push_back(camera->GetParallelProjection());
  append_shading_inputs(values, camera->GetViewTransformMatrix()->GetData(), 16);
  append_shading_inputs(values, volume->GetMatrix()->GetData(), 16);
  values.push_back(property->GetIndependentComponents());
  values.push_back(input->GetNumberOfScalarComponents());
  for (int c = 0; c < VTK_MAX_VRCOMP; ++c)
    values.insert(values.end(), {static_cast<double>(property->GetShade(c)), property->GetAmbient(c),
                                 property->GetDiffuse(c), property->GetSpecular(c),
                                 property->GetSpecularPower(c)});
  values.push_back(static_cast<double>(GradientShader->GetMTime()));
  values.push_back(static_cast<double>(DirectionEncoder->GetMTime()));
  values.push_back(reinterpret_cast<std::uintptr_t>(DirectionEncoder));
  return values;
}

// The superclass's own test: shading, or a gradient opacity other than a
// constant 1 on any component.
bool fvkFixedPointVolumeRayCastMapper::GradientsNeeded(vtkVolumeProperty* property, vtkDataArray* scalars) {
  if (property->GetShade())
    return true;
  for (int c = 0; c < scalars->GetNumberOfComponents(); ++c) {
    vtkPiecewiseFunction* opacity = property->GetGradientOpacity(c);
    if (std::strcmp(opacity->GetType(), "Constant") != 0 || opacity->GetValue(0.0) != 1.0)
      return true;
  }
  return false;
}

bool fvkFixedPointVolumeRayCastMapper::GradientsUpToDate(vtkImageData* input, vtkDataArray* scalars) const {
  return input == SavedGradientsInput && scalars == CurrentScalars &&
         input->GetMTime() < SavedGradientsMTime.GetMTime();
}

std::unique_ptr<fvkFixedPointVolumeRayCastMapper::Encoding>
fvkFixedPointVolumeRayCastMapper::PrepareEncoding(vtkVolumeProperty* property) {
  auto* input = vtkImageData::SafeDownCast(GetInput());
  // Other scalar modes pick arrays by name, whose change the superclass
  // notices by comparing arrays, not times: leave those to it.
  if (!input || !property || ScalarMode != VTK_SCALAR_MODE_DEFAULT)
    return nullptr;
  GetInputAlgorithm()->UpdateWholeExtent();
  int cell_scalars = 0;
  vtkDataArray* scalars = GetScalars(input, ScalarMode, ArrayAccessMode, ArrayId, ArrayName, cell_scalars);
  if (!scalars || cell_scalars || !gradients_encodable(scalars) || !GradientsNeeded(property, scalars) ||
      GradientsUpToDate(input, scalars))
    return nullptr;

  auto encoding = std::make_unique<Encoding>();
  encoding->Input = input;
  encoding->Scalars = scalars;
  encoding->InputTime = input->GetMTime();
  input->GetDimensions(encoding->Dims);
  input->GetSpacing(encoding->Spacing);
  scalars->GetRange(encoding->Range, 0);
  encoding->Bands = GetNumberOfThreads();
  const vtkIdType slice_size = static_cast<vtkIdType>(encoding->Dims[0]) * encoding->Dims[1];
  const int slices = encoding->Dims[2];
  encoding->Normals.reset(new (std::nothrow) unsigned short[slice_size * slices]);
  encoding->Magnitudes.reset(new (std::nothrow) unsigned char[slice_size * slices]);
  if (!encoding->Normals || !encoding->Magnitudes)
    return nullptr; // the superclass falls back to memory slice by slice
  advise_huge_pages(encoding->Normals.get(), sizeof(unsigned short) * slice_size * slices);
  advise_huge_pages(encoding->Magnitudes.get(), slice_size * slices);
  encoding->NormalSlices.reset(new unsigned short*[slices]);
  encoding->MagnitudeSlices.reset(new unsigned char*[slices]);
  for (int z = 0; z < slices; ++z) {
    encoding->NormalSlices[z] = encoding->Normals.get() + z * slice_size;
    encoding->MagnitudeSlices[z] = encoding->Magnitudes.get() + z * slice_size;
  }
  return encoding;
}

// Hands a finished encoding to the superclass, unless its input has
// changed since it began.
bool fvkFixedPointVolumeRayCastMapper::Install(Encoding& encoding) {
  SpaceLeaping()->DropPrecomputedBlocks();
  vtkImageData* input = vtkImageData::SafeDownCast(GetInput());
  if (!encoding.Encoded || input != encoding.Input || input->GetMTime() != encoding.InputTime)
    return false;
  int cell_scalars = 0;
  if (GetScalars(input, ScalarMode, ArrayAccessMode, ArrayId, ArrayName, cell_scalars) != encoding.Scalars)
    return false;
  ReleaseGradientSlices();
  LastEncodingSeconds = encoding.Seconds;
  NumberOfGradientSlices = encoding.Dims[2];
  ContiguousGradientNormal = encoding.Normals.release();
  ContiguousGradientMagnitude = encoding.Magnitudes.release();
  GradientNormal = encoding.NormalSlices.release();
  GradientMagnitude = encoding.MagnitudeSlices.release();
  // What the superclass compares before its own pass: it finds this one
  // done for this input and these scalars.
  CurrentScalars = encoding.Scalars;
  SavedGradientsInput = input;
  SavedGradientsMTime.Modified();
  if (encoding.Blocks)
    SpaceLeaping()->SetPrecomputedBlocks(std::move(encoding.Blocks),
                                         {input, encoding.InputTime, encoding.Scalars, GradientMagnitude});
  return true;
}

bool fvkFixedPointVolumeRayCastMapper::UpdateGradientEncoding(vtkVolumeProperty* property) {
  std::unique_ptr<Encoding> encoding = PrepareEncoding(property);
  if (!encoding)
    return false;
  InvokeEvent(vtkCommand::VolumeMapperComputeGradientsStartEvent, nullptr);
  encoding->Run(DirectionEncoder);
  const bool installed = Install(*encoding);
  InvokeEvent(vtkCommand::VolumeMapperComputeGradientsEndEvent, nullptr);
  return installed;
}

void fvkFixedPointVolumeRayCastMapper::StartGradientEncoding(vtkVolumeProperty* property) {
  FinishGradientEncoding();
  Running = PrepareEncoding(property);
  if (!Running)
    return;
  InvokeEvent(vtkCommand::VolumeMapperComputeGradientsStartEvent, nullptr);
  Encoding* encoding = Running.get();
  vtkDirectionEncoder* encoder = DirectionEncoder;
  encoding->Worker = std::thread([encoding, encoder] { encoding->Run(encoder); });
}

void fvkFixedPointVolumeRayCastMapper::FinishGradientEncoding() {
  if (!Running)
    return;
  std::unique_ptr<Encoding> encoding = std::move(Running);
  encoding->Wait();
  Install(*encoding);
  InvokeEvent(vtkCommand::VolumeMapperComputeGradientsEndEvent, nullptr);
}

bool fvkFixedPointVolumeRayCastMapper::GradientEncodingRunning() const {
  return Running != nullptr;
}

namespace {

// Frees one of the superclass's slice tables as it allocates them: in one
// block, or slice by slice when one block could not be had.
template <class T>
void release_slices(T**& slices, T*& contiguous, int count) {
  if (!slices)
    return;
  if (contiguous) {
    delete[] contiguous;
    contiguous = nullptr;
  } else {
    for (int i = 0; i < count; ++i)
      delete[] slices[i];
  }
  delete[] slices;
  slices = nullptr;
}

} // namespace

void fvkFixedPointVolumeRayCastMapper::ReleaseGradientSlices() {
  release_slices(GradientNormal, ContiguousGradientNormal, NumberOfGradientSlices);
  release_slices(GradientMagnitude, ContiguousGradientMagnitude, NumberOfGradientSlices);
}

} // namespace TVX
