/*
 * Holds what the colliders have in common and turns circles, boxes, polygons and edge chains into
 * Box2D shapes. A geometry change only marks the collider dirty in the PhysicsWorld, and queries
 * such as bounds flush the world first while the collider is listed. BuildShapes maps the points,
 * and LimitShapes then clamps or drops what Box2D could not take; it has to follow directly,
 * because it reads a flag that AddPolygon leaves behind. Material changes skip the rebuild:
 * ApplyMaterial writes them to the live fixtures and contacts.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

using namespace physics_detail;

namespace {
// Numbers colliders in the order they are constructed. GetContacts sorts by it, so its result does
// not depend on addresses in memory.
uint64_t g_colliderSerial = 0;
bool g_polygonClamped = false;  // set by AddPolygon, reported by LimitShapes right after

// Scale factor for radii, which cannot differ by axis: a scale of (2, -3) gives 3.
float MaxAbs(Vec2 s) { return std::max(std::fabs(s.x), std::fabs(s.y)); }

// Twice the signed area of the triangle a, b, c, positive when it runs counter-clockwise: (0,0),
// (1,0), (0,1) gives 1.
float Cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

float SignedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

// Expects counter-clockwise order. The small negative tolerance lets straight runs of points pass.
bool IsConvex(const std::vector<Vec2>& p) {
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < -1e-7f) return false;
  return true;
}

// Points exactly on a side or corner count as outside, so a corner that merely touches an ear does
// not block it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) > 0 && Cross(b, c, p) > 0 && Cross(c, a, p) > 0;
}

// Adds a convex piece (already in body space) as a Box2D polygon when it is not degenerate.
void AddPolygon(std::vector<Vec2> pts, float radius, std::vector<std::unique_ptr<b2Shape>>& out) {
  // Box2D welds points closer than half its slop. Doing it here first, a little wider, means the
  // three-point test below sees the count that Box2D will end up with.
  const float weld = 0.5f * b2_linearSlop + 1e-4f;
  std::vector<Vec2> w;
  bool far = false;
  for (Vec2& p : pts) p = LimitVec(p, kMaxExtent, far);
  // Accumulated, because one collider may add many pieces before LimitShapes reads and clears the
  // flag.
  g_polygonClamped = g_polygonClamped || far;
  for (Vec2 p : pts) {
    bool close = false;
    for (Vec2 q : w) close = close || (p - q).SqrLength() < weld * weld;
    if (!close) w.push_back(p);
  }
  if (w.size() < 3) return;
  // Area about the first point (shoelace sums of far-away points lose it to rounding),
  // against the piece's reach: Box2D aborts on a hull that rounds to a line.
  float area = 0, reach = 0;
  for (size_t i = 1; i + 1 < w.size(); ++i) area += Cross(w[0], w[i], w[i + 1]);
  for (Vec2 p : w) reach = std::max(reach, (p - w[0]).SqrLength());
  area = std::fabs(area) * 0.5f;
  // The negated comparison also refuses a NaN area. reach is a squared distance, so a piece 100
  // units long needs an area of at least 0.01.
  if (!(area >= 1e-6f) || area < 1e-6f * reach) return;
  // Keeps the copy within the fixed array. Boxes and the pieces from Decompose stay within this
  // count already.
  if (w.size() > static_cast<size_t>(b2_maxPolygonVertices)) w.resize(b2_maxPolygonVertices);
  b2Vec2 v[b2_maxPolygonVertices];
  for (size_t i = 0; i < w.size(); ++i) v[i] = B(w[i]);
  auto s = std::make_unique<b2PolygonShape>();
  s->Set(v, static_cast<int32>(w.size()));
  s->m_radius = radius;
  out.push_back(std::move(s));
}
}  // namespace

Object* Collision2D::gameObject() const { return collider ? collider->object() : nullptr; }
Object* RaycastHit2D::gameObject() const { return collider ? collider->object() : nullptr; }

// ---------------------------------------------------------------- Collider2D

Collider2D::Collider2D() : serial_(++g_colliderSerial) {}

// Tests world_ directly, because world() would ask the engine on behalf of a collider that never
// woke.
Collider2D::~Collider2D() {
  if (world_ && home_) world_->Detach(this, false);
}

// The lookup serves calls made before Awake has stored the pointer.
PhysicsWorld& Collider2D::world() const {
  if (world_) return *world_;
  return engine().Module<PhysicsWorld>();
}

void Collider2D::Visit(FieldVisitor& v) {
  v.Field("offset", offset_);
  v.Field("isTrigger", isTrigger_);
  v.Field("density", density_);
  v.Field("friction", material_.friction);
  v.Field("bounciness", material_.bounciness);
}

void Collider2D::Awake() { world_ = &engine().Module<PhysicsWorld>(); }
void Collider2D::OnEnable() { world().MarkDirty(this, false); }
void Collider2D::OnDisable() {
  PhysicsWorld& w = world();
  w.Detach(this, false);
  // Only a collider that is going away for good flushes here; one that is merely switched off does
  // not.
  if (removed() || object()->destroying()) w.FlushDyingExits();
}
void Collider2D::OnDestroy() {
  PhysicsWorld& w = world();
  // Unlisted first, so that bounds and the other queries no longer flush the world for this
  // collider.
  listed_ = false;
  w.Detach(this, false);
  w.FlushDyingExits();
}

// Does nothing before the collider is listed or has a home. Setters may therefore run early:
// OnEnable marks it dirty later, and BuildShapes reads the fields as they are then.
void Collider2D::ShapeChanged() {
  if (world_ && (home_ || listed_)) world_->MarkDirty(this, true);
}

void Collider2D::SetOffset(Vec2 o) {
  offset_ = o;
  ShapeChanged();
}
void Collider2D::SetTrigger(bool t) {
  if (t == isTrigger_) return;
  isTrigger_ = t;
  if (world_ && (home_ || listed_)) world_->MarkDirty(this, false);
}
void Collider2D::SetDensity(float d) {
  density_ = d;
  ShapeChanged();
}

void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> m) {
  sharedMaterial_ = std::move(m);
  ApplyMaterial();
}
// Needed after the fields of a shared material were edited in place. It updates this collider's
// fixtures only, so each collider that shares the material needs its own call.
void Collider2D::RefreshMaterial() { ApplyMaterial(); }

// A shared material takes precedence over the collider's own values. The clamped numbers are
// written back into it and so show in every collider that uses it.
PhysicsMaterial2D Collider2D::SafeMaterial() {
  // Clamped in place, so a bad value is reported once and not at every rebuild.
  PhysicsMaterial2D& m = sharedMaterial_ ? *sharedMaterial_ : material_;
  m.friction = Limit(m.friction, 0, kMaxFriction, "friction", object());
  m.bounciness = Limit(m.bounciness, 0, kMaxBounciness, "bounciness", object());
  return m;
}

namespace {
bool LimitPoint(b2Vec2& p) {
  bool clamped = false;
  Vec2 v = LimitVec(V(p), kMaxExtent, clamped);
  p = B(v);
  return clamped;
}
}  // namespace

// Last check on the shapes, which may remove some from the list. Returns true when a value was out
// of range; a shape dropped merely for being too small does not count as clamped.
bool Collider2D::LimitShapes(std::vector<std::unique_ptr<b2Shape>>& shapes) const {
  bool clamped = g_polygonClamped;
  g_polygonClamped = false;
  for (auto it = shapes.begin(); it != shapes.end();) {
    b2Shape* s = it->get();
    // Written as a negation so that NaN is caught as well. It becomes 0, and a circle with that
    // radius is dropped below.
    if (!(s->m_radius <= kMaxExtent)) {
      s->m_radius = std::isnan(s->m_radius) ? 0.f : kMaxExtent;
      clamped = true;
    }
    bool drop = false;
    switch (s->GetType()) {
      case b2Shape::e_circle: {
        auto* c = static_cast<b2CircleShape*>(s);
        // LimitPoint stands on the left so that it runs even when clamped is already true.
        clamped = LimitPoint(c->m_p) || clamped;
        drop = !(c->m_radius > 0);
        break;
      }
      case b2Shape::e_edge: {
        auto* e = static_cast<b2EdgeShape*>(s);
        bool a = LimitPoint(e->m_vertex1), b = LimitPoint(e->m_vertex2);
        // These two neighbour points matter only to one-sided edges, so limiting them is not
        // reported.
        LimitPoint(e->m_vertex0);
        LimitPoint(e->m_vertex3);
        clamped = clamped || a || b;
        // Measured after the clamping, which can pull both ends of a far edge onto the same point.
        drop = b2DistanceSquared(e->m_vertex1, e->m_vertex2) < b2_linearSlop * b2_linearSlop;
        break;
      }
      case b2Shape::e_polygon: {
        // Pieces are built by AddPolygon, which refuses far points; check anyway.
        auto* p = static_cast<b2PolygonShape*>(s);
        for (int i = 0; i < p->m_count; ++i) drop = drop || !(std::fabs(p->m_vertices[i].x) <= kMaxExtent) ||
                                                   !(std::fabs(p->m_vertices[i].y) <= kMaxExtent);
        clamped = clamped || drop;
        break;
      }
      default: break;
    }
    if (drop) it = shapes.erase(it);
    else ++it;
  }
  return clamped;
}

void Collider2D::ApplyMaterial() {
  // Also protects the loop over the contacts, which uses home_ without testing it.
  if (fixtures_.empty()) return;
  PhysicsMaterial2D mat = SafeMaterial();
  for (b2Fixture* f : fixtures_) {
    f->SetFriction(mat.friction);
    f->SetRestitution(mat.bounciness);
  }
  // Contacts mix the values when they are made; refresh those already there.
  for (b2ContactEdge* e = home_->body->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    // The list belongs to the body and includes contacts of its other colliders, which are left
    // alone.
    if (ColliderOf(c->GetFixtureA()) == this || ColliderOf(c->GetFixtureB()) == this) {
      c->ResetFriction();
      c->ResetRestitution();
    }
  }
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // Pending changes are applied first, so that home_ is up to date.
  if (listed_ && world_) world_->Flush();
  return home_ ? home_->rb : nullptr;
}

// Computes the boxes from the shapes and the body's present transform, because the boxes in
// Box2D's broad phase are enlarged by a margin. Without fixtures the result is an empty rectangle.
Rect Collider2D::bounds() const {
  if (listed_ && world_) world_->Flush();
  if (fixtures_.empty()) return {};
  b2AABB all;
  // A default b2AABB holds no defined values, so the first box is assigned and not combined.
  bool first = true;
  for (b2Fixture* f : fixtures_) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    if (first) all = box;
    else all.Combine(box);
    first = false;
  }
  return {all.lowerBound.x, all.lowerBound.y, all.upperBound.x - all.lowerBound.x, all.upperBound.y - all.lowerBound.y};
}

// Reads the contacts Box2D holds now; unlike bounds, it does not flush the world first.
int Collider2D::GetContacts(std::vector<Collider2D*>& out) const {
  out.clear();
  if (!home_ || !home_->body) return 0;
  for (b2ContactEdge* e = home_->body->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    // Box2D creates a contact as soon as two bounding boxes overlap, before the shapes meet.
    if (!c->IsTouching()) continue;
    Collider2D* a = ColliderOf(c->GetFixtureA());
    Collider2D* b = ColliderOf(c->GetFixtureB());
    if (a == this) out.push_back(b);
    else if (b == this) out.push_back(a);
  }
  // Colliders made of several fixtures give one contact per touching fixture pair. Sorting brings
  // the repeats together for unique, so a polygon resting on a floor with three pieces lists the
  // floor once.
  std::sort(out.begin(), out.end(), [](Collider2D* x, Collider2D* y) { return x->serial() < y->serial(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return static_cast<int>(out.size());
}

bool Collider2D::IsTouching(const Collider2D* other) const { return world_ && world_->PairTouching(this, other); }

// An edge collider answers false for every point, because Box2D edges have no inside.
bool Collider2D::OverlapPoint(Vec2 p) const {
  if (listed_ && world_) world_->Flush();
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint(B(p))) return true;
  return false;
}

int Collider2D::Cast(Vec2 direction, std::vector<RaycastHit2D>& hits, float distance) const {
  return world().Cast(*this, direction, distance, hits);
}

// ---------------------------------------------------------------- shapes

void CircleCollider2D::Visit(FieldVisitor& v) {
  Collider2D::Visit(v);
  v.Field("radius", radius_);
}
void CircleCollider2D::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}
void CircleCollider2D::BuildShapes(const Mapping& m, std::vector<std::unique_ptr<b2Shape>>& out) const {
  // The circle stays round under uneven scale: radius 0.5 with scale (2, 3) becomes 1.5. A zero,
  // negative or NaN radius yields no shape.
  float r = radius_ * MaxAbs(m.scale);
  if (!(r > 0)) return;
  auto s = std::make_unique<b2CircleShape>();
  s->m_p = B(m.Map(offset()));
  s->m_radius = r;
  out.push_back(std::move(s));
}

void BoxCollider2D::Visit(FieldVisitor& v) {
  Collider2D::Visit(v);
  v.Field("size", size_);
  v.Field("edgeRadius", edgeRadius_);
}
void BoxCollider2D::SetSize(Vec2 s) {
  size_ = s;
  ShapeChanged();
}
void BoxCollider2D::SetEdgeRadius(float r) {
  edgeRadius_ = r;
  ShapeChanged();
}
void BoxCollider2D::BuildShapes(const Mapping& m, std::vector<std::unique_ptr<b2Shape>>& out) const {
  Vec2 h = size_ * 0.5f, o = offset();
  // Each corner is mapped on its own, so the box follows whatever the mapping does. A mirroring
  // scale reverses their order, which does not matter: AddPolygon takes the absolute area and
  // Box2D orders the hull itself. A negative edge radius counts as zero.
  AddPolygon({m.Map(o + Vec2{-h.x, -h.y}), m.Map(o + Vec2{h.x, -h.y}), m.Map(o + Vec2{h.x, h.y}), m.Map(o + Vec2{-h.x, h.y})},
             b2_polygonRadius + std::max(0.f, edgeRadius_) * MaxAbs(m.scale), out);
}

void PolygonCollider2D::Visit(FieldVisitor& v) {
  Collider2D::Visit(v);
  v.Field("points", points_);
}
void PolygonCollider2D::SetPoints(std::vector<Vec2> p) {
  points_ = std::move(p);
  ShapeChanged();
}

// Cleans the outline and turns it counter-clockwise, cuts it into triangles and merges these
// across shared edges into convex pieces. An outline that is convex already skips the last two
// stages. Fewer than three distinct points give no pieces.
std::vector<std::vector<Vec2>> PolygonCollider2D::Decompose(const std::vector<Vec2>& outline, int maxVertices) {
  // At least 3, because the fan below would not advance with less.
  maxVertices = std::clamp(maxVertices, 3, b2_maxPolygonVertices);
  std::vector<Vec2> p;
  for (Vec2 v : outline)
    if (p.empty() || (v - p.back()).SqrLength() > 1e-12f) p.push_back(v);
  while (p.size() > 1 && (p.front() - p.back()).SqrLength() <= 1e-12f) p.pop_back();
  std::vector<std::vector<Vec2>> pieces;
  if (p.size() < 3) return pieces;
  // The convexity and ear tests take a left turn as positive, which holds only for
  // counter-clockwise order.
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
  size_t n = p.size();
  if (IsConvex(p)) {
    if (n <= static_cast<size_t>(maxVertices)) return {p};
    // Cuts a large convex outline into a fan around point 0, each piece starting at the last point
    // of the one before. With 12 points and 8 vertices the pieces are 0, 1 to 7 and 0, 7 to 11.
    for (size_t start = 1; start + 1 < n;) {
      size_t end = std::min(start + maxVertices - 2, n - 1);
      std::vector<Vec2> piece{p[0]};
      for (size_t i = start; i <= end; ++i) piece.push_back(p[i]);
      pieces.push_back(piece);
      start = end;
    }
    return pieces;
  }
  // Ear clipping into triangles.
  std::vector<size_t> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = i;
  std::vector<std::vector<size_t>> tris;
  size_t guard = 0;
  while (idx.size() > 3 && guard++ < n * n) {
    size_t m = idx.size();
    bool clipped = false;
    for (size_t i = 0; i < m; ++i) {
      size_t a = idx[(i + m - 1) % m], b = idx[i], c = idx[(i + 1) % m];
      // A corner that turns right or runs straight is not an ear. It is tried again after another
      // corner has been clipped.
      if (Cross(p[a], p[b], p[c]) <= 1e-9f) continue;
      bool inside = false;
      // The triangle can be cut off only if no other remaining corner lies inside it; otherwise it
      // would cover ground outside the outline.
      for (size_t k : idx)
        if (k != a && k != b && k != c && InTriangle(p[k], p[a], p[b], p[c])) { inside = true; break; }
      if (inside) continue;
      tris.push_back({a, b, c});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon; what is left is dropped
  }
  if (idx.size() == 3 && Cross(p[idx[0]], p[idx[1]], p[idx[2]]) > 1e-9f) tris.push_back(idx);
  // Merge neighbouring pieces while they stay convex and small enough. A map from each
  // directed edge to its piece finds the neighbour across an edge, so an outline of a
  // thousand points takes milliseconds rather than a full rescan after every merge.
  std::vector<std::vector<size_t>> polys = tris;
  std::map<std::pair<size_t, size_t>, size_t> owner;
  auto each = [](const std::vector<size_t>& P, auto&& f) {
    for (size_t e = 0; e < P.size(); ++e) f(P[e], P[(e + 1) % P.size()]);
  };
  for (size_t k = 0; k < polys.size(); ++k) each(polys[k], [&](size_t a, size_t b) { owner[{a, b}] = k; });
  auto forget = [&](const std::vector<size_t>& P, size_t k) {
    each(P, [&](size_t a, size_t b) {
      auto it = owner.find({a, b});
      // The owner is compared so that an edge registered to another piece stays in the map.
      if (it != owner.end() && it->second == k) owner.erase(it);
    });
  };
  for (size_t i = 0; i < polys.size(); ++i) {
    bool grew = !polys[i].empty();
    // A merge gives the piece new edges, so the search starts again until no neighbour fits.
    while (grew) {
      grew = false;
      std::vector<size_t>& A = polys[i];
      for (size_t ai = 0; ai < A.size() && !grew; ++ai) {
        size_t u = A[ai], v = A[(ai + 1) % A.size()];
        // All pieces run counter-clockwise, so the neighbour holds the shared edge in the opposite
        // direction, from v to u.
        auto it = owner.find({v, u});
        if (it == owner.end() || it->second == i) continue;
        size_t j = it->second;
        std::vector<size_t>& Bp = polys[j];
        // The two shared corners count once: two triangles make 3 + 3 - 2 = 4 vertices.
        if (Bp.empty() || A.size() + Bp.size() - 2 > static_cast<size_t>(maxVertices)) continue;
        size_t bi = 0;
        while (bi < Bp.size() && !(Bp[bi] == v && Bp[(bi + 1) % Bp.size()] == u)) ++bi;
        if (bi == Bp.size()) continue;
        std::vector<size_t> r;
        // Walks all of A from v round to u, then adds the corners of the neighbour that are not
        // shared. For A = 0, 1, 2 and neighbour 0, 2, 3 the shared edge has u = 2 and v = 0, and
        // the result is 0, 1, 2, 3.
        for (size_t k = 0; k < A.size(); ++k) r.push_back(A[(ai + 1 + k) % A.size()]);  // v ... u
        for (size_t k = 2; k < Bp.size(); ++k) r.push_back(Bp[(bi + k) % Bp.size()]);  // after u, before v
        std::vector<Vec2> pts;
        for (size_t k : r) pts.push_back(p[k]);
        if (!IsConvex(pts)) continue;
        // Both sets of old edges leave the map before the merged outline is entered, which also
        // removes the shared edge from it.
        forget(A, i);
        forget(Bp, j);
        // Emptied and not erased, because owner holds positions in polys. The empty ones are
        // removed after the loop.
        Bp.clear();
        A = std::move(r);
        each(A, [&](size_t a, size_t b) { owner[{a, b}] = i; });
        grew = true;
      }
    }
  }
  std::erase_if(polys, [](const std::vector<size_t>& P) { return P.empty(); });
  for (auto& poly : polys) {
    std::vector<Vec2> pts;
    for (size_t k : poly) pts.push_back(p[k]);
    pieces.push_back(pts);
  }
  return pieces;
}

void PolygonCollider2D::BuildShapes(const Mapping& m, std::vector<std::unique_ptr<b2Shape>>& out) const {
  // The cut is made on the unmapped points, so it does not depend on offset or scale.
  for (auto& piece : Decompose(points_)) {
    std::vector<Vec2> pts;
    for (Vec2 v : piece) pts.push_back(m.Map(offset() + v));
    AddPolygon(pts, b2_polygonRadius, out);
  }
}

void EdgeCollider2D::Visit(FieldVisitor& v) {
  Collider2D::Visit(v);
  v.Field("points", points_);
  v.Field("edgeRadius", edgeRadius_);
}
void EdgeCollider2D::SetPoints(std::vector<Vec2> p) {
  points_ = std::move(p);
  ShapeChanged();
}
void EdgeCollider2D::SetEdgeRadius(float r) {
  edgeRadius_ = r;
  ShapeChanged();
}
void EdgeCollider2D::BuildShapes(const Mapping& m, std::vector<std::unique_ptr<b2Shape>>& out) const {
  float radius = b2_polygonRadius + std::max(0.f, edgeRadius_) * MaxAbs(m.scale);
  // Joins neighbouring points only: four points give three edges, and the last is not linked to
  // the first. Writing i + 1 on the left keeps an empty list from underflowing.
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    Vec2 a = m.Map(offset() + points_[i]), b = m.Map(offset() + points_[i + 1]);
    if ((a - b).SqrLength() < b2_linearSlop * b2_linearSlop) continue;
    auto s = std::make_unique<b2EdgeShape>();
    // A two-sided edge collides from both sides, so the order of the points does not matter.
    s->SetTwoSided(B(a), B(b));
    s->m_radius = radius;
    out.push_back(std::move(s));
  }
}

}  // namespace engine

TWINROLL_COMPONENT(engine::CircleCollider2D);
TWINROLL_COMPONENT(engine::BoxCollider2D);
TWINROLL_COMPONENT(engine::PolygonCollider2D);
TWINROLL_COMPONENT(engine::EdgeCollider2D);
