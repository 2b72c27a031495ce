/*
 * Builds and cuts the triangle lists behind filled shapes, outlines and thick lines. Outline
 * makers return points that Triangulate can fill, while OutwardMiters supplies the offsets Ring
 * needs to lay a band around them. Stroke works out its own miters because an open line has ends.
 * Results are appended to the caller's vertex list where one is passed, so several shapes can
 * share it.
 */
#include "platform/render/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::geom {
namespace {

// Positive when b points counter-clockwise from a with y up: (1, 0) and (0, 1) give 1.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
  // The point is outside only when the signs are mixed. This works for either winding, and a point
  // on an edge counts as inside.
  bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Drops consecutive duplicates (and a closing point equal to the first).
std::vector<Vec2> Clean(const std::vector<Vec2>& pts, bool closed) {
  // The limit is on squared distance, so points within 1e-6 of the last kept one go. A segment
  // without length would have no direction to take a normal from.
  std::vector<Vec2> out;
  out.reserve(pts.size());
  for (Vec2 p : pts)
    if (out.empty() || (p - out.back()).SqrLength() > 1e-12f) out.push_back(p);
  if (closed && out.size() > 1 && (out.front() - out.back()).SqrLength() <= 1e-12f) out.pop_back();
  return out;
}

Vec2 Perp(Vec2 d) { return {-d.y, d.x}; }

}  // namespace

float SignedArea(const std::vector<Vec2>& pts) {
  float a = 0;
  // Shoelace sum: the unit square taken counter-clockwise adds 0 + 1 + 1 + 0 = 2, which is halved
  // to 1.
  for (size_t i = 0, n = pts.size(); i < n; ++i) a += Cross(pts[i], pts[(i + 1) % n]);
  return a * 0.5f;
}

std::vector<int> Triangulate(const std::vector<Vec2>& pts) {
  std::vector<int> tris;
  size_t n = pts.size();
  if (n < 3) return tris;
  std::vector<int> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = static_cast<int>(i);
  // The ear test below expects counter-clockwise order. Only the index list is reversed, so the
  // returned numbers still refer to the caller's points.
  if (SignedArea(pts) < 0) std::reverse(idx.begin(), idx.end());
  tris.reserve((n - 2) * 3);
  size_t guard = 0;
  // Each pass removes exactly one index, either as an ear or by the fallback, so n - 3 passes are
  // enough and the guard is just a backstop.
  while (idx.size() > 3 && guard < n * n) {
    ++guard;
    bool clipped = false;
    size_t m = idx.size();
    for (size_t i = 0; i < m; ++i) {
      int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
      Vec2 a = pts[static_cast<size_t>(ia)], b = pts[static_cast<size_t>(ib)], c = pts[static_cast<size_t>(ic)];
      float cr = Cross(b - a, c - b);
      if (cr <= 1e-12f) continue;  // reflex or degenerate
      bool inside = false;
      for (size_t j = 0; j < m && !inside; ++j) {
        int k = idx[j];
        if (k == ia || k == ib || k == ic) continue;
        Vec2 p = pts[static_cast<size_t>(k)];
        // An outline may visit the same position twice. Such a twin lies on the triangle's corner,
        // which PointInTriangle counts as inside, and would block a usable ear.
        if (p == a || p == b || p == c) continue;
        inside = PointInTriangle(p, a, b, c);
      }
      if (inside) continue;
      tris.insert(tris.end(), {ia, ib, ic});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      // The erase has made m and i stale, so the search starts again on the shorter list.
      break;
    }
    if (!clipped) {
      // Self-touching or degenerate outline: drop the sharpest vertex and go on.
      size_t m2 = idx.size();
      // Index 0 is the one removed, with the triangle it forms with its neighbours. The total
      // stays at n - 2 triangles, so five points still give nine indices.
      tris.insert(tris.end(), {idx[m2 - 1], idx[0], idx[1]});
      idx.erase(idx.begin());
    }
  }
  if (idx.size() == 3) tris.insert(tris.end(), {idx[0], idx[1], idx[2]});
  return tris;
}

std::vector<Vec2> OutwardMiters(const std::vector<Vec2>& pts, float limit) {
  size_t n = pts.size();
  std::vector<Vec2> m(n);
  if (n < 2) return m;
  float sgn = SignedArea(pts) >= 0 ? 1.f : -1.f;  // outward is to the right of a CCW edge
  for (size_t i = 0; i < n; ++i) {
    Vec2 p0 = pts[(i + n - 1) % n], p1 = pts[i], p2 = pts[(i + 1) % n];
    Vec2 e0 = (p1 - p0).Normalized(), e1 = (p2 - p1).Normalized();
    // Perp turns an edge to its left, so the sign flips it to the outside for either winding. At
    // corner (1, 0) of a counter-clockwise unit square the normals are (0, -1) and (1, 0), and the
    // resulting miter is (1, -1).
    Vec2 n0 = Perp(e0) * -sgn, n1 = Perp(e1) * -sgn;
    Vec2 s = n0 + n1;
    float l = s.Length();
    // The normals cancel where the outline doubles back on itself. There is no bisector to
    // normalize, so the next edge's normal is used.
    if (l < 1e-6f) { m[i] = n1; continue; }
    Vec2 dir = s / l;
    float cosHalf = Vec2::Dot(dir, n1);
    // Dividing by the cosine of half the turn keeps both edges at the full offset: a right angle
    // gives about 1.414. Sharper corners stop at the limit.
    float len = cosHalf > 1e-4f ? 1.f / cosHalf : limit;
    m[i] = dir * std::min(len, limit);
  }
  return m;
}

void Ring(const std::vector<Vec2>& pts, const std::vector<Vec2>& miters, float d0, float d1, Color c0, Color c1,
          std::vector<Vertex>& out) {
  size_t n = pts.size();
  // The miters must belong to these same points, one each, since both lists are read with the same
  // index.
  if (n < 2 || miters.size() != n) return;
  out.reserve(out.size() + n * 6);
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    Vec2 a0 = pts[i] + miters[i] * d0, a1 = pts[i] + miters[i] * d1;
    Vec2 b0 = pts[j] + miters[j] * d0, b1 = pts[j] + miters[j] * d1;
    out.push_back({a0, c0, {}});
    out.push_back({b0, c0, {}});
    out.push_back({b1, c1, {}});
    out.push_back({a0, c0, {}});
    out.push_back({b1, c1, {}});
    out.push_back({a1, c1, {}});
  }
}

void Stroke(const std::vector<Vec2>& raw, float w0, float w1, Color c0, Color c1, bool loop, std::vector<Vertex>& out,
            float feather) {
  std::vector<Vec2> pts = Clean(raw, loop);
  size_t n = pts.size();
  if (n < 2) return;
  // The closing segment of a two-point loop would only retrace the first.
  if (n == 2) loop = false;
  // Cumulative length for the width and colour ramps.
  std::vector<float> t(n, 0.f);
  float total = 0;
  // t[i] is the distance travelled to reach point i. For a loop, the closing segment is added to
  // the total only, so the ramps reach their end values back at point 0.
  for (size_t i = 1; i < n; ++i) t[i] = total += Vec2::Distance(pts[i - 1], pts[i]);
  if (loop) total += Vec2::Distance(pts[n - 1], pts[0]);
  // Per-point miter offsets (unit normal scaled by 1/cos, clamped).
  std::vector<Vec2> m(n + (loop ? 1 : 0));
  auto segN = [&](size_t a, size_t b) { return Perp((pts[b] - pts[a]).Normalized()); };
  for (size_t i = 0; i < n; ++i) {
    bool hasPrev = loop || i > 0, hasNext = loop || i + 1 < n;
    Vec2 nPrev = hasPrev ? segN((i + n - 1) % n, i) : Vec2{};
    Vec2 nNext = hasNext ? segN(i, (i + 1) % n) : Vec2{};
    // An open end has a single neighbouring segment and takes its plain normal, which cuts the
    // line off square.
    if (!hasPrev) { m[i] = nNext; continue; }
    if (!hasNext) { m[i] = nPrev; continue; }
    Vec2 s = nPrev + nNext;
    float l = s.Length();
    if (l < 1e-6f) { m[i] = nNext; continue; }
    Vec2 dir = s / l;
    float c = Vec2::Dot(dir, nNext);
    // The clamp takes effect once the cosine of the half turn drops below 0.4, a turn of about 133
    // degrees, and keeps sharp bends from growing long spikes.
    m[i] = dir * std::min(c > 1e-4f ? 1.f / c : 2.5f, 2.5f);
  }
  size_t segs = loop ? n : n - 1;
  auto width = [&](float d) { return total > 0 ? Lerp(w0, w1, d / total) : w0; };
  auto color = [&](float d) { return total > 0 ? Color::Lerp(c0, c1, d / total) : c0; };
  out.reserve(out.size() + segs * (feather > 0 ? 18 : 6));
  for (size_t s = 0; s < segs; ++s) {
    size_t i = s, j = (s + 1) % n;
    // Point 0 is stored with distance 0, but as the end of the closing segment it stands at the
    // full length.
    float di = t[i], dj = (j == 0) ? total : t[j];
    float hi = width(di) * 0.5f, hj = width(dj) * 0.5f;
    Color ci = color(di), cj = color(dj);
    Vec2 li = pts[i] + m[i] * hi, ri = pts[i] - m[i] * hi;
    Vec2 lj = pts[j] + m[j] * hj, rj = pts[j] - m[j] * hj;
    out.push_back({li, ci, {}});
    out.push_back({ri, ci, {}});
    out.push_back({rj, cj, {}});
    out.push_back({li, ci, {}});
    out.push_back({rj, cj, {}});
    out.push_back({lj, cj, {}});
    if (feather > 0) {
      // The soft edge keeps the line's colour and only loses alpha, fading outward from the solid
      // edge. Its two quads per segment add 12 vertices to the 6 of the core.
      Color ti = ci, tj = cj;
      ti.a = 0;
      tj.a = 0;
      Vec2 lfi = pts[i] + m[i] * (hi + feather), rfi = pts[i] - m[i] * (hi + feather);
      Vec2 lfj = pts[j] + m[j] * (hj + feather), rfj = pts[j] - m[j] * (hj + feather);
      out.push_back({lfi, ti, {}}); out.push_back({li, ci, {}}); out.push_back({lj, cj, {}});
      out.push_back({lfi, ti, {}}); out.push_back({lj, cj, {}}); out.push_back({lfj, tj, {}});
      out.push_back({ri, ci, {}}); out.push_back({rfi, ti, {}}); out.push_back({rfj, tj, {}});
      out.push_back({ri, ci, {}}); out.push_back({rfj, tj, {}}); out.push_back({rj, cj, {}});
    }
  }
}

std::vector<Vec2> CirclePoints(Vec2 c, float rx, float ry, int segments) {
  segments = std::max(segments, 3);
  std::vector<Vec2> pts;
  pts.reserve(static_cast<size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    pts.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  return pts;
}

std::vector<Vec2> RoundedBoxPoints(Vec2 c, Vec2 size, float r, int cornerSegments) {
  float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  // A radius above half the smaller side would make the corner arcs overlap.
  r = Clamp(r, 0.f, std::min(hx, hy));
  if (r <= 1e-6f || cornerSegments < 1)
    return {{c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}};
  std::vector<Vec2> pts;
  // The order is bottom right, top right, top left, bottom left with y up. It matches the start
  // angles of -90, 0, 90 and 180 degrees below, so the arcs join into one counter-clockwise
  // outline of 4 * (cornerSegments + 1) points.
  const Vec2 centres[4] = {{c.x + hx - r, c.y - hy + r}, {c.x + hx - r, c.y + hy - r},
                           {c.x - hx + r, c.y + hy - r}, {c.x - hx + r, c.y - hy + r}};
  for (int k = 0; k < 4; ++k) {
    float a0 = -kPi / 2 + static_cast<float>(k) * kPi / 2;
    for (int i = 0; i <= cornerSegments; ++i) {
      float a = a0 + (kPi / 2) * static_cast<float>(i) / static_cast<float>(cornerSegments);
      pts.push_back({centres[k].x + r * std::cos(a), centres[k].y + r * std::sin(a)});
    }
  }
  return pts;
}

void ClipTriangles(const std::vector<Vertex>& tris, const Rect& clip, std::vector<Vertex>& out) {
  const float x0 = clip.x, x1 = clip.x + clip.w, y0 = clip.y, y1 = clip.y + clip.h;
  if (clip.w <= 0 || clip.h <= 0) return;
  auto lerp = [](const Vertex& a, const Vertex& b, float t) {
    return Vertex{Vec2::Lerp(a.pos, b.pos, t), Color::Lerp(a.color, b.color, t), Vec2::Lerp(a.uv, b.uv, t)};
  };
  // One Sutherland-Hodgman pass per edge; `d` is the signed distance inside the edge.
  Vertex bufA[9], bufB[9];
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vertex &a = tris[i], &b = tris[i + 1], &c = tris[i + 2];
    float minX = std::min({a.pos.x, b.pos.x, c.pos.x}), maxX = std::max({a.pos.x, b.pos.x, c.pos.x});
    float minY = std::min({a.pos.y, b.pos.y, c.pos.y}), maxY = std::max({a.pos.y, b.pos.y, c.pos.y});
    // Touching an edge from outside counts as outside, so no slivers without area are produced.
    if (maxX <= x0 || minX >= x1 || maxY <= y0 || minY >= y1) continue;  // wholly outside
    if (minX >= x0 && maxX <= x1 && minY >= y0 && maxY <= y1) {         // wholly inside
      out.insert(out.end(), {a, b, c});
      continue;
    }
    Vertex* in = bufA;
    Vertex* next = bufB;
    int n = 3;
    in[0] = a, in[1] = b, in[2] = c;
    // Cutting a convex polygon by one edge adds at most one vertex, so three corners grow to seven
    // at most and fit the nine-slot buffers.
    for (int edge = 0; edge < 4 && n >= 3; ++edge) {
      auto d = [&](const Vertex& v) {
        switch (edge) {
          case 0: return v.pos.x - x0;
          case 1: return x1 - v.pos.x;
          case 2: return v.pos.y - y0;
          default: return y1 - v.pos.y;
        }
      };
      int m = 0;
      for (int k = 0; k < n; ++k) {
        const Vertex& p = in[k];
        const Vertex& q = in[(k + 1) % n];
        float dp = d(p), dq = d(q);
        if (dp >= 0) next[m++] = p;
        // The signs differ here, so the divisor can't be zero. With dp = 3 and dq = -1 the cut
        // lies at t = 0.75, and colour and uv are blended at the same place.
        if ((dp >= 0) != (dq >= 0)) next[m++] = lerp(p, q, dp / (dp - dq));
      }
      // After the swap, in always holds the newest polygon, whichever buffer that is, and the fan
      // below reads from it.
      std::swap(in, next);
      n = m;
    }
    for (int k = 1; k + 1 < n; ++k) out.insert(out.end(), {in[0], in[k], in[k + 1]});
  }
}

}  // namespace engine::geom
