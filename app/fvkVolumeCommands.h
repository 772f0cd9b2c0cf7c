#pragma once

class Fl_Widget;

namespace TVX {

// The VOLUME menu. Each command gets the main window as its data and acts on
// every selected volume of the volume view, in list order. With no volume
// loaded a command reports it and takes the mark off its own entry.

// VOLUME / Render toggles.
void volume_visibility_cb(Fl_Widget* widget, void* data);
void volume_shading_cb(Fl_Widget* widget, void* data);
void volume_bounding_box_cb(Fl_Widget* widget, void* data);
void volume_corner_bounding_box_cb(Fl_Widget* widget, void* data);
// On: a fresh interactive clipping box around each volume. Off: the box goes
// and the panel's clip sliders cut the volumes again.
void volume_clip_planes_cb(Fl_Widget* widget, void* data);
// The three image planes of each volume, shown but not draggable, coloured
// like the slice views.
void volume_slice_planes_cb(Fl_Widget* widget, void* data);
void volume_axes_planes_cb(Fl_Widget* widget, void* data);
void volume_axes_labels_cb(Fl_Widget* widget, void* data);

// VOLUME / Render / Slice Planes Opacity...: a live value dialog over 1 minus
// the planes' opacity; OK keeps the value for volumes added later.
void volume_slice_planes_opacity_cb(Fl_Widget* widget, void* data);
void volume_slice_planes_opacity_changed(double value, void* data);
// VOLUME / Render / Hide All: planes, boxes, labels and clipping boxes off.
void volume_hide_all_cb(Fl_Widget* widget, void* data);

// VOLUME / Rendering Mapper / GPU, CPU: rebuilds each volume's mapper. Where
// the display cannot run the GPU mapper, the CPU mapper stays and says so.
void volume_mapper_cb(Fl_Widget* widget, void* data);
// VOLUME / Blending Mode / Composite, Maximum Intensity.
void volume_blending_mode_cb(Fl_Widget* widget, void* data);
// VOLUME / Gradient: the colour map named by the picked entry.
void volume_color_map_cb(Fl_Widget* widget, void* data);
// VOLUME / Resample Data...: the resampling factors of every selected volume
// and of volumes added later.
void volume_resample_cb(Fl_Widget* widget, void* data);

// A resampling factor the resampler can use: one of zero or less (a zero
// would divide by zero and give a volume of garbage) becomes 1.
double usable_resample_factor(double factor);

} // namespace TVX
