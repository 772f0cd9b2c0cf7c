#pragma once

#include "ValueUnits.h"

class vtkColorTransferFunction;
class vtkPiecewiseFunction;
class vtkVolumeProperty;

namespace TVX {

// The four blend modes of the menu: 0 "Composite", 1 "Additive",
// 2 "Maximum Intensity", 3 "Minimum Intensity". The VTK blend mode of an
// index, or -1 for an index outside them.
int vtk_blend_mode_of(int blend_index);

// The seven rendering presets: 0 "Maximum Intensity Projection",
// 1 "Composite", 2 "Composite Shading", 3 "Skin", 4 "Bone", 5 "Muscle",
// 6 "Muscle2". Applies the preset's transfer functions and property for the
// window and level and returns the VTK blend mode its mappers take, or -1
// (nothing changed) for an index outside them. The tissue presets name
// their points in HU ("Muscle2" in 8-bit values): units place them on the
// volume's stored values.
int apply_rendering_preset(int preset, double window, double level,
                           vtkColorTransferFunction* colour, vtkPiecewiseFunction* opacity,
                           vtkVolumeProperty* property, const ValueUnits& units = ValueUnits());

} // namespace TVX
