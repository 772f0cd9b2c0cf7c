/*
 * Holds a triangle mesh and the VTK pipeline that draws it. Load swaps the contents of PolyData,
 * the normals filter reads that object, and the mappers draw the filter's output through the
 * actors. The surface view's two actors share one mapper, while the volume view gets a mapper and
 * actor of its own, made on demand and dropped on removal. Release sets the VTK pointers to null,
 * which is why the methods test them before use.
 */
#include "fvkSurface.h"

#include "ClipPlanes.h"
#include "Fle_Strings.h"
#include "MeshReaders.h"

#include <vtkActor.h>
#include <vtkLODActor.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataNormals.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

namespace TVX {

namespace {

void show_mesh_through(vtkActor* actor, vtkPolyDataMapper* mapper, vtkProperty* property) {
  actor->SetMapper(mapper);
  actor->SetProperty(property);
  actor->PickableOff();
  actor->DragableOff();
}

vtkSmartPointer<vtkPolyDataMapper> mapper_of_normals(vtkPolyDataNormals* normals) {
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputConnection(normals->GetOutputPort());
  // Otherwise scalars stored in the mesh would colour it instead of the property.
  mapper->ScalarVisibilityOff();
  return mapper;
}

// The planes themselves, not the collection: clipping one mapper anew must
// not change the other's planes behind its back.
void clip_like(vtkPolyDataMapper* mapper, vtkPolyDataMapper* model) {
  // Starting from none also leaves the mapper unclipped when the model has no planes.
  mapper->RemoveAllClippingPlanes();
  vtkPlaneCollection* planes = model->GetClippingPlanes();
  if (!planes)
    return;
  vtkCollectionSimpleIterator it;
  planes->InitTraversal(it);
  while (vtkPlane* plane = planes->GetNextPlane(it))
    mapper->AddClippingPlane(plane);
}

} // namespace

namespace {

// The mesh of a file chosen by its extension, or none with the reason said.
vtkPolyData* read_mesh_file(const std::string& path, std::string& problem) {
  // The caller owns the mesh that comes back and has to Delete it, as Load does.
  const std::string extension = file_extension_lower(path);
  if (extension == "ply")
    return read_ply(path, &problem);
  if (extension == "stl")
    return read_stl(path, &problem);
  if (extension == "obj")
    return read_obj(path, &problem);
  problem = path.empty() ? "no file was named" : "it is not a .ply, .stl or .obj file";
  return nullptr;
}

} // namespace

fvkSurface::fvkSurface(const std::string& name, const std::string& path)
    : BoundingBox(1, 0, 1), CornerBoundingBox(1, 0, 1), Name(name), Path(path) {
  // Starts empty so that the filters below can be connected before any file is read.
  PolyData = vtkSmartPointer<vtkPolyData>::New();

  Property = vtkSmartPointer<vtkProperty>::New();
  Property->SetColor(232 / 255.0, 202 / 255.0, 142 / 255.0);
  Property->SetAmbient(0.1);
  Property->SetDiffuse(0.9);
  Property->SetSpecular(0.5);
  Property->SetSpecularPower(70);
  Property->SetInterpolationToPhong();
  // Both sides are drawn, so the inside of a clipped or open mesh stays visible.
  Property->BackfaceCullingOff();
  Property->FrontfaceCullingOff();
  Property->ShadingOn();

  Normals = vtkSmartPointer<vtkPolyDataNormals>::New();
  Normals->SetInputData(PolyData);
  // Turns the normals outward whatever the order of the triangles' corners; VTK assumes a closed
  // surface for this.
  Normals->AutoOrientNormalsOn();

  Mapper = mapper_of_normals(Normals);

  Actor = vtkSmartPointer<vtkActor>::New();
  show_mesh_through(Actor, Mapper, Property);
  LodActor = vtkSmartPointer<vtkLODActor>::New();
  show_mesh_through(LodActor, Mapper, Property);

  Transform = vtkSmartPointer<vtkTransform>::New();
  TransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  // Reads the mesh directly, beside the normals: as connected here, its output does not reach the
  // actors.
  TransformFilter->SetInputData(PolyData);
  TransformFilter->SetTransform(Transform);

  BoundingBox.Actor->GetProperty()->SetColor(0, 0.9, 0.9);
  BoundingBox.Actor->GetProperty()->SetOpacity(0.7);
  CornerBoundingBox.Actor->GetProperty()->SetColor(0, 0.9, 0.9);
  CornerBoundingBox.Actor->GetProperty()->SetOpacity(0.8);

  for (vtkSmartPointer<vtkPlane>& plane : ClipPlanes)
    plane = vtkSmartPointer<vtkPlane>::New();
}

fvkSurface::~fvkSurface() {
  Release();
}

void fvkSurface::Release() {
  // Comes first, while the volume view's actor and mapper still exist. A second Release, as when
  // the destructor follows RemoveFromRenderer, finds null pointers and passes over them.
  RemoveFromVolumeView();
  if (Mapper)
    Mapper->RemoveAllClippingPlanes();
  Actor = nullptr;
  LodActor = nullptr;
  PolyData = nullptr;
  Property = nullptr;
  Normals = nullptr;
  Mapper = nullptr;
  Transform = nullptr;
  TransformFilter = nullptr;
  for (vtkSmartPointer<vtkPlane>& plane : ClipPlanes)
    plane = nullptr;
  for (auto& range : ClipPercent) {
    range[0] = 0;
    range[1] = 100;
  }
  Selected = false;
}

bool fvkSurface::Load(std::string* problem) {
  // The reason given when PolyData is gone after Release; read_mesh_file is then not called and
  // cannot replace it.
  std::string said = "the surface holds no mesh object";
  vtkPolyData* mesh = PolyData ? read_mesh_file(Path, said) : nullptr;
  if (problem)
    *problem = mesh ? std::string() : said;
  if (!mesh)
    return false;
  // The same object stays connected to the normals and transform filters;
  // the read mesh goes right after, so its arrays are taken over, not copied.
  PolyData->ShallowCopy(mesh);
  // Drops only the read mesh's own reference; its arrays live on in PolyData.
  mesh->Delete();
  return true;
}

void fvkSurface::SetClipPlanes(double p0, double p1, double p2, double p3, double p4,
                               double p5) {
  if (!Mapper)
    return;
  const double percent[6] = {p0, p1, p2, p3, p4, p5};
  // The mapper's GetBounds brings the normals up to date first, so a mesh loaded just before is
  // measured as it is now.
  place_clip_planes(Mapper->GetBounds(), percent, ClipPlanes);
}

void fvkSurface::RemoveFromRenderer(vtkRenderer* renderer, fvkSurface* surface) {
  if (!renderer || !surface)
    return;
  // The actor and boxes must leave the renderer before Release, which drops the pointer needed to
  // remove the actor.
  if (surface->LodActor) {
    surface->LodActor->VisibilityOff();
    renderer->RemoveActor(surface->LodActor);
  }
  surface->BoundingBox.TakeOutOf(renderer);
  surface->CornerBoundingBox.TakeOutOf(renderer);
  surface->Release();
}

void fvkSurface::ShowInVolumeView(vtkRenderer* renderer) {
  if (!renderer || !Normals || !Mapper || !LodActor)
    return;
  // Another renderer may draw in another OpenGL context, so the old actor and mapper are dropped
  // and made again below. The same happens when the former renderer has been destroyed, since the
  // weak pointer is then null.
  if (VolumeViewRenderer != renderer)
    RemoveFromVolumeView();
  if (!VolumeViewActor) {
    VolumeViewMapper = mapper_of_normals(Normals);
    clip_like(VolumeViewMapper, Mapper);
    VolumeViewActor = vtkSmartPointer<vtkLODActor>::New();
    show_mesh_through(VolumeViewActor, VolumeViewMapper, Property);
    // The transform object is shared, so moving it moves both actors, but giving LodActor a
    // different transform later does not reach this one. Visibility is copied, which is why
    // SetVisibility sets both.
    VolumeViewActor->SetUserTransform(LodActor->GetUserTransform());
    VolumeViewActor->SetVisibility(LodActor->GetVisibility());
  }
  VolumeViewRenderer = renderer;
  // An actor that was taken out of the renderer directly is put back here without being rebuilt.
  if (!renderer->HasViewProp(VolumeViewActor))
    renderer->AddViewProp(VolumeViewActor);
}

void fvkSurface::RemoveFromVolumeView() {
  // VTK frees the actor's drawing resources in the renderer's own context
  // when it leaves the renderer; dropped while still inside, they would be
  // freed in whichever context happens to be current.
  if (VolumeViewRenderer && VolumeViewActor)
    VolumeViewRenderer->RemoveViewProp(VolumeViewActor);
  if (VolumeViewMapper)
    VolumeViewMapper->RemoveAllClippingPlanes();
  VolumeViewActor = nullptr;
  VolumeViewMapper = nullptr;
  VolumeViewRenderer = nullptr;
}

bool fvkSurface::IsShownInVolumeView() const {
  // Asks the renderer itself, so an actor removed by other means, or a destroyed renderer, counts
  // as not shown.
  return VolumeViewRenderer && VolumeViewActor && VolumeViewRenderer->HasViewProp(VolumeViewActor);
}

void fvkSurface::SetVisibility(bool visible) {
  if (LodActor)
    LodActor->SetVisibility(visible);
  if (VolumeViewActor)
    VolumeViewActor->SetVisibility(visible);
}

} // namespace TVX
