/*
 * Translates menu indexes into VTK blend modes and fills a volume's transfer functions for a
 * chosen preset. The tissue presets write fixed tables of points, whose positions go through
 * ValueUnits to reach stored values, while the first three stretch an opacity ramp over the
 * window. Functions and property are changed in place, and the blend mode is only returned: the
 * caller has to pass it to its mappers.
 */
#include "fvkRenderingPresets.h"

#include <vtkColorTransferFunction.h>
#include <vtkPiecewiseFunction.h>
#include <vtkVolumeMapper.h>
#include <vtkVolumeProperty.h>

#include <initializer_list>

namespace TVX {

namespace {

// x is in the preset's own units until set_points converts it. The midpoint is the fraction of the
// way to the next point where the value is halfway between the two; sharpness runs from 0, a
// straight line, to 1, a step.
struct ColourPoint {
  double x, r, g, b, midpoint, sharpness;
};
struct OpacityPoint {
  double x, y, midpoint, sharpness;
};

void set_points(vtkColorTransferFunction* colour, const ValueUnits& units, std::initializer_list<ColourPoint> points) {
  // Without this the points of the preset used before would mix with the new ones.
  colour->RemoveAllPoints();
  for (const ColourPoint& p : points)
    colour->AddRGBPoint(units.ToStored(p.x), p.r, p.g, p.b, p.midpoint, p.sharpness);
}

void set_points(vtkPiecewiseFunction* opacity, const ValueUnits& units, std::initializer_list<OpacityPoint> points) {
  opacity->RemoveAllPoints();
  for (const OpacityPoint& p : points)
    opacity->AddPoint(units.ToStored(p.x), p.y, p.midpoint, p.sharpness);
}

// The shaded look shared by the CT presets.
void tissue_property(vtkVolumeProperty* property) {
  property->ShadeOn();
  property->SetAmbient(0.1);
  property->SetDiffuse(0.9);
  property->SetSpecular(0.2);
  property->SetSpecularPower(10.0);
  // The ray length over which the opacities apply as written; a shorter one makes the same table
  // look denser.
  property->SetScalarOpacityUnitDistance(0.8919);
}

void skin(vtkColorTransferFunction* colour, vtkPiecewiseFunction* opacity, const ValueUnits& units) {
  set_points(colour, units, {{-3024, 0, 0, 0, 0.5, 0},
                      {-1000, 0.62, 0.36, 0.18, 0.5, 0},
                      {-500, 0.88, 0.6, 0.29, 0.33, 0.45},
                      {3071, 0.83, 0.66, 1, 0.5, 0}});
  // Opacity climbs in a straight line from -1000 to -500, so -750 gets 0.5, and everything above
  // -500 is opaque.
  set_points(opacity, units,
             {{-3024, 0, 0.5, 0}, {-1000, 0, 0.5, 0}, {-500, 1, 0.33, 0.45}, {3071, 1, 0.5, 0}});
}

void bone(vtkColorTransferFunction* colour, vtkPiecewiseFunction* opacity, const ValueUnits& units) {
  set_points(colour, units, {{-3024, 0, 0, 0, 0.5, 0},
                      {-16, 0.73, 0.25, 0.3, 0.49, 0.61},
                      {641, 0.9, 0.82, 0.56, 0.5, 0},
                      {3071, 1, 1, 1, 0.5, 0}});
  // The midpoint 0.49 puts half of 0.72, which is 0.36, at -16 + 0.49 * 657, about 306.
  set_points(opacity, units,
             {{-3024, 0, 0.5, 0}, {-16, 0, 0.49, 0.61}, {641, 0.72, 0.5, 0}, {3071, 0.71, 0.5, 0}});
}

void muscle(vtkColorTransferFunction* colour, vtkPiecewiseFunction* opacity, const ValueUnits& units) {
  set_points(colour, units, {{-3024, 0, 0, 0, 0.5, 0},
                      {-155, 0.55, 0.25, 0.15, 0.5, 0.92},
                      {217, 0.88, 0.6, 0.29, 0.33, 0.45},
                      {420, 1, 0.94, 0.95, 0.5, 0},
                      {3071, 0.83, 0.66, 1, 0.5, 0}});
  // Sharpness 0.92 makes the rise from -155 to 217 almost a step, centred at 31.
  set_points(opacity, units, {{-3024, 0, 0.5, 0},
                       {-155, 0, 0.5, 0.92},
                       {217, 0.68, 0.33, 0.45},
                       {420, 0.83, 0.5, 0},
                       {3071, 0.8, 0.5, 0}});
}

void muscle2(vtkPiecewiseFunction* opacity, const ValueUnits& units) {
  // Narrow peaks with clear gaps between them: 95 lies halfway up the peak at 100 and gets 0.15.
  // No colour function is passed, so the colours stay as they were.
  opacity->RemoveAllPoints();
  for (const auto& p : {std::pair{0, 0.0},
                        {5, 0.0},
                        {30, 0.05},
                        {31, 0.0},
                        {90, 0.0},
                        {100, 0.3},
                        {110, 0.0},
                        {190, 0.0},
                        {200, 0.4},
                        {210, 0.0},
                        {245, 0.0},
                        {255, 0.5}})
    opacity->AddPoint(units.ToStored(p.first), p.second);
}

} // namespace

int vtk_blend_mode_of(int blend_index) {
  switch (blend_index) {
  case 0:
    return vtkVolumeMapper::COMPOSITE_BLEND;
  case 1:
    return vtkVolumeMapper::ADDITIVE_BLEND;
  case 2:
    return vtkVolumeMapper::MAXIMUM_INTENSITY_BLEND;
  case 3:
    return vtkVolumeMapper::MINIMUM_INTENSITY_BLEND;
  default:
    // VTK numbers its blend modes from 0, so a negative result cannot be mistaken for one.
    return -1;
  }
}

int apply_rendering_preset(int preset, double window, double level,
                           vtkColorTransferFunction* colour, vtkPiecewiseFunction* opacity,
                           vtkVolumeProperty* property, const ValueUnits& units) {
  // A window of 400 at level 40 gives -160 to 240. Both ends are used as stored values, without
  // ToStored.
  const double lo = level - window / 2.0;
  const double hi = level + window / 2.0;
  switch (preset) {
  case 0:
    colour->AddRGBSegment(0, 1, 1, 1, 255, 1, 1, 1);
    opacity->AddSegment(lo, 0, hi, 1);
    return vtkVolumeMapper::MAXIMUM_INTENSITY_BLEND;
  case 1:
    colour->AddRGBSegment(lo, 0, 0, 0, hi, 1, 1, 1);
    opacity->AddSegment(lo, 0, hi, 1);
    // Set outright, because an earlier preset may have left shading on.
    property->ShadeOff();
    return vtkVolumeMapper::COMPOSITE_BLEND;
  case 2:
    colour->AddRGBSegment(0, 1, 1, 1, 1, 1, 1, 1);
    opacity->AddSegment(lo, 0, hi, 1);
    property->ShadeOn();
    return vtkVolumeMapper::COMPOSITE_BLEND;
  case 3:
    skin(colour, opacity, units);
    tissue_property(property);
    return vtkVolumeMapper::COMPOSITE_BLEND;
  case 4:
    bone(colour, opacity, units);
    tissue_property(property);
    return vtkVolumeMapper::COMPOSITE_BLEND;
  case 5:
    muscle(colour, opacity, units);
    tissue_property(property);
    return vtkVolumeMapper::COMPOSITE_BLEND;
  case 6:
    muscle2(opacity, units);
    property->ShadeOff();
    // Replaces the 0.8919 that a tissue preset may have left.
    property->SetScalarOpacityUnitDistance(1.0);
    return vtkVolumeMapper::COMPOSITE_BLEND;
  default:
    return -1;
  }
}

} // namespace TVX
