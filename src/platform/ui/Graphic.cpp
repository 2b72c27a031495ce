/*
 * Draws pictures and labels of the UI and tests whether a screen point falls on them. Draw finds
 * the layout, colour, layer, order and depth, then hands them to the subclass's Populate, which
 * adds commands to the draw list. Image builds an outline in local units and cuts it into
 * triangles, while Text parses its markup into lines of styled runs and places them in screen
 * pixels. Depth comes from the draw index that EventSystem assigns each frame, so graphics of
 * equal order keep their place in the hierarchy.
 */
#include "platform/ui/Graphic.h"

#include "platform/anim/FrameAnimator.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Sprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Localization.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

// ---------------------------------------------------------------- Graphic

void Graphic::Visit(FieldVisitor& v) {
  v.Field("color", color);
  v.Field("raycastTarget", raycastTarget);
}

// Colour and tint multiply channel by channel, and the alpha of the enclosing groups is applied on
// top. Alpha 0.8 with tint alpha 0.5 in a group at 0.5 gives 0.2.
Color Graphic::drawColor() const {
  float a = CanvasGroup::AlphaOf(object());
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * a};
}

bool Graphic::Raycast(Vec2 screen) const {
  UiLayout l;
  if (!RectTransform::LayoutOf(object(), l)) return false;
  float det = l.toScreen.a * l.toScreen.d - l.toScreen.b * l.toScreen.c;
  // A determinant near zero means the rectangle is squashed to a line or a point, for example by a
  // zero scale. Such a transform has no inverse and nothing to hit.
  if (std::fabs(det) < 1e-12f) return false;
  return l.rect.Contains(Inverse(l.toScreen).Apply(screen));
}

void Graphic::Draw(DrawList& out) {
  Context ctx;
  if (!RectTransform::LayoutOf(object(), ctx.layout)) return;
  ctx.color = drawColor();
  // Nothing is drawn at zero alpha, but Raycast does not look at colour, so an invisible graphic
  // can still catch pointers.
  if (ctx.color.a <= 0.f) return;
  Canvas* sc = Canvas::SortingCanvasOf(object());
  ctx.layer = SortingLayers::IndexOf("UI");
  ctx.order = sc ? sc->sortingOrder : 0;
  // Larger z draws first: earlier in the hierarchy = further back. Never 0 (0 means unset).
  ctx.z = -static_cast<float>(drawIndex_ + 1);
  Populate(out, ctx);
}

DrawCmd& Graphic::AddTriangles(DrawList& out, const Context& ctx, std::vector<Vertex> verts, const std::string& sprite) {
  DrawCmd& c = out.Triangles(Space::Screen, ctx.layer, ctx.order, std::move(verts), sprite);
  c.z = ctx.z;
  c.color = ctx.color;
  return c;
}

// ---------------------------------------------------------------- Image

void Image::Visit(FieldVisitor& v) {
  Graphic::Visit(v);
  v.Field("sprite", sprite);
  v.Enum("imageType", type);  // "type" names the component in scene files
  v.Enum("fillMethod", fillMethod);
  v.Field("fillAmount", fillAmount);
  v.Field("fillOrigin", fillOrigin);
  v.Field("fillClockwise", fillClockwise);
  v.Field("preserveAspect", preserveAspect);
}

// Shrinks the longer side to the sprite's aspect and centres the result. A 200x100 rectangle with
// a square sprite becomes 100x100, moved in by 50. With no usable sprite size the full rectangle
// is kept.
Rect Image::DrawRect(const Rect& r) const {
  if (!preserveAspect || sprite.empty() || r.w <= 0 || r.h <= 0) return r;
  const SpriteInfo* info = SpriteAssets::Find(sprite);
  if (!info || info->width <= 0 || info->height <= 0) return r;
  float aspect = info->aspect();
  Rect d = r;
  if (r.w / r.h > aspect) {
    d.w = r.h * aspect;
    d.x = r.x + (r.w - d.w) * 0.5f;
  } else {
    d.h = r.w / aspect;
    d.y = r.y + (r.h - d.h) * 0.5f;
  }
  return d;
}

// Returns the visible shape as points that can be cut into a fan from the first one. An empty list
// means there is nothing to draw. A full fill returns the plain rectangle early, so the radial
// case below only deals with sweeps under a full turn.
std::vector<Vec2> Image::FilledOutline(const Rect& r) const {
  auto quad = [](float x0, float y0, float x1, float y1) {
    return std::vector<Vec2>{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  };
  if (type != ImageType::Filled || fillAmount >= 1.f) return quad(r.x, r.y, r.x + r.w, r.y + r.h);
  float f = Clamp01(fillAmount);
  if (f <= 0.f) return {};
  switch (fillMethod) {
    case FillMethod::Horizontal:
      // Origin 1 keeps the far edge fixed. At a fill of 0.25 a rectangle 200 wide is drawn from
      // 150 to 200 instead of from 0 to 50.
      if (fillOrigin == 1) return quad(r.x + r.w * (1 - f), r.y, r.x + r.w, r.y + r.h);
      return quad(r.x, r.y, r.x + r.w * f, r.y + r.h);
    case FillMethod::Vertical:
      if (fillOrigin == 1) return quad(r.x, r.y + r.h * (1 - f), r.x + r.w, r.y + r.h);
      return quad(r.x, r.y, r.x + r.w, r.y + r.h * f);
    case FillMethod::Radial360: {
      // Angles in degrees clockwise from straight up; the rectangle is treated as a
      // square stretched to its size, so the sweep covers equal parts of the perimeter.
      static const float kOrigin[4] = {180, 90, 0, 270};
      // The double modulo brings negative origins into the table's range: -1 becomes 3.
      float o = kOrigin[((fillOrigin % 4) + 4) % 4];
      // The start angle stays below the end angle in both directions, which the corner loop needs.
      // An anticlockwise fill therefore moves the start back by the sweep instead of swapping the
      // loop.
      float a0 = fillClockwise ? o : o - f * 360.f;
      float a1 = fillClockwise ? o + f * 360.f : o;
      Vec2 c = r.Center();
      float hw = r.w * 0.5f, hh = r.h * 0.5f;
      // Dividing by the larger component pushes the direction out to the edge of a square, which
      // is then stretched to the rectangle. At 45 degrees both components become 1, a corner; at
      // 90 degrees the result is the middle of a side.
      auto at = [&](float deg) {
        float rad = deg * kDeg2Rad;
        Vec2 d{std::sin(rad), std::cos(rad)};
        float m = std::max(std::fabs(d.x), std::fabs(d.y));
        return Vec2{c.x + d.x / m * hw, c.y + d.y / m * hh};
      };
      std::vector<Vec2> pts{c, at(a0)};
      // Corners swept over (they sit at 45 + 90k degrees).
      float k0 = std::floor((a0 - 45.f) / 90.f) + 1;
      // Adds a point for each corner strictly inside the sweep. From 0 to 180 degrees, k starts at
      // 0 and adds 45 and 135, then stops at 225. With the centre and both ends that makes five
      // points. Without the corners the fan would cut straight across them.
      for (float k = k0;; ++k) {
        float a = 45.f + 90.f * k;
        if (a >= a1) break;
        if (a > a0) pts.push_back(at(a));
      }
      pts.push_back(at(a1));
      return pts;
    }
  }
  return {};
}

void Image::Populate(DrawList& out, const Context& ctx) {
  // A frame animator on the same object drives the picture (the swap button's states).
  if (auto* fa = object()->GetComponent<FrameAnimator>(); fa && !fa->currentSprite().empty()) sprite = fa->currentSprite();
  // Must follow the animator's change above, since the aspect ratio is read from the current
  // sprite.
  Rect full = DrawRect(ctx.layout.rect);
  std::vector<Vec2> poly = FilledOutline(full);
  // An empty fill stops here. The size check also protects the divisions in the texture
  // coordinates below.
  if (poly.size() < 3 || full.w <= 0 || full.h <= 0) return;
  std::vector<Vertex> v;
  v.reserve((poly.size() - 2) * 3);
  auto vert = [&](Vec2 p) {
    // Coordinates are relative to the full rectangle, not the filled part, so a partial fill
    // uncovers the picture instead of squeezing it.
    Vec2 uv{(p.x - full.x) / full.w, 1.f - (p.y - full.y) / full.h};  // image rows go down
    return Vertex{ctx.layout.toScreen.Apply(p), ctx.color, uv};
  };
  // Each triangle joins the first point to one outline edge, so n points give n - 2 triangles: a
  // rectangle gives two. In a radial fill the first point is the centre, which keeps the fan
  // correct for sweeps beyond half a turn.
  for (size_t i = 1; i + 1 < poly.size(); ++i) {
    v.push_back(vert(poly[0]));
    v.push_back(vert(poly[i]));
    v.push_back(vert(poly[i + 1]));
  }
  AddTriangles(out, ctx, std::move(v), sprite);
}

// ---------------------------------------------------------------- Text

namespace {

// Accepts a few lower-case names, or # followed by six or eight hex digits, with full alpha when
// only six are given. The output is written only on success.
bool ParseColor(const std::string& s, Color& out) {
  static const std::pair<const char*, Color> kNamed[] = {
      {"white", Color::White()}, {"black", Color::Black()}, {"red", {1, 0, 0, 1}}, {"green", {0, 0.5f, 0, 1}},
      {"blue", {0, 0, 1, 1}},    {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.65f, 0, 1}},
  };
  for (auto& [n, c] : kNamed)
    if (s == n) { out = c; return true; }
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  unsigned v[4] = {0, 0, 0, 255};
  // Each step reads the two digits after i, so i / 2 is the channel. For #FF8000 the steps 0, 2
  // and 4 give 255, 128 and 0.
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    unsigned b = 0;
    for (size_t k = 1; k <= 2; ++k) {
      char ch = s[i + k];
      b <<= 4;
      if (ch >= '0' && ch <= '9') b |= static_cast<unsigned>(ch - '0');
      else if (ch >= 'a' && ch <= 'f') b |= static_cast<unsigned>(ch - 'a' + 10);
      else if (ch >= 'A' && ch <= 'F') b |= static_cast<unsigned>(ch - 'A' + 10);
      else return false;
    }
    v[i / 2] = b;
  }
  out = Color::Rgb(static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]),
                   static_cast<uint8_t>(v[3]));
  return true;
}

float MeasureWidth(const std::string& s, float px, bool bold) {
  if (Engine::HasCurrent())
    if (auto* rm = Engine::Current().FindModule<RenderModule>()) return rm->backend().MeasureText(s, px, bold);
  static NullBackend estimate(1, 1);
  // Without a render module the base class's own measurement serves as an estimate. The qualified
  // name calls that version directly, bypassing any override in NullBackend.
  return estimate.RenderBackend::MeasureText(s, px, bold);
}

}  // namespace

void Text::Visit(FieldVisitor& v) {
  Graphic::Visit(v);
  v.Field("text", text);
  v.Field("term", term);
  v.Field("fontSize", fontSize);
  v.Enum("alignment", alignment);
  v.Field("bold", bold);
  v.Field("outline", outline);
  v.Field("outlineColor", outlineColor);
  v.Field("outlineWidth", outlineWidth);
  v.Field("richText", richText);
}

// A non-empty term wins over the literal text. It is looked up on each call, so the result follows
// whatever Localize returns at that moment.
std::string Text::displayedText() const { return term.empty() ? text : Localize(term); }

// Splits text into lines and each line into runs of one style. Open tags carry over line breaks,
// because the colour stack and bold depth belong to the whole text. "a<b>c</b>" gives a plain run
// "a" and a bold run "c". An empty line stays in the result as an empty list, so it still takes up
// height.
std::vector<std::vector<TextRun>> Text::Parse(const std::string& s, bool rich, bool baseBold) {
  std::vector<std::vector<TextRun>> lines(1);
  std::vector<Color> colors;
  int boldDepth = 0;
  std::string cur;
  // Closes the current run with the style in force, so it has to be called before a tag changes
  // that style. Empty text makes no run, and adjacent tags leave no blank pieces.
  auto flush = [&] {
    if (cur.empty()) return;
    TextRun r;
    r.text = std::move(cur);
    cur.clear();
    r.hasColor = !colors.empty();
    if (r.hasColor) r.color = colors.back();
    r.bold = baseBold || boldDepth > 0;
    lines.back().push_back(std::move(r));
  };
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '\n') {
      flush();
      lines.emplace_back();
      ++i;
      continue;
    }
    if (rich && s[i] == '<') {
      size_t close = s.find('>', i);
      if (close != std::string::npos) {
        std::string tag = s.substr(i + 1, close - i - 1);
        bool known = true;
        Color c;
        if (tag == "b") { flush(); ++boldDepth; }
        else if (tag == "/b") { flush(); if (boldDepth > 0) --boldDepth; }
        else if (tag.rfind("color=", 0) == 0) {
          std::string val = tag.substr(6);
          if (val.size() >= 2 && (val.front() == '"' || val.front() == '\'')) val = val.substr(1, val.size() - 2);
          // The run is flushed only once the colour is known to be valid. Otherwise the tag counts
          // as unknown and its characters are kept as text.
          if (ParseColor(val, c)) { flush(); colors.push_back(c); }
          else known = false;
        } else if (tag == "/color") { flush(); if (!colors.empty()) colors.pop_back(); }
        else known = false;
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    // Reached by ordinary characters and by a < that opens no known tag, so something like "a < b"
    // shows as written.
    cur += s[i++];
  }
  flush();
  return lines;
}

std::vector<std::vector<TextRun>> Text::Lines() const { return Parse(displayedText(), richText, bold); }

std::string Text::plainText() const {
  std::string out;
  auto lines = Lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    for (auto& r : lines[i]) out += r.text;
  }
  return out;
}

void Text::Populate(DrawList& out, const Context& ctx) {
  auto lines = Lines();
  const Affine& m = ctx.layout.toScreen;
  float pxPerUnit = std::sqrt(m.c * m.c + m.d * m.d);  // vertical scale of the chain
  float px = fontSize * pxPerUnit;
  // Text of half a pixel or less is skipped altogether.
  if (px <= 0.5f) return;
  const Rect& r = ctx.layout.rect;
  // The rectangle's screen bounds (the label is drawn unrotated).
  Vec2 c0 = m.Apply(Vec2{r.x, r.y}), c1 = m.Apply(Vec2{r.x + r.w, r.y + r.h});
  // Sorting the corners matters because the transform may flip an axis, so the rectangle's lower
  // edge need not have the smaller screen y.
  float left = std::min(c0.x, c1.x), right = std::max(c0.x, c1.x);
  float top = std::min(c0.y, c1.y), bottom = std::max(c0.y, c1.y);
  // The alignment value is read as a 3x3 grid, row by row: 5 gives column 2 and row 1,
  // right-aligned at middle height.
  int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  float lineH = px * 1.2f;
  float n = static_cast<float>(lines.size());
  // Gives the middle of the first line; later lines follow downwards. For a box from 0 to 100 with
  // line height 24 and three lines, the first lies at 12 for top, 26 for middle and 40 for bottom
  // alignment.
  float firstY = row == 0 ? top + lineH * 0.5f
                 : row == 1 ? (top + bottom) * 0.5f - (n - 1) * lineH * 0.5f
                            : bottom - lineH * 0.5f - (n - 1) * lineH;
  float outlinePx = outline ? outlineWidth * pxPerUnit : 0.f;
  float groupAlpha = CanvasGroup::AlphaOf(object());
  // Colour is worked out again for each run instead of using the one in the context, since a
  // colour tag replaces the label's own colour, alpha included. Tint and group alpha must still
  // apply to tagged runs.
  auto emit = [&](const TextRun& run, Vec2 pos, TextAlign align) {
    DrawCmd cmd;
    cmd.kind = DrawCmd::Kind::Text;
    cmd.space = Space::Screen;
    cmd.sortingLayer = ctx.layer;
    cmd.order = ctx.order;
    cmd.text = run.text;
    cmd.xf = Affine::TRS(pos, 0, {1, 1});
    cmd.fontSize = px;
    cmd.align = align;
    cmd.bold = run.bold;
    Color base = run.hasColor ? run.color : color;
    Color t = tint();
    float a = base.a * t.a * groupAlpha;
    cmd.color = {base.r * t.r, base.g * t.g, base.b * t.b, a};
    if (outline) {
      // Scaling by the run's alpha makes the outline fade together with the letters.
      cmd.outline = {outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * a};
      cmd.outlineWidth = outlinePx;
    }
    DrawCmd& added = out.Add(std::move(cmd));
    added.z = ctx.z;
  };
  for (size_t li = 0; li < lines.size(); ++li) {
    const auto& runs = lines[li];
    float y = firstY + lineH * static_cast<float>(li);
    // Blank lines draw nothing but keep their slot, since y comes from the line index.
    if (runs.empty()) continue;
    // A single run needs no measuring: it is anchored at the edge or centre and the draw command
    // carries the alignment.
    if (runs.size() == 1) {
      float x = col == 0 ? left : col == 1 ? (left + right) * 0.5f : right;
      emit(runs[0], {x, y}, col == 0 ? TextAlign::Left : col == 1 ? TextAlign::Center : TextAlign::Right);
      continue;
    }
    // Several runs: lay them out left to right from the aligned start.
    std::vector<float> w;
    float total = 0;
    for (auto& run : runs) {
      w.push_back(MeasureWidth(run.text, px, run.bold));
      total += w.back();
    }
    // The whole line is aligned by its total width, then each run is placed left-aligned after the
    // one before. Widths 30 and 50 centred between 0 and 200 start at 60 and 90. Aligning the runs
    // one by one would stack them on the same spot.
    float x = col == 0 ? left : col == 1 ? (left + right) * 0.5f - total * 0.5f : right - total;
    for (size_t k = 0; k < runs.size(); ++k) {
      emit(runs[k], {x, y}, TextAlign::Left);
      x += w[k];
    }
  }
}

}  // namespace engine

TWINROLL_COMPONENT(engine::Image);
TWINROLL_COMPONENT(engine::Text);
