#pragma once

#include <vtkSmartPointer.h>

class vtkAlgorithm;
class vtkCallbackCommand;
class vtkObject;

namespace TVX {

class fvkProgressSink;

// Passes a filter's progress events, while one lives, to the progress sink
// in place when it was made; only whole-percent steps, so that a filter
// reporting every row does not have the window drawn every row. A filter
// that does one part of a longer work reports its fractions within that
// part's share, from `from` to `to`.
class fvkProgressWatch {
public:
  explicit fvkProgressWatch(vtkAlgorithm* algorithm, double from = 0, double to = 1);
  ~fvkProgressWatch();
  fvkProgressWatch(const fvkProgressWatch&) = delete;
  fvkProgressWatch& operator=(const fvkProgressWatch&) = delete;

private:
  static void OnProgress(vtkObject* caller, unsigned long, void* data, void*);
  vtkAlgorithm* Algorithm = nullptr;
  fvkProgressSink* Sink = nullptr;
  vtkSmartPointer<vtkCallbackCommand> Command;
  unsigned long Tag = 0;
  double From = 0;
  double To = 1;
  int LastPercent = -1;
};

} // namespace TVX
