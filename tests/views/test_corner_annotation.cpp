// The slice views' corner annotation measures its texts without drawing
// them, and still picks VTK's font size and draws VTK's pictures.
#include "fvkCornerAnnotation.h"
#include "fvkCornerTextMapper.h"

#include <vtkCornerAnnotation.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkTextMapper.h>
#include <vtkTextProperty.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// Texts as the slice views show them: a view name, patient sides, the
// volume's lines, and what else a corner may hold.
const char* const corner_texts_measured[] = {
    "Axial", "R", "A", "S", "L\nP", "CT, GE MEDICAL SYSTEMS\n512 x 512 x 420", "Slice 210 / 420",
    "\xc3\x84rzte \xc3\xa9t\xc3\xa9", "  spaces  ", "1\n\n2", "$x^2$ dollars",
};

TEST(CornerTextMapper, MeasuresTheSizeThatDrawingTheTextGives) {
  vtkNew<vtkRenderer> renderer;
  vtkNew<vtkRenderWindow> window;
  window->OffScreenRenderingOn();
  window->AddRenderer(renderer);
  vtkNew<vtkTextMapper> drawing;
  vtkNew<TVX::fvkCornerTextMapper> measuring;
  measuring->SetTextProperty(drawing->GetTextProperty());
  for (const char* text : corner_texts_measured)
    for (bool bold : {false, true})
      for (int points : {1, 4, 10, 17, 33, 64, 99}) {
        SCOPED_TRACE(std::string(text) + " at " + std::to_string(points) + (bold ? " bold" : ""));
        drawing->GetTextProperty()->SetBold(bold);
        drawing->GetTextProperty()->SetFontSize(points);
        drawing->SetInput(text);
        measuring->SetInput(text);
        int drawn[2] = {-1, -1}, measured[2] = {-2, -2};
        drawing->GetSize(renderer, drawn);
        measuring->GetSize(renderer, measured);
        EXPECT_EQ(measured[0], drawn[0]);
        EXPECT_EQ(measured[1], drawn[1]);
      }
  int empty[2] = {-1, -1};
  measuring->SetInput("");
  measuring->GetSize(renderer, empty);
  EXPECT_EQ(empty[0], 0);
  EXPECT_EQ(empty[1], 0);
}

// How an annotation scales the font size its search finds, and its largest
// size: the slice views' own, and others the search's shortcut must also
// draw as VTK does.
struct CornerFontScale {
  double linear, nonlinear;
  int maximum;
};
const CornerFontScale slice_view_font_scale = {2, 1, 10};
const CornerFontScale corner_font_scales[] = {slice_view_font_scale, {1, 1, 30}, {0.5, 1.2, 12}};

void set_up_corner_annotation(vtkCornerAnnotation* annotation, const CornerFontScale& scale) {
  annotation->SetLinearFontScaleFactor(scale.linear);
  annotation->SetNonlinearFontScaleFactor(scale.nonlinear);
  annotation->SetMaximumFontSize(scale.maximum);
  annotation->GetTextProperty()->SetColor(1, 1, 1);
  annotation->GetTextProperty()->BoldOn();
}

struct CornerAnnotationPicture {
  CornerAnnotationPicture(vtkCornerAnnotation* annotation, const CornerFontScale& scale)
      : Annotation(annotation) {
    set_up_corner_annotation(annotation, scale);
    Renderer->AddViewProp(annotation);
    Window->OffScreenRenderingOn();
    Window->AddRenderer(Renderer);
  }
  std::vector<unsigned char> Draw(int width, int height) {
    Window->SetSize(width, height);
    Window->Render();
    vtkNew<vtkUnsignedCharArray> pixels;
    Window->GetPixelData(0, 0, width - 1, height - 1, 0, pixels);
    return std::vector<unsigned char>(pixels->GetPointer(0), pixels->GetPointer(0) + 3 * width * height);
  }
  vtkSmartPointer<vtkCornerAnnotation> Annotation;
  vtkNew<vtkRenderer> Renderer;
  vtkNew<vtkRenderWindow> Window;
};

// The same texts drawn by ours and by VTK's own annotation give the same
// pixels, in views of every size, as the texts and sizes change (each
// search starts from the size the last one chose), however the font size
// found is scaled.
TEST(CornerAnnotation, DrawsThePicturesOfVtksOwnAsTextsAndViewsChange) {
  struct Step {
    int width, height;
    std::vector<std::pair<int, const char*>> texts;
    bool shows_text; // in the slice views' scale
  } steps[] = {
      {400, 300, {{2, "Axial"}}, true},
      {400, 300, {{2, "CT, GE MEDICAL SYSTEMS\n512 x 512 x 420"}, {6, "R"}, {5, "L"}, {7, "A"}, {4, "P"}}, true},
      {900, 560, {{0, "Slice 210 / 420"}}, true},
      {120, 90, {{3, "a longer text in a small view"}}, true},
      {60, 40, {{1, "1\n2\n3\n4"}}, false}, // too many lines: VTK shrinks them to nothing
      {700, 500, {{3, ""}, {1, ""}, {2, "Sagittal"}}, true},
      {1400, 900, {}, true},
      {90, 70, {}, true},
      {1400, 900, {{2, "Coronal"}}, true},
  };
  for (const CornerFontScale& scale : corner_font_scales) {
    SCOPED_TRACE("font scale " + std::to_string(scale.linear) + ", " + std::to_string(scale.nonlinear) +
                 ", at most " + std::to_string(scale.maximum));
    CornerAnnotationPicture ours(vtkSmartPointer<TVX::fvkCornerAnnotation>::New(), scale);
    CornerAnnotationPicture theirs(vtkSmartPointer<vtkCornerAnnotation>::New(), scale);
    int step_number = 0;
    for (const Step& step : steps) {
      SCOPED_TRACE("step " + std::to_string(++step_number));
      for (const auto& [corner, text] : step.texts) {
        ours.Annotation->SetText(corner, text);
        theirs.Annotation->SetText(corner, text);
      }
      const std::vector<unsigned char> our_pixels = ours.Draw(step.width, step.height);
      const std::vector<unsigned char> their_pixels = theirs.Draw(step.width, step.height);
      EXPECT_TRUE(our_pixels == their_pixels);
      bool drawn = false;
      for (unsigned char value : our_pixels)
        drawn = drawn || value > 128;
      if (&scale == &corner_font_scales[0]) {
        EXPECT_EQ(drawn, step.shows_text) << "text drawn";
      }
    }
  }
}

// A view made larger (a layout switch to a single slice view) measures its
// texts at the size it draws them and stops: the sizes above it, which VTK
// would try up to the largest that fits, make no other picture.
TEST(CornerAnnotation, MeasuresItsTextsAtTheDrawnSizeOnlyWhenTheViewGrows) {
  auto annotation = vtkSmartPointer<TVX::fvkCornerAnnotation>::New();
  CornerAnnotationPicture view(annotation, slice_view_font_scale);
  const int texts = 3;
  view.Annotation->SetText(2, "Axial");
  view.Annotation->SetText(3, "CT, GE MEDICAL SYSTEMS\n512 x 512 x 420");
  view.Annotation->SetText(0, "Slice 210 / 420");
  view.Draw(300, 200);
  for (const auto& [width, height] : {std::pair{1400, 900}, std::pair{700, 450}, std::pair{1400, 900}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const int before = annotation->GetTextsMeasured();
    view.Draw(width, height);
    EXPECT_LE(annotation->GetTextsMeasured() - before, 2 * texts);
  }
}

// A slice view's first frame of a new volume: its texts fit at the size that
// already ends on the largest size drawn, so the search measures each text
// there once or twice instead of at every size up to the view's; in a view
// too small for that size, the search still goes down through every size, as
// VTK's does (its pictures are pinned above).
TEST(CornerAnnotation, MeasuresNoSizeAboveTheOneThatEndsOnTheLargest) {
  CornerAnnotationPicture ours(vtkSmartPointer<TVX::fvkCornerAnnotation>::New(), slice_view_font_scale);
  CornerAnnotationPicture theirs(vtkSmartPointer<vtkCornerAnnotation>::New(), slice_view_font_scale);
  const std::pair<int, const char*> slice_view_texts[] = {
      {2, "Axial"}, {3, "CT, GE MEDICAL SYSTEMS\n512 x 512 x 420"}, {0, "Slice 210 / 420"},
      {4, "P"},     {5, "L"},                                        {6, "R"},
      {7, "A"}};
  for (const auto& [corner, text] : slice_view_texts) {
    ours.Annotation->SetText(corner, text);
    theirs.Annotation->SetText(corner, text);
  }
  auto* annotation = static_cast<TVX::fvkCornerAnnotation*>(ours.Annotation.Get());
  const vtkIdType texts = static_cast<vtkIdType>(std::size(slice_view_texts));

  EXPECT_TRUE(ours.Draw(361, 425) == theirs.Draw(361, 425));
  EXPECT_LE(annotation->GetTextsMeasured(), 2 * texts);

  const vtkIdType before_small_view = annotation->GetTextsMeasured();
  EXPECT_TRUE(ours.Draw(40, 30) == theirs.Draw(40, 30));
  EXPECT_GE(annotation->GetTextsMeasured() - before_small_view, 3 * texts) << "a search down through the sizes";
}

TEST(CornerAnnotation, LargestSizeWorthMeasuringForEachScale) {
  struct Case {
    double linear, nonlinear;
    int maximum, expected;
  } cases[] = {
      {2, 1, 10, 5},              // the slice views'
      {2, 1, 11, 6},              // 5 scales to 10 only
      {5, 0.35, 10, 8},           // VTK's defaults: 7 scales to 9.9
      {1, 1, 100, 100},           // the annotation's largest size
      {1, 1, 101, VTK_INT_MAX},   // beyond it
      {2, -1, 10, VTK_INT_MAX},   // a scale that shrinks larger sizes
      {0, 1, 10, VTK_INT_MAX},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TVX::largest_corner_font_size_worth_measuring(c.linear, c.nonlinear, c.maximum), c.expected)
        << c.linear << " x size ^ " << c.nonlinear << " up to " << c.maximum;
}

} // namespace
