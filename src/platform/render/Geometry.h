// Geometry helpers shared by the renderables and the SDL backend: polygon triangulation,
// thick polylines (mitred strips) and offset rings (outlines and soft edges).
#pragma once
#include <vector>

#include "platform/render/DrawList.h"

namespace engine::geom {

/// Signed area (positive when counter-clockwise).
float SignedArea(const std::vector<Vec2>& pts);

/// Ear-clipping triangulation of a simple polygon (either winding, concave allowed).
/// Returns indices into `pts`, three per triangle; empty when fewer than 3 usable points.
std::vector<int> Triangulate(const std::vector<Vec2>& pts);

/// Per-vertex outward miter vectors of a closed outline: offsetting point i by
/// `m[i] * d` moves its edges outward by d. Miters are clamped to `limit` times the
/// offset so spikes stay short.
std::vector<Vec2> OutwardMiters(const std::vector<Vec2>& pts, float limit = 3.f);

/// Appends triangles of a band around a closed outline between offsets `d0` and `d1`
/// (outward positive), coloured c0 at d0 and c1 at d1.
void Ring(const std::vector<Vec2>& pts, const std::vector<Vec2>& miters, float d0, float d1, Color c0, Color c1,
          std::vector<Vertex>& out);

/// Appends triangles of a thick polyline. Width and colour go linearly from start to end
/// along the length. `feather` > 0 adds a soft edge of that width on both sides.
void Stroke(const std::vector<Vec2>& pts, float widthStart, float widthEnd, Color colorStart, Color colorEnd, bool loop,
            std::vector<Vertex>& out, float feather = 0);

/// Cuts triangles (3 vertices each) at the edges of an axis-aligned rectangle: what lies
/// outside goes, a triangle crossing an edge becomes a fan of the part inside, with
/// colours and texture coordinates interpolated at the cuts. Appends to `out`.
void ClipTriangles(const std::vector<Vertex>& tris, const Rect& clip, std::vector<Vertex>& out);

/// Points of a circle / ellipse outline, counter-clockwise.
std::vector<Vec2> CirclePoints(Vec2 center, float rx, float ry, int segments);
/// Points of a rounded box centred on `center` (radius clamped to half the smaller side).
std::vector<Vec2> RoundedBoxPoints(Vec2 center, Vec2 size, float radius, int cornerSegments);

}  // namespace engine::geom
