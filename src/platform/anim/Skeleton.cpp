/*
 * Holds the changing pose of one shared, read-only skeleton and turns it into draw commands. Bone
 * and slot values start as copies of the data's set-up pose, may be edited through the accessors,
 * and are then composed from parent to child by UpdateWorldTransform; Draw reads those matrices,
 * so that call has to come first. Attachment names in the slots are looked up in the active skin,
 * then in the default one. Triangles are built once per shape in the shape's own frame and cached
 * by the shape's address, so replacing the skin also empties the cache.
 */
#include "platform/anim/Skeleton.h"

#include <cmath>

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  bones_.resize(data_->bones.size());
  slots_.resize(data_->slots.size());
  SetToSetupPose();
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (size_t i = 0; i < bones_.size(); ++i) {
    const BoneData& b = data_->bones[i];
    bones_[i].position = b.position;
    bones_[i].rotation = b.rotation;
    bones_[i].scale = b.scale;
  }
}

void Skeleton::SetSlotsToSetupPose() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].color = data_->slots[i].color;
    slots_[i].attachment = data_->slots[i].attachment;
  }
}

bool Skeleton::SetSkin(const std::string& name) {
  if (name.empty()) {
    skin_.reset();
    cache_.meshes.clear();
    return true;
  }
  const Skin* s = data_->FindSkin(name);
  if (!s) return false;
  skin_ = *s;
  // The cache is keyed by shape address. Assigning skin_ destroys the old skin's shapes, and a new
  // shape could land on a freed address and pick up stale triangles, so the meshes go with the
  // skin.
  cache_.meshes.clear();
  return true;
}

void Skeleton::SetSkin(const Skin& skin) {
  skin_ = skin;
  cache_.meshes.clear();
}

bool Skeleton::SetSkins(const std::vector<std::string>& names) {
  std::vector<const Skin*> parts;
  std::string combined;
  for (auto& n : names) {
    const Skin* s = data_->FindSkin(n);
    // Returns before skin_ is touched, so an unknown name leaves the current skin and its meshes
    // in place.
    if (!s) return false;
    parts.push_back(s);
    // Joins the names for skinName: {"R3", "hat"} becomes "R3+hat".
    combined += (combined.empty() ? "" : "+") + n;
  }
  skin_ = Skin::Combine(combined, parts);
  cache_.meshes.clear();
  return true;
}

const Attachment* Skeleton::FindAttachment(int slot, const std::string& name) const {
  if (name.empty()) return nullptr;
  // The fallback works per attachment: a skin may define just the entries that differ, and the
  // rest come from the default skin.
  if (skin_)
    if (auto* a = skin_->GetAttachment(slot, name)) return a;
  return data_->defaultSkin().GetAttachment(slot, name);
}

const Attachment* Skeleton::CurrentAttachment(int slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return nullptr;
  return FindAttachment(slot, slots_[static_cast<size_t>(slot)].attachment);
}

void Skeleton::UpdateWorldTransform(const Affine& root) {
  for (size_t i = 0; i < bones_.size(); ++i) {
    Bone& b = bones_[i];
    Affine local = Affine::TRS(b.position, b.rotation, b.scale);
    int p = data_->bones[i].parent;
    // Parents must have lower indices than their children. A parent placed later would still hold
    // the matrix of the previous update here.
    b.world = (p >= 0 ? bones_[static_cast<size_t>(p)].world : root) * local;
  }
}

// --- tessellation ---------------------------------------------------------------------

namespace {

// Twice the signed area of triangle abc, positive when c lies to the left of a to b. For (0,0),
// (1,0), (0,1) it is 1; swapping the last two gives -1.
float Cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Expects abc counter-clockwise. A point on an edge gives 0 and counts as inside, so an ear
  // touching another vertex is refused.
  float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Appends a full disc of ten triangles. On a joint it fills the wedge between two segments, on an
// open end it makes the round cap.
void AddRoundCap(std::vector<Vec2>& tris, Vec2 c, float r) {
  const int n = 10;
  for (int i = 0; i < n; ++i) {
    float a0 = 2 * kPi * static_cast<float>(i) / n, a1 = 2 * kPi * static_cast<float>(i + 1) / n;
    tris.push_back(c);
    tris.push_back(c + Vec2{r * std::cos(a0), r * std::sin(a0)});
    tris.push_back(c + Vec2{r * std::cos(a1), r * std::sin(a1)});
  }
}

// A thick polyline with round joints and caps, as triangles.
void StrokeTriangles(const std::vector<Vec2>& pts, bool closed, float width, std::vector<Vec2>& tris) {
  float h = width * 0.5f;
  size_t n = pts.size();
  // A closed line has one more segment, from the last point back to the first. An open one needs
  // at least one point, since n - 1 is unsigned.
  size_t segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    Vec2 a = pts[i], b = pts[(i + 1) % n];
    Vec2 d = (b - a).Normalized();
    Vec2 nrm{-d.y * h, d.x * h};
    tris.insert(tris.end(), {a + nrm, a - nrm, b - nrm, a + nrm, b - nrm, b + nrm});
  }
  for (size_t i = 0; i < n; ++i) AddRoundCap(tris, pts[i], h);
}

}  // namespace

void TriangulatePolygon(const std::vector<Vec2>& contourIn, std::vector<Vec2>& tris) {
  std::vector<Vec2> poly = contourIn;
  if (poly.size() < 3) return;
  // Shoelace sum, twice the signed area. A negative value means clockwise, and the points are
  // reversed because Cross and InTriangle below assume counter-clockwise order.
  float area = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2& p = poly[i];
    const Vec2& q = poly[(i + 1) % poly.size()];
    area += p.x * q.y - q.x * p.y;
  }
  if (area < 0) std::reverse(poly.begin(), poly.end());
  // Ear clipping, O(n^2) per ear: shapes here have a few dozen points.
  std::vector<size_t> idx(poly.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  size_t guard = 0;
  // A pass removes exactly one index, by clipping or by dropping, so n points need n - 3 passes:
  // five points take two passes, and the last triangle is added after the loop.
  while (idx.size() > 3 && guard < 10000) {
    ++guard;
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      size_t ip = idx[(i + idx.size() - 1) % idx.size()], ic = idx[i], in = idx[(i + 1) % idx.size()];
      Vec2 a = poly[ip], b = poly[ic], c = poly[in];
      if (Cross(a, b, c) <= 1e-9f) continue;  // reflex or degenerate
      bool inside = false;
      for (size_t k : idx) {
        if (k == ip || k == ic || k == in) continue;
        if (InTriangle(poly[k], a, b, c)) { inside = true; break; }
      }
      if (inside) continue;
      tris.insert(tris.end(), {a, b, c});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) {
      // Degenerate input: drop a vertex to make progress.
      idx.erase(idx.begin());
    }
  }
  if (idx.size() == 3) tris.insert(tris.end(), {poly[idx[0]], poly[idx[1]], poly[idx[2]]});
}

std::vector<Vec2> OffsetContour(const std::vector<Vec2>& c, float w) {
  size_t n = c.size();
  std::vector<Vec2> out(n);
  for (size_t i = 0; i < n; ++i) {
    Vec2 p = c[(i + n - 1) % n], q = c[i], r = c[(i + 1) % n];
    Vec2 e1 = (q - p).Normalized(), e2 = (r - q).Normalized();
    Vec2 n1{e1.y, -e1.x}, n2{e2.y, -e2.x};  // outward for counter-clockwise
    Vec2 m = (n1 + n2).Normalized();
    float cosHalf = Vec2::Dot(m, n1);
    // The mitre that keeps both edges w away is w / cosHalf: at a square corner cosHalf is 0.707
    // and the point moves 1.41 w. Sharper corners are capped at 2.5 w, which is 1 / 0.4, so the
    // length does not jump at the switch.
    float len = cosHalf > 0.4f ? w / cosHalf : w * 2.5f;
    // On a spike that folds straight back the two normals cancel and leave no direction, so the
    // incoming edge's normal is used.
    if (m.SqrLength() < 1e-12f) m = n1, len = w;
    out[i] = q + m * len;
  }
  return out;
}

const Skeleton::ShapeMesh& Skeleton::MeshOf(const Shape& sh) const {
  // The entry is created before tessellation, so a shape without a usable contour keeps an empty
  // mesh and is not tried again. References to map elements survive later insertions, but not the
  // clear on a skin change. This writes to the cache from a const method, so one skeleton must not
  // be drawn on two threads at once.
  auto [it, fresh] = cache_.meshes.try_emplace(&sh);
  ShapeMesh& m = it->second;
  if (!fresh) return m;
  if (sh.kind == Shape::Kind::Line) {
    // The outline is a wider stroke lying under the fill: width 0.05 with outline 0.02 gives 0.09.
    if (sh.outlineWidth > 0) StrokeTriangles(sh.points, sh.closed, sh.lineWidth + 2 * sh.outlineWidth, m.outline);
    StrokeTriangles(sh.points, sh.closed, sh.lineWidth, m.fill);
    return m;
  }
  std::vector<Vec2> contour = sh.Contour();
  if (contour.size() < 3) return m;
  if (sh.outlineWidth > 0) {
    std::vector<Vec2> outer = OffsetContour(contour, sh.outlineWidth);
    for (size_t i = 0; i < contour.size(); ++i) {
      size_t j = (i + 1) % contour.size();
      m.outline.insert(m.outline.end(), {contour[i], outer[i], outer[j], contour[i], outer[j], contour[j]});
    }
  }
  if (sh.kind == Shape::Kind::Polygon) {
    TriangulatePolygon(contour, m.fill);
  } else {
    // These kinds surround their own origin, so a fan from it covers them. A polygon may be
    // concave or lie off the origin and needs ear clipping.
    for (size_t i = 0; i < contour.size(); ++i)
      m.fill.insert(m.fill.end(), {Vec2{}, contour[i], contour[(i + 1) % contour.size()]});
  }
  return m;
}

void Skeleton::Draw(DrawList& out, Space space, int sortingLayer, int order, Color tint) const {
  for (size_t si = 0; si < slots_.size(); ++si) {
    const Attachment* att = CurrentAttachment(static_cast<int>(si));
    if (!att || att->shapes.empty()) continue;
    const Slot& slot = slots_[si];
    Color slotTint = Mul(slot.color, tint);
    if (slotTint.a <= 0.f) continue;
    const Affine& bw = bones_[static_cast<size_t>(data_->slots[si].bone)].world;
    DrawCmd cmd;
    cmd.kind = DrawCmd::Kind::Triangles;
    cmd.space = space;
    cmd.sortingLayer = sortingLayer;
    cmd.order = order;
    // Sends the triangles gathered so far. It must run before a sprite is added, or shapes listed
    // earlier would end up after that sprite.
    auto flush = [&] {
      if (!cmd.verts.empty()) {
        out.Add(std::move(cmd));  // only the vertices and empty names move out
        cmd.verts.clear();
      }
    };
    for (const Shape& sh : att->shapes) {
      Affine xf = bw * Affine::TRS(sh.offset, sh.rotation, sh.scale);
      Color fill = Mul(sh.fill, slotTint);
      Color line = sh.outline;
      // The outline takes its colour from the tint alone but its alpha from the slot as well: a
      // red slot at alpha 0.5 recolours the fill, while the outline keeps its hue and fades with
      // it.
      line.r *= tint.r; line.g *= tint.g; line.b *= tint.b;
      line.a *= slotTint.a;
      auto emit = [&](const std::vector<Vec2>& tris, Color col) {
        if (col.a <= 0) return;
        for (Vec2 p : tris) cmd.verts.push_back({xf.Apply(p), col, {}});
      };
      if (sh.kind == Shape::Kind::Sprite) {
        flush();
        out.Sprite(space, sortingLayer, order, sh.sprite, xf, sh.size, fill);
        continue;
      }
      const ShapeMesh& mesh = MeshOf(sh);
      if (sh.outlineWidth > 0) emit(mesh.outline, line);
      emit(mesh.fill, fill);
    }
    flush();
  }
}

Rect Skeleton::SetupBounds() const {
  // Measures a temporary skeleton, so the live pose and world matrices stay as they are.
  Skeleton tmp(data_);
  if (skin_) tmp.SetSkin(*skin_);
  tmp.UpdateWorldTransform(Affine{});
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (size_t si = 0; si < tmp.slots_.size(); ++si) {
    const Attachment* att = tmp.CurrentAttachment(static_cast<int>(si));
    if (!att) continue;
    const Affine& bw = tmp.bones_[static_cast<size_t>(data_->slots[si].bone)].world;
    for (const Shape& sh : att->shapes) {
      Affine xf = bw * Affine::TRS(sh.offset, sh.rotation, sh.scale);
      std::vector<Vec2> pts = sh.kind == Shape::Kind::Line ? sh.points : sh.Contour(16);
      if (sh.kind == Shape::Kind::Sprite)
        pts = {{-sh.size.x / 2, -sh.size.y / 2}, {sh.size.x / 2, sh.size.y / 2}};
      for (Vec2 p : pts) {
        Vec2 w = xf.Apply(p);
        float pad = sh.outlineWidth + (sh.kind == Shape::Kind::Line ? sh.lineWidth : 0);
        minX = std::min(minX, w.x - pad); maxX = std::max(maxX, w.x + pad);
        minY = std::min(minY, w.y - pad); maxY = std::max(maxY, w.y + pad);
      }
    }
  }
  // The starting limits are still crossed when no point was added, which means nothing is shown.
  if (minX > maxX) return {};
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
