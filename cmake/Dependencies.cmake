# Every third-party library the program uses, found once here so that the
# libraries of the layers only link imported targets.

find_package(FLTK REQUIRED NO_MODULE)        # Debian's config needs /usr/bin/fluid
find_package(OpenGL REQUIRED)
find_package(X11 REQUIRED)

# VTK 9.1's package configuration expects MPI to be known first.
find_package(MPI COMPONENTS C)
find_package(VTK 9.1 REQUIRED COMPONENTS
  CommonCore CommonDataModel CommonExecutionModel CommonMath CommonTransforms
  FiltersCore FiltersGeneral FiltersGeometry FiltersModeling FiltersSources
  FiltersExtraction FiltersHybrid
  FiltersParallelImaging
  IOImage IOXML IOGeometry IOPLY IOLegacy IOExport IOImport
  ImagingCore ImagingGeneral ImagingMath ImagingStatistics ImagingStencil
  InteractionStyle InteractionWidgets InteractionImage
  RenderingCore RenderingOpenGL2 RenderingContextOpenGL2 RenderingVolume RenderingVolumeOpenGL2
  RenderingAnnotation RenderingFreeType RenderingLOD RenderingImage
)

find_package(ITK 5.2 REQUIRED COMPONENTS
  ITKCommon ITKIOGDCM ITKIOImageBase ITKImageIntensity ITKImageGrid
  ITKImageStatistics ITKImageFilterBase ITKIOMeta
)

find_package(OpenCV 4 REQUIRED COMPONENTS core imgproc imgcodecs)
find_package(pugixml REQUIRED)
find_package(Threads REQUIRED)

# FLTK's exported targets carry no include path on Debian.
set(OMBRELIS_FLTK_LIBRARIES fltk fltk_images fltk_gl)
