// A renderer's scene change time moves with every change a frame would
// show, parts of grouping props and a texture's pipeline among them, and
// stays where nothing was changed or a value was set to what it was.
#include "SceneChangeTime.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkImageMapToColors.h>
#include <vtkLODProp3D.h>
#include <vtkLight.h>
#include <vtkLookupTable.h>
#include <vtkNew.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPlane.h>
#include <vtkPlaneSource.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTexture.h>
#include <vtkVolumeProperty.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// What the volume view holds: a volume in a level-of-detail prop, clipped,
// and a plane textured through a colour map, as a slice plane widget draws.
struct SceneChangeFixture {
  // The same voxels feed the ray caster and the colour map, so both props depend on one image. The
  // constructor only connects the objects and renders no frame, so a change made by a case has to
  // be found by looking through these connections.
  SceneChangeFixture() {
    voxels->SetDimensions(4, 4, 4);
    // The scalars keep whatever the allocation holds, since the cases compare modification times
    // and read no voxel value.
    voxels->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    volume_mapper->SetInputData(voxels);
    volume_mapper->AddClippingPlane(clip);
    opacity->AddPoint(0, 0);
    opacity->AddPoint(255, 1);
    volume_property->SetScalarOpacity(opacity);
    volume_property->SetColor(colours);
    // The renderer is given only the level-of-detail prop, so the ray caster, its clipping plane,
    // the opacity and the volume's colours are reached through that prop alone.
    lod->AddLOD(volume_mapper, volume_property, 0);
    renderer->AddViewProp(lod);

    table->SetRange(0, 255);
    table->Build();
    colour_map->SetInputData(voxels);
    colour_map->SetLookupTable(table);
    texture->SetInputConnection(colour_map->GetOutputPort());
    plane_mapper->SetInputConnection(plane->GetOutputPort());
    plane_actor->SetMapper(plane_mapper);
    plane_actor->SetTexture(texture);
    renderer->AddViewProp(plane_actor);
    renderer->AddLight(light);
  }
  vtkNew<vtkImageData> voxels;
  vtkNew<vtkFixedPointVolumeRayCastMapper> volume_mapper;
  vtkNew<vtkPlane> clip;
  vtkNew<vtkPiecewiseFunction> opacity;
  vtkNew<vtkColorTransferFunction> colours;
  vtkNew<vtkVolumeProperty> volume_property;
  vtkNew<vtkLODProp3D> lod;
  vtkNew<vtkLookupTable> table;
  vtkNew<vtkImageMapToColors> colour_map;
  vtkNew<vtkTexture> texture;
  vtkNew<vtkPlaneSource> plane;
  vtkNew<vtkPolyDataMapper> plane_mapper;
  vtkNew<vtkActor> plane_actor;
  vtkNew<vtkLight> light;
  vtkNew<vtkRenderer> renderer;
};

struct SceneChangeCase {
  const char* what;
  std::function<void(SceneChangeFixture&)> change;
  // True if the time must differ after the change, false if it must be exactly what it was.
  bool moves;
};

TEST(SceneChangeTime, MovesWithEveryChangeAFrameShowsAndOnlyThen) {
  const SceneChangeCase cases[] = {
      {"nothing done", [](SceneChangeFixture&) {}, false},
      {"the camera moved", [](SceneChangeFixture& s) { s.renderer->GetActiveCamera()->Azimuth(5); }, true},
      {"the camera given its own position",
       [](SceneChangeFixture& s) {
         // The fixture sets no camera and GetActiveCamera creates one on first demand, so that
         // creation must not count as a change here either. Setting equal coordinates leaves the
         // camera's modification time alone.
         vtkCamera* camera = s.renderer->GetActiveCamera();
         camera->SetPosition(camera->GetPosition());
       },
       false},
      {"a light dimmed", [](SceneChangeFixture& s) { s.light->SetIntensity(0.5); }, true},
      {"a prop added", [](SceneChangeFixture& s) { s.renderer->AddViewProp(vtkNew<vtkActor>()); }, true},
      {"a prop hidden", [](SceneChangeFixture& s) { s.plane_actor->VisibilityOff(); }, true},
      {"the volume's opacity inside its level-of-detail prop",
       [](SceneChangeFixture& s) { s.opacity->AddPoint(100, 0.5); }, true},
      {"the volume's colours", [](SceneChangeFixture& s) { s.colours->AddRGBPoint(10, 1, 0, 0); }, true},
      {"the volume's voxels", [](SceneChangeFixture& s) { s.voxels->Modified(); }, true},
      {"the ray caster's window", [](SceneChangeFixture& s) { s.volume_mapper->SetFinalColorWindow(0.5); }, true},
      {"the ray caster's window set as it was",
       [](SceneChangeFixture& s) { s.volume_mapper->SetFinalColorWindow(s.volume_mapper->GetFinalColorWindow()); },
       false},
      {"a clipping plane moved", [](SceneChangeFixture& s) { s.clip->SetOrigin(1, 0, 0); }, true},
      {"the texture's colour table", [](SceneChangeFixture& s) { s.table->SetRange(0, 100); }, true},
      {"the textured plane moved", [](SceneChangeFixture& s) { s.plane->SetCenter(0, 0, 1); }, true},
      {"the plane's colour", [](SceneChangeFixture& s) { s.plane_actor->GetProperty()->SetOpacity(0.5); }, true},
  };
  for (const SceneChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A scene built anew for each case keeps one change from leaking into the next, so the order
    // of the table does not matter.
    SceneChangeFixture scene;
    // VTK stamps modifications from one growing counter, not from a clock, so a change made right
    // after this measurement still gets a different time and the test needs no waiting.
    const vtkMTimeType before = TVX::scene_change_time(scene.renderer);
    // Measuring must not move the time by itself. If it did, the cases that expect a move would
    // pass whatever their change did.
    EXPECT_EQ(TVX::scene_change_time(scene.renderer), before) << "measured twice";
    c.change(scene);
    EXPECT_EQ(TVX::scene_change_time(scene.renderer) != before, c.moves);
  }
  // With no renderer there is nothing to measure, and the result is zero rather than a crash.
  EXPECT_EQ(TVX::scene_change_time(nullptr), 0u);
}

} // namespace
