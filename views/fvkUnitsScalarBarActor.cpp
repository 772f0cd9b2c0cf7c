#include "fvkUnitsScalarBarActor.h"

#include <vtkObjectFactory.h>
#include <vtkScalarsToColors.h>
#include <vtkStdString.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>
#include <vtkTextRenderer.h>
#include <vtkViewport.h>
#include <vtkWindow.h>

namespace TVX {

vtkStandardNewMacro(fvkUnitsScalarBarActor);

fvkUnitsScalarBarActor::fvkUnitsScalarBarActor() {
  SetOrientationToHorizontal();
  SetNumberOfLabels(0);
}

fvkUnitsScalarBarActor::~fvkUnitsScalarBarActor() = default;

void fvkUnitsScalarBarActor::SetUnits(const ValueUnits& units) {
  Units = units;
  Modified();
}

std::vector<std::string> fvkUnitsScalarBarActor::GetShownLabels() const {
  std::vector<std::string> texts;
  for (const auto& label : Labels)
    texts.emplace_back(label->GetInput() ? label->GetInput() : "");
  return texts;
}

// The labels follow the table's range (the window and level move it), the
// units, the font and the bar's place; they are laid out again when one of
// these changed, which measures a few short strings. The text actors are
// kept, and one draws its text again only when the text changed.
void fvkUnitsScalarBarActor::PlaceLabels(vtkViewport* viewport) {
  vtkWindow* window = viewport->GetVTKWindow();
  vtkTextRenderer* renderer = vtkTextRenderer::GetInstance();
  if (!LookupTable || !window || !renderer) {
    Labels.clear();
    LaidOut = LayoutInputs();
    return;
  }
  int bar[4]; // x, y, width, height in the viewport's pixels
  GetScalarBarRect(bar, viewport);
  const int dpi = window->GetDPI();
  vtkTextProperty* font = GetLabelTextProperty();
  const double* range = LookupTable->GetRange();
  const double low = Units.ToOwn(range[0]);
  const double high = Units.ToOwn(range[1]);
  const LayoutInputs inputs{low, high, bar[0], bar[1], bar[2], dpi, MaximumNumberOfLabels, font->GetMTime()};
  if (inputs == LaidOut)
    return;
  LaidOut = inputs;

  auto width_of = [&](const std::string& text) {
    int box[4] = {0, 0, 0, 0};
    renderer->GetBoundingBox(font, vtkStdString(text), box, dpi);
    return static_cast<double>(box[1] - box[0] + 1);
  };
  const std::vector<ColourBarLabel> layout = lay_out_colour_bar_labels(
      low, high, bar[0], bar[0] + bar[2], 0, MaximumNumberOfLabels, width_of("0"), width_of);
  // Under the bar, a quarter of the font's size below it.
  ShowLabels(layout, bar[1] - font->GetFontSize() * dpi / 72.0 / 4);
}

void fvkUnitsScalarBarActor::ShowLabels(const std::vector<ColourBarLabel>& layout, double top) {
  vtkTextProperty* font = GetLabelTextProperty();
  const bool fontChanged = font->GetMTime() > FontCopied;
  FontCopied = font->GetMTime();
  Labels.resize(layout.size());
  for (size_t i = 0; i < layout.size(); ++i) {
    vtkSmartPointer<vtkTextActor>& label = Labels[i];
    const bool fresh = !label;
    if (fresh) {
      label = vtkSmartPointer<vtkTextActor>::New();
      label->SetProperty(GetProperty());
    }
    if (fresh || fontChanged) {
      vtkTextProperty* shown = label->GetTextProperty();
      shown->ShallowCopy(font);
      shown->SetJustificationToLeft();
      shown->SetVerticalJustificationToTop();
    }
    const char* input = label->GetInput();
    if (!input || layout[i].Text != input)
      label->SetInput(layout[i].Text.c_str());
    label->SetPosition(layout[i].Left, top);
  }
}

int fvkUnitsScalarBarActor::RenderOpaqueGeometry(vtkViewport* viewport) {
  int drawn = Superclass::RenderOpaqueGeometry(viewport);
  PlaceLabels(viewport);
  for (const auto& label : Labels)
    drawn += label->RenderOpaqueGeometry(viewport);
  return drawn;
}

int fvkUnitsScalarBarActor::RenderOverlay(vtkViewport* viewport) {
  int drawn = Superclass::RenderOverlay(viewport);
  for (const auto& label : Labels)
    drawn += label->RenderOverlay(viewport);
  return drawn;
}

void fvkUnitsScalarBarActor::ReleaseGraphicsResources(vtkWindow* window) {
  Superclass::ReleaseGraphicsResources(window);
  for (const auto& label : Labels)
    label->ReleaseGraphicsResources(window);
}

} // namespace TVX
