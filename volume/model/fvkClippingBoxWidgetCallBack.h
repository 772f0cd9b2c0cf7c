#pragma once

#include <vtkCommand.h>

class vtkVolumeMapper;

// Clips up to three volume mappers by the planes of the box widget that
// fires the event (the clipping box of a volume).
class fvkClippingBoxWidgetCallBack : public vtkCommand {
public:
  static fvkClippingBoxWidgetCallBack* New();
  vtkTypeMacro(fvkClippingBoxWidgetCallBack, vtkCommand);

  void Execute(vtkObject* caller, unsigned long event, void* data) override;

  vtkVolumeMapper* Mappers[3] = {nullptr, nullptr, nullptr};

protected:
  fvkClippingBoxWidgetCallBack() = default;
  ~fvkClippingBoxWidgetCallBack() override = default;
};
