#pragma once

#include <vtkSmartPointer.h>

class vtkAlgorithm;
class vtkCallbackCommand;
class vtkObject;

namespace TVX {

class fvkProgressSink;

// Passes a filter's progress events, while one lives, to the progress sink
// in place when it was made; only whole-percent steps, so that a filter
// reporting every row does not have the window drawn every row.
class fvkProgressWatch {
public:
  explicit fvkProgressWatch(vtkAlgorithm* algorithm);
  ~fvkProgressWatch();
  fvkProgressWatch(const fvkProgressWatch&) = delete;
  fvkProgressWatch& operator=(const fvkProgressWatch&) = delete;

private:
  static void OnProgress(vtkObject* caller, unsigned long, void* data, void*);
  vtkAlgorithm* Algorithm = nullptr;
  fvkProgressSink* Sink = nullptr;
  vtkSmartPointer<vtkCallbackCommand> Command;
  unsigned long Tag = 0;
  int LastPercent = -1;
};

} // namespace TVX
