#pragma once
// Whether a point of the 3D view can be seen from the eye past the meshes of a frame: what stands
// in front of a world label hides it (the front end draws labels over the 3D view, so it decides
// this itself). Each mesh blocks the sight with the box of its scale — a sphere with the ellipsoid
// inscribed in it — at its pose; a mesh that holds the point (a label inside its sign) does not,
// nor do meshes drawn see-through or flat ones (planes, floor marks).
#include <vector>

#include "app/render/DrawList.h"

namespace app {

/// True when some mesh of `meshes` lies on the straight line from `eye` to `point`.
bool IsHidden(const std::vector<MeshItem>& meshes, engine::Vector3 eye, engine::Vector3 point);

}  // namespace app
