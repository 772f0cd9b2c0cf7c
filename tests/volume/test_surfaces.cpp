/*
 * Exercises a surface from loading its mesh file to leaving the renderers, and the list that holds
 * surfaces. A surface is made from a name and a path; Load() then fills the mesh object that
 * already exists, so the mapper connected to it sees the new data. Further tests cover the
 * clipping planes derived from the loaded extent, the second actor that shows the same surface in
 * a volume view, and the release, which takes the actors out and leaves the surface unable to show
 * anything.
 */
#include "fvkSurface.h"
#include "fvkSurfaceList.h"

#include "TestData.h"

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkFollower.h>
#include <vtkLODActor.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace TVX;
using namespace TVX::testing;

namespace {

// copy_file() throws if the target exists, so a name can be used once per folder. The content
// stays the same, which lets a case change nothing but the extension.
std::string copy_as(const TempDir& dir, const std::string& relative, const std::string& name) {
  std::filesystem::copy_file(test_data_path(relative), dir.file(name));
  return dir.file(name);
}

} // namespace

TEST(FvkSurface, LoadChoosesTheReaderByTheLowerCasedExtension) {
  OMBRELIS_REQUIRE_DATA("meshes/Wuson.stl");
  TempDir dir;
  const struct {
    const char* what;
    std::string path;
    bool loads;
  } cases[] = {
      {"upper-case .STL", test_data_path("meshes/3DSMaxExport.STL"), true},
      {".Ply in mixed case", copy_as(dir, "meshes/cube_binary.ply", "cube.Ply"), true},
      {".obj", test_data_path("meshes/WusonOBJ.obj"), true},
      {".stl.bak", copy_as(dir, "meshes/Wuson.stl", "Wuson.stl.bak"), false},
      {"no extension", copy_as(dir, "meshes/Wuson.stl", "Wuson"), false},
      {"STL content named .obj", copy_as(dir, "meshes/Wuson.stl", "Wuson.obj"), false},
      {"not an STL", test_data_path("meshes/cube.stl"), false},
      {"empty path", "", false},
  };
  for (const auto& c : cases) {
    fvkSurface surface("mesh", c.path);
    // Taken before Load(), to see that loading fills this object and does not put another in its
    // place.
    vtkPolyData* data = surface.PolyData;
    EXPECT_EQ(surface.Load(), c.loads) << c.what;
    EXPECT_EQ(surface.PolyData, data) << c.what << ": the mesh object stays connected";
    if (c.loads)
      EXPECT_GT(surface.PolyData->GetNumberOfPolys(), 2) << c.what;
    else
      EXPECT_EQ(surface.PolyData->GetNumberOfPoints(), 0) << c.what << ": no garbage surface";
  }
}

TEST(FvkSurface, LoadedMeshReachesTheMapperAndTheClipPlanesFollowItsExtent) {
  OMBRELIS_REQUIRE_DATA("meshes/Wuson.stl");
  fvkSurface surface("Wuson", test_data_path("meshes/Wuson.stl"));
  ASSERT_TRUE(surface.Load());
  const double* b = surface.Mapper->GetBounds();
  EXPECT_NEAR(b[0], -0.459976, 1e-5);
  EXPECT_NEAR(b[3], 1.51525, 1e-5);

  // Percentages of the extent, low and high for x, y and z. An x range of 0 to 200 would place the
  // first two planes at 20 and 180. The normals point inward, since VTK keeps the side of a
  // clipping plane that its normal points to.
  surface.SetClipPlanes(10, 90, 0, 100, 25, 50);
  const struct {
    int plane;
    double origin[3], normal[3];
  } expected[] = {
      {0, {b[0] + 0.1 * (b[1] - b[0]), 0, 0}, {1, 0, 0}},
      {1, {b[0] + 0.9 * (b[1] - b[0]), 0, 0}, {-1, 0, 0}},
      {2, {0, b[2], 0}, {0, 1, 0}},
      {3, {0, b[3], 0}, {0, -1, 0}},
      {4, {0, 0, b[4] + 0.25 * (b[5] - b[4])}, {0, 0, 1}},
      {5, {0, 0, b[4] + 0.5 * (b[5] - b[4])}, {0, 0, -1}},
  };
  for (const auto& e : expected)
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(surface.ClipPlanes[e.plane]->GetOrigin()[i], e.origin[i], 1e-9) << e.plane;
      EXPECT_EQ(surface.ClipPlanes[e.plane]->GetNormal()[i], e.normal[i]) << e.plane;
    }
  EXPECT_EQ(surface.ClipPercent[0][0], 0) << "the application keeps the percentages";
}

TEST(FvkSurface, RemoveFromRendererTakesEverythingOutAndReleases) {
  vtkNew<vtkRenderer> renderer;
  fvkSurface surface("mesh", "");
  surface.LodActor->VisibilityOn();
  renderer->AddActor(surface.LodActor);
  renderer->AddActor(surface.BoundingBox.Actor);
  surface.CornerBoundingBox.ShowLabels(renderer, 1);
  surface.ClipPercent[1][0] = 40;
  // The LOD actor and the bounding box are two of the eight, which leaves six for ShowLabels().
  ASSERT_EQ(renderer->GetActors()->GetNumberOfItems(), 8);

  fvkSurface::RemoveFromRenderer(renderer, &surface);
  EXPECT_EQ(renderer->GetActors()->GetNumberOfItems(), 0);
  EXPECT_EQ(surface.LodActor, nullptr);
  EXPECT_EQ(surface.Mapper, nullptr);
  EXPECT_FALSE(surface.Selected);
  EXPECT_EQ(surface.ClipPercent[1][0], 0);
  EXPECT_EQ(surface.ClipPercent[1][1], 100);
  EXPECT_FALSE(surface.Load()) << "a released surface loads nothing";

  // A null renderer and a null surface both have to be accepted, the first here with a surface
  // already released.
  fvkSurface::RemoveFromRenderer(nullptr, &surface);
  fvkSurface::RemoveFromRenderer(renderer, nullptr);
}

// The volume view's actor takes over what the surface view's actor has at
// that moment (visibility, transform, clipping planes), and leaves that
// renderer however the surface goes: taken out, shown elsewhere, released.
TEST(FvkSurface, TheVolumeViewGetsItsOwnActorThatLeavesWithTheSurface) {
  vtkNew<vtkRenderer> volume_view, other_view;
  fvkSurface surface("mesh", "");
  surface.SetClipPlanes(10, 90, 0, 100, 0, 100);
  // Only two of the six planes are attached, so the count of 2 below shows that the new mapper
  // takes what this mapper has, not all of ClipPlanes.
  for (vtkPlane* plane : {surface.ClipPlanes[0].Get(), surface.ClipPlanes[1].Get()})
    surface.Mapper->AddClippingPlane(plane);
  vtkNew<vtkTransform> moved;
  moved->Translate(5, 0, 0);
  surface.LodActor->SetUserTransform(moved);
  surface.SetVisibility(false);

  surface.ShowInVolumeView(volume_view);
  surface.ShowInVolumeView(volume_view);
  vtkLODActor* actor = surface.VolumeViewActor;
  ASSERT_NE(actor, nullptr);
  EXPECT_EQ(volume_view->GetActors()->GetNumberOfItems(), 1) << "shown once";
  EXPECT_TRUE(surface.IsShownInVolumeView());
  EXPECT_FALSE(actor->GetVisibility());
  // This is the same object, not a copy, so a later change of the transform moves both actors.
  EXPECT_EQ(actor->GetUserTransform(), moved.Get());
  vtkPlaneCollection* planes = surface.VolumeViewMapper->GetClippingPlanes();
  ASSERT_EQ(planes->GetNumberOfItems(), 2);
  // The planes are shared while the collections are separate: moving a plane changes the clipping
  // in both views, but adding one to a mapper affects that mapper only.
  EXPECT_EQ(planes->GetItemAsObject(1), surface.ClipPlanes[1].Get());
  EXPECT_NE(planes, surface.Mapper->GetClippingPlanes()) << "each mapper is clipped on its own";
  surface.SetVisibility(true);
  EXPECT_TRUE(actor->GetVisibility() && surface.LodActor->GetVisibility());

  surface.ShowInVolumeView(other_view);
  EXPECT_EQ(volume_view->GetActors()->GetNumberOfItems(), 0) << "one volume view at a time";
  surface.RemoveFromVolumeView();
  EXPECT_EQ(other_view->GetActors()->GetNumberOfItems(), 0);
  EXPECT_EQ(surface.VolumeViewActor, nullptr);
  EXPECT_EQ(surface.VolumeViewMapper, nullptr);

  surface.ShowInVolumeView(volume_view);
  // Release() is given no renderer, so the surface has to know by itself which volume view it is
  // in.
  surface.Release();
  EXPECT_EQ(volume_view->GetActors()->GetNumberOfItems(), 0) << "released, it leaves";
  surface.ShowInVolumeView(volume_view);
  EXPECT_EQ(volume_view->GetActors()->GetNumberOfItems(), 0) << "a released surface shows nothing";
}

TEST(FvkSurfaceList, KeepsOrderAndRefusesATakenName) {
  fvkSurfaceList list;
  fvkSurface* first = list.Add("Wuson", "a.stl");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Selected);
  EXPECT_EQ(list.Add("Wuson", "b.stl"), nullptr);
  EXPECT_EQ(list.size(), 1u);
  // The two calls gave different paths, so this tells that the first surface stayed and was not
  // overwritten.
  EXPECT_EQ(list.FindByName("Wuson")->Path, "a.stl");

  fvkSurface* unnamed = list.Add("", "c.stl");
  EXPECT_NE(unnamed, nullptr) << "an empty name is allowed";
  EXPECT_EQ(list.Add("", "d.stl"), nullptr);
  fvkSurface* spider = list.Add("Spider", "e.stl");
  EXPECT_EQ(list.back(), spider);
  EXPECT_EQ(list.FindByName("wuson"), nullptr) << "names match exactly";

  list.SetAllSelected(false);
  for (fvkSurface* surface : list)
    EXPECT_FALSE(surface->Selected);
  list.SetAllSelected(true);
  EXPECT_TRUE(spider->Selected);

  // Destroys the surfaces, so the pointers kept above must not be used after this; their names are
  // free again.
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_NE(list.Add("Wuson", "a.stl"), nullptr);
}
