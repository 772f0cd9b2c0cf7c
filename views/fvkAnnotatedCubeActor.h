#pragma once

#include <vtkAnnotatedCubeActor.h>

#include <array>
#include <string>

namespace TVX {

// The orientation marker's labelled cube. VTK's cube lays out its face texts
// and copies their outlines into its edge pipeline on every render call, so
// the append and feature-edge filters ran again twice a frame although
// nothing about the cube had changed. This cube lays them out only when a
// face text, its scale or rotation, or the cube's representation differs
// from the last layout's; the cube drawn is the same.
class fvkAnnotatedCubeActor : public vtkAnnotatedCubeActor {
public:
  static fvkAnnotatedCubeActor* New();
  vtkTypeMacro(fvkAnnotatedCubeActor, vtkAnnotatedCubeActor);

  int RenderOpaqueGeometry(vtkViewport* viewport) override;
  int RenderTranslucentPolygonalGeometry(vtkViewport* viewport) override;
  vtkTypeBool HasTranslucentPolygonalGeometry() override;

protected:
  fvkAnnotatedCubeActor() = default;
  ~fvkAnnotatedCubeActor() override = default;

private:
  // What the layout reads. Compared by value: modification times do not
  // tell, since drawing the cube as part of an assembly pokes its matrix
  // (raising its time) and the layout gives each face a new transform.
  struct Layout {
    std::array<std::string, 6> Texts;
    double TextScale = 0;
    std::array<double, 3> TextRotations{};
    int CubeRepresentation = -1;
    bool operator==(const Layout& other) const;
  };
  Layout CurrentLayoutInputs();
  bool LayoutIsCurrent();
  void NoteLayoutDone();

  bool LaidOut = false;
  Layout LastLayout;

  fvkAnnotatedCubeActor(const fvkAnnotatedCubeActor&) = delete;
  void operator=(const fvkAnnotatedCubeActor&) = delete;
};

} // namespace TVX
