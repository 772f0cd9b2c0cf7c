/*
 * Listens to a filter's progress events and passes them to the sink, scaled into the watch's share
 * of the work. The destructor takes the observer off the filter, so the filter must outlive the
 * watch.
 */
#include "fvkProgressWatch.h"

#include "fvkProgressSink.h"

#include <vtkAlgorithm.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>

namespace TVX {

fvkProgressWatch::fvkProgressWatch(vtkAlgorithm* algorithm, double from, double to)
    : Algorithm(algorithm), Sink(fvkProgressSink::Current()), From(from), To(to) {
  // Command stays null here, which tells the destructor there is no observer to remove.
  if (!Algorithm || !Sink)
    return;
  Command = vtkSmartPointer<vtkCallbackCommand>::New();
  Command->SetCallback(OnProgress);
  Command->SetClientData(this);
  Tag = Algorithm->AddObserver(vtkCommand::ProgressEvent, Command);
}

fvkProgressWatch::~fvkProgressWatch() {
  if (Command)
    Algorithm->RemoveObserver(Tag);
}

void fvkProgressWatch::OnProgress(vtkObject*, unsigned long, void* data, void* callData) {
  auto* self = static_cast<fvkProgressWatch*>(data);
  if (!callData || !self->Sink->OnOwnThread())
    return;
  // For a share from 0.5 to 1, a filter half done gives 0.75, step 75.
  const double fraction =
      self->From + *static_cast<double*>(callData) * (self->To - self->From);
  const int percent = static_cast<int>(fraction * 100);
  if (percent == self->LastPercent)
    return;
  self->LastPercent = percent;
  self->Sink->Report(fraction);
}

} // namespace TVX
