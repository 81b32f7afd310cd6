#pragma once
// Private helpers shared by the mesh algorithms.
#include <cstdint>
#include <vector>

#include "platform/d3dx/mesh.h"

namespace d3dx {

// True when every index of the mesh names one of its vertices.
bool IndicesInRange(const Mesh& mesh);

// One id per vertex: vertices whose positions differ by at most epsilon on every axis share the
// id of the first of them.
std::vector<uint32_t> PointIds(const Mesh& mesh, float epsilon);

}  // namespace d3dx
