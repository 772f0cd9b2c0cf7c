#pragma once

// Small helpers of the volume tests: real volumes read straight from the
// shared data, and what a set of props looks like when VTK renders it.

#include "TestData.h"

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkProp.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>
#include <vtkXMLImageDataReader.h>

#include <initializer_list>
#include <string>

namespace TVX::testing {

inline vtkSmartPointer<vtkImageData> read_vti(const std::string& relative) {
  vtkNew<vtkXMLImageDataReader> reader;
  reader->SetFileName(test_data_path(relative).c_str());
  reader->Update();
  return reader->GetOutput();
}

// The RGB pixels (bottom row first, as VTK reads them) of the props rendered
// on black from the renderer's default view of their bounds.
struct RenderedImage {
  int width = 0, height = 0;
  vtkSmartPointer<vtkUnsignedCharArray> rgb;

  const unsigned char* at(int x, int y) const { return rgb->GetPointer(3 * (y * width + x)); }
  int lit_pixels(int threshold = 8) const {
    int count = 0;
    for (int i = 0; i < width * height; ++i) {
      const unsigned char* p = rgb->GetPointer(3 * i);
      if (p[0] > threshold || p[1] > threshold || p[2] > threshold)
        ++count;
    }
    return count;
  }
  double mean_brightness() const {
    double sum = 0;
    for (int i = 0; i < 3 * width * height; ++i)
      sum += rgb->GetValue(i);
    return sum / (3.0 * width * height);
  }
};

inline RenderedImage render_props(std::initializer_list<vtkProp*> props, int size = 160,
                                  vtkRenderer* use_renderer = nullptr) {
  vtkNew<vtkRenderWindow> window;
  window->SetOffScreenRendering(1);
  window->SetSize(size, size);
  vtkSmartPointer<vtkRenderer> renderer = use_renderer;
  if (!renderer)
    renderer = vtkSmartPointer<vtkRenderer>::New();
  renderer->SetBackground(0, 0, 0);
  window->AddRenderer(renderer);
  for (vtkProp* prop : props)
    renderer->AddViewProp(prop);
  renderer->ResetCamera();
  window->Render();
  RenderedImage image;
  image.width = size;
  image.height = size;
  image.rgb = vtkSmartPointer<vtkUnsignedCharArray>::New();
  window->GetPixelData(0, 0, size - 1, size - 1, 1, image.rgb);
  for (vtkProp* prop : props)
    renderer->RemoveViewProp(prop);
  window->RemoveRenderer(renderer);
  return image;
}

} // namespace TVX::testing
