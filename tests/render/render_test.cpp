/*
 * Drives cameras, sprites, shapes, lines, text and particles and checks what they hand to the
 * backend. Most tests build objects in the fixture's scene, step it with Frames() and then read
 * null->lastFrame(), a record of counts and of the names and strings drawn, in draw order. The
 * record describes the latest frame, so a change to a component shows up there after another
 * Frames() call. Other tests skip the frame loop: the geometry tests pass plain point lists to
 * geom functions, and two particle tests step Simulate() by hand to control time exactly.
 */
#include <cmath>

#include "RenderFixture.h"
#include "platform/core/Random.h"
#include "platform/render/Geometry.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/render/TextRenderer.h"

namespace engine::test {
namespace {

// ---------------------------------------------------------------- camera mapping

struct AspectCase {
  // Window size in pixels; the size field below is half the view's height in world units.
  int w, h;
  float size;
  Vec2 centre;
};

class CameraMapping : public RenderFixture, public ::testing::WithParamInterface<AspectCase> {};

// The window size must be set before the view is read, since the view's width follows from the
// window's aspect.
TEST_P(CameraMapping, WorldScreenRoundTripAndViewRect) {
  const AspectCase& p = GetParam();
  null->SetSize(p.w, p.h);
  camera->orthographicSize = p.size;
  camObj->transform().SetPosition(p.centre);

  Rect view = camera->ViewRect();
  float aspect = static_cast<float>(p.w) / static_cast<float>(p.h);
  EXPECT_NEAR(view.h, 2 * p.size, 1e-4);
  // For 1280 x 720 and size 5 the view is 10 units high and 10 * 16/9 = 17.78 wide.
  EXPECT_NEAR(view.w, 2 * p.size * aspect, 1e-3);
  EXPECT_NEAR(view.Center().x, p.centre.x, 1e-4);
  EXPECT_NEAR(view.Center().y, p.centre.y, 1e-4);

  // The view's top-left corner is pixel (0, 0); its bottom-right is (w, h); y runs down.
  Vec2 tl = camera->WorldToScreenPoint(Vec2{view.x, view.y + view.h});
  // World y runs up, so the rect's own y is its lower edge and maps to the last pixel row.
  Vec2 br = camera->WorldToScreenPoint(Vec2{view.x + view.w, view.y});
  EXPECT_NEAR(tl.x, 0, 1e-2);
  EXPECT_NEAR(tl.y, 0, 1e-2);
  EXPECT_NEAR(br.x, static_cast<float>(p.w), 1e-2);
  EXPECT_NEAR(br.y, static_cast<float>(p.h), 1e-2);
  // One world unit above the centre must land in the upper half of the window. This fails if the y
  // axis is not flipped.
  Vec2 up = camera->WorldToScreenPoint(p.centre + Vec2{0, 1});
  EXPECT_LT(up.y, static_cast<float>(p.h) / 2);

  // Pixel to world and back must return the same pixel, also outside the window: x = -50 would
  // come back as 0 if the mapping clamped.
  for (Vec2 s : {Vec2{0, 0}, Vec2{17, 431}, Vec2{static_cast<float>(p.w), static_cast<float>(p.h)}, Vec2{-50, 999}}) {
    Vec2 back = camera->WorldToScreenPoint(camera->ScreenToWorldPoint(s));
    EXPECT_NEAR(back.x, s.x, 1e-2);
    EXPECT_NEAR(back.y, s.y, 1e-2);
  }
}

// Covers 16:9, 4:3, 20:9 and portrait 9:16. Centres away from the origin expose a mapping that
// leaves out the camera position.
INSTANTIATE_TEST_SUITE_P(Aspects, CameraMapping,
                         ::testing::Values(AspectCase{1280, 720, 5, {0, 0}}, AspectCase{1920, 1080, 7.5f, {12, -3}},
                                           AspectCase{800, 600, 4, {-40, 10}}, AspectCase{2400, 1080, 6, {3.5f, 2}},
                                           AspectCase{1080, 1920, 5, {0, 100}}));

TEST_F(RenderFixture, MainCameraPrefersTagThenDepthAndSkipsInactive) {
  Object* other = Create("Other");
  auto* c2 = other->AddComponent<Camera>();
  c2->depth = 10;
  EXPECT_EQ(Camera::main(), camera);  // tagged wins over depth
  camObj->SetActive(false);
  EXPECT_EQ(Camera::main(), c2);
  other->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

// ---------------------------------------------------------------- visibility

class VisibilityProbe : public Component {
 public:
  // Counts calls rather than keeping a flag, so a callback repeated without a change of state
  // makes the totals wrong.
  int visible = 0, invisible = 0;
  void OnBecameVisible() override { ++visible; }
  void OnBecameInvisible() override { ++invisible; }
};

TEST_F(RenderFixture, MovingThroughTheViewGivesOneCallbackEachWay) {
  camera->orthographicSize = 5;  // view x in [-8.89, 8.89]
  Object* o = Create("Coin");
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = "coin";
  sr->size = {1, 1};
  auto* probe = o->AddComponent<VisibilityProbe>();
  o->transform().SetPosition(Vec2{-30, 0});
  Frames(3);
  EXPECT_EQ(probe->visible, 0);
  EXPECT_FALSE(sr->isVisible());
  // Walk across the whole view in small steps.
  for (float x = -30; x <= 30; x += 0.25f) {
    // The coin is one unit wide, so its box first overlaps the view at x = -9.25, where its right
    // edge is at -8.75. The 0.25 steps give it many frames in view, and still one callback is
    // expected.
    o->transform().SetPosition(Vec2{x, 0});
    Frames(1);
  }
  EXPECT_EQ(probe->visible, 1);
  EXPECT_EQ(probe->invisible, 1);
  EXPECT_FALSE(sr->isVisible());

  // Back into view, then the renderer is switched off: invisible. Deactivating is silent.
  o->transform().SetPosition(Vec2{0, 0});
  Frames(1);
  EXPECT_EQ(probe->visible, 2);
  // Disabling the renderer counts as leaving the view although the object has not moved.
  sr->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(probe->invisible, 2);
  sr->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(probe->visible, 3);
  // The visible state is cleared without a callback, so the invisible count stays at 2.
  // Reactivating then counts as a fresh entry and raises visible to 4.
  o->SetActive(false);
  Frames(2);
  EXPECT_EQ(probe->invisible, 2);
  EXPECT_FALSE(sr->isVisible());
  o->SetActive(true);
  Frames(1);
  EXPECT_EQ(probe->visible, 4);
}

TEST_F(RenderFixture, RenderablesAddedAndDestroyedMidRunAreTracked) {
  Object* a = Create("A");
  a->AddComponent<TextRenderer>()->text = "first";
  Frames(1);
  EXPECT_TRUE(null->lastFrame().HasText("first"));
  Object* b = Create("B");
  b->AddComponent<TextRenderer>()->text = "second";
  Object::Destroy(a);
  Frames(1);  // a is destroyed at the end of this frame
  Frames(1);
  EXPECT_FALSE(null->lastFrame().HasText("first"));
  EXPECT_TRUE(null->lastFrame().HasText("second"));
  // The destroyed object's renderer must also leave the tracked list, not just stop drawing.
  EXPECT_EQ(render->renderables().size(), 1u);
}

// ---------------------------------------------------------------- sorting and records

class Emitter : public Renderable {
 public:
  struct Item { Space space; int layer; int order; float z; std::string tag; };
  std::vector<Item> items;
  void Draw(DrawList& out) override {
    for (auto& it : items) {
      DrawCmd c;
      c.kind = DrawCmd::Kind::Text;
      c.space = it.space;
      c.sortingLayer = it.layer;
      c.order = it.order;
      c.z = it.z;
      c.text = it.tag;
      out.Add(std::move(c));
    }
  }
};

TEST_F(RenderFixture, CommandsSortWorldThenScreenByLayerOrderZAndSubmission) {
  int ui = SortingLayers::IndexOf("UI"), bg = SortingLayers::IndexOf("Background"),
      fx = SortingLayers::IndexOf("FrontParticles");
  ASSERT_GT(fx, SortingLayers::IndexOf("Particles"));
  // An unknown layer name falls back to Default instead of failing.
  EXPECT_EQ(SortingLayers::IndexOf("NoSuchLayer"), SortingLayers::IndexOf("Default"));
  auto* e = Create("E")->AddComponent<Emitter>();
  // The list is shuffled against the expected result. Space is compared first, so screen-bg
  // follows world-ui despite its lower layer. Within a layer the lower order goes first, then the
  // larger z: bg0-far (3) before bg0-near (1). fx-a and fx-b tie on all keys and must keep their
  // submission order.
  e->items = {{Space::Screen, bg, 0, 0, "screen-bg"},
              {Space::World, ui, 0, 0, "world-ui"},
              {Space::World, bg, 5, 0, "bg5"},
              {Space::World, bg, 0, 1, "bg0-near"},
              {Space::World, bg, 0, 3, "bg0-far"},
              {Space::World, bg, -2, 0, "bg-2"},
              {Space::World, fx, 0, 0, "fx-a"},
              {Space::World, fx, 0, 0, "fx-b"},
              {Space::Screen, ui, 1, 0, "screen-ui"}};
  Frames(1);
  std::vector<std::string> want = {"bg-2", "bg0-far", "bg0-near", "bg5", "fx-a", "fx-b", "world-ui", "screen-bg",
                                   "screen-ui"};
  EXPECT_EQ(null->lastFrame().textsDrawn, want);
  EXPECT_EQ(null->lastFrame().world, 7);
  EXPECT_EQ(null->lastFrame().screen, 2);
}

TEST_F(RenderFixture, NullBackendCountsKindsAndDropsWorldWithoutCamera) {
  Object* o = Create("Stuff");
  o->AddComponent<SpriteRenderer>()->sprite = "star";
  o->AddComponent<ShapeRenderer>();
  auto* lr = o->AddComponent<LineRenderer>();
  lr->SetPositions(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 0}});
  o->AddComponent<TextRenderer>()->text = "Hello";
  Frames(1);
  const FrameRecord& r = null->lastFrame();
  EXPECT_EQ(r.sprites, 1);
  // This counts commands, not single triangles; likewise the three-point line below counts as one.
  EXPECT_EQ(r.triangles, 1);
  EXPECT_EQ(r.lines, 1);
  EXPECT_EQ(r.texts, 1);
  EXPECT_EQ(r.spritesDrawn, std::vector<std::string>{"star"});
  EXPECT_TRUE(r.hasCamera);
  // Without a camera the frame still runs and is counted, but its world commands are dropped.
  int64_t before = null->framesDrawn();
  camObj->SetActive(false);
  Frames(1);
  EXPECT_EQ(null->framesDrawn(), before + 1);
  EXPECT_EQ(null->lastFrame().commands, 0);
  EXPECT_FALSE(null->lastFrame().hasCamera);
  EXPECT_EQ(Screen::width, 1280);
}

// ---------------------------------------------------------------- renderables

TEST_F(RenderFixture, SpriteDefaultSizeFollowsTheFileAspect) {
  const SpriteInfo* heart = SpriteAssets::Find("heart");
  ASSERT_NE(heart, nullptr);
  EXPECT_TRUE(heart->svg);
  EXPECT_FLOAT_EQ(heart->width, 128);
  EXPECT_FLOAT_EQ(heart->height, 116);
  EXPECT_EQ(SpriteAssets::Find("no/such/sprite"), nullptr);
  auto* sr = Create("H")->AddComponent<SpriteRenderer>();
  sr->sprite = "heart";
  // With no size set, a sprite is one unit wide and its height follows the picture: 116 / 128 =
  // 0.906.
  EXPECT_FLOAT_EQ(sr->drawSize().x, 1);
  EXPECT_NEAR(sr->drawSize().y, 116.f / 128.f, 1e-5);
  sr->transform().SetLocalScale(Vec2{2, 2});
  sr->transform().SetPosition(Vec2{3, 4});
  Rect b = sr->WorldBounds();
  EXPECT_NEAR(b.w, 2, 1e-4);
  // Scale 2 makes the one-unit width 2, so a sprite centred on x = 3 has its left edge at 2.
  EXPECT_NEAR(b.x, 2, 1e-4);
  // The size must be worked out again for the new picture, not kept from the heart.
  sr->SetSprite("square");
  EXPECT_FLOAT_EQ(sr->drawSize().y, 1);
}

TEST(Geometry, TriangulationCoversConcaveOutlinesExactly) {
  // An L-shaped ground piece, clockwise, with a notch.
  std::vector<Vec2> l = {{0, 0}, {0, 4}, {1, 4}, {1, 1}, {3, 1}, {3, 2}, {4, 2}, {4, 0}};
  // The sign depends on the winding, so the absolute value is used: 4 + 2 + 2 = 8 for the left
  // column, the floor and the right step.
  float area = std::fabs(geom::SignedArea(l));
  auto tris = geom::Triangulate(l);
  // A simple outline of n points splits into n - 2 triangles: 8 points give 6 triangles, or 18
  // indices.
  ASSERT_EQ(tris.size(), (l.size() - 2) * 3);
  float sum = 0;
  for (size_t i = 0; i < tris.size(); i += 3) {
    std::vector<Vec2> t = {l[static_cast<size_t>(tris[i])], l[static_cast<size_t>(tris[i + 1])],
                           l[static_cast<size_t>(tris[i + 2])]};
    float a = geom::SignedArea(t);
    // With all areas positive, none can cancel another in the sum, so a total of 8 rules out extra
    // area over the notch.
    EXPECT_GT(a, 0) << "triangle " << i / 3 << " is flipped or empty";
    sum += a;
  }
  EXPECT_NEAR(sum, area, 1e-4);
  EXPECT_TRUE(geom::Triangulate({{0, 0}, {1, 1}}).empty());
}

TEST(Geometry, OutwardMitersPointAwayFromTheShapeForBothWindings) {
  std::vector<Vec2> ccw = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  std::vector<Vec2> cw(ccw.rbegin(), ccw.rend());
  for (auto* pts : {&ccw, &cw}) {
    auto m = geom::OutwardMiters(*pts);
    for (size_t i = 0; i < pts->size(); ++i) {
      // The square's centre is (1, 1), so corner minus centre points outwards whichever way the
      // points are listed.
      Vec2 out = (*pts)[i] - Vec2{1, 1};
      EXPECT_GT(Vec2::Dot(m[i], out), 0);
      // A miter moves both adjoining edges out by one unit: at corner (2, 2) that is (1, 1), of
      // length 1.414.
      EXPECT_NEAR(m[i].Length(), std::sqrt(2.f), 1e-4);  // 90 degree corner
    }
  }
}

TEST_F(RenderFixture, ShapeGradientRunsTopToBottomAndOutlineSitsOutside) {
  auto* s = Create("Ground")->AddComponent<ShapeRenderer>();
  s->shape = ShapeType::Box;
  s->size = {4, 2};
  s->gradient = true;
  s->fillColor = Color(1, 0, 0);
  s->fillColorBottom = Color(0, 0, 1);
  s->outlineWidth = 0.1f;
  s->softEdge = false;
  DrawList dl;
  // Calls Draw() directly, so the vertices can be read without running a frame.
  s->Draw(dl);
  ASSERT_EQ(dl.commands().size(), 1u);
  float minX = 1e9f, maxX = -1e9f;
  for (const Vertex& v : dl.commands()[0].verts) {
    minX = std::min(minX, v.pos.x);
    maxX = std::max(maxX, v.pos.x);
    // Outline vertices are recognised by their exact colour; the remaining ones belong to the fill
    // and must follow the gradient.
    if (v.color == s->outlineColor) continue;
    // Fill: red at y = +1, blue at y = -1.
    float t = (v.pos.y + 1) / 2;
    EXPECT_NEAR(v.color.r, t, 1e-4);
    EXPECT_NEAR(v.color.b, 1 - t, 1e-4);
  }
  // Half the width plus the full outline, 2 + 0.1. An outline centred on the edge would give 2.05.
  EXPECT_NEAR(minX, -2.1f, 1e-4);
  EXPECT_NEAR(maxX, 2.1f, 1e-4);
  Rect b = s->WorldBounds();
  EXPECT_NEAR(b.w, 4.2f, 1e-4);
}

TEST_F(RenderFixture, LineInLocalSpaceFollowsItsObject) {
  Object* o = Create("Beam");
  o->transform().SetPosition(Vec2{10, 0});
  o->transform().SetRotation(90);
  auto* lr = o->AddComponent<LineRenderer>();
  lr->useWorldSpace = false;
  lr->SetPositions(std::vector<Vec2>{{0, 0}, {2, 0}});
  auto pts = lr->WorldPoints();
  // Turning (2, 0) by 90 degrees gives (0, 2); adding the object's position gives (10, 2).
  EXPECT_NEAR(pts[1].x, 10, 1e-4);
  EXPECT_NEAR(pts[1].y, 2, 1e-4);
  lr->useWorldSpace = true;
  EXPECT_NEAR(lr->WorldPoints()[1].x, 2, 1e-4);
}

TEST(Geometry, StrokeWidthTapersFromStartToEnd) {
  std::vector<Vertex> v;
  geom::Stroke({{0, 0}, {10, 0}}, 2, 0.5f, Color::White(), Color::Black(), false, v);
  // One segment is two separate triangles, so 6 vertices without shared indices.
  ASSERT_EQ(v.size(), 6u);
  float yStart = 0, yEnd = 0;
  // Picks the total for the vertex's end of the line and keeps the largest distance from the axis
  // there. Widths 2 and 0.5 give 1 and 0.25.
  for (auto& q : v) (q.pos.x < 5 ? yStart : yEnd) = std::max(q.pos.x < 5 ? yStart : yEnd, std::fabs(q.pos.y));
  EXPECT_NEAR(yStart, 1, 1e-4);
  EXPECT_NEAR(yEnd, 0.25f, 1e-4);
}

// ---------------------------------------------------------------- particles

TEST_F(RenderFixture, ParticleEmissionCountsOverTimeAndBursts) {
  auto* ps = Create("Dust")->AddComponent<ParticleSystem>();
  // A new system starts emitting by itself, so it is stopped before its settings change; Play()
  // then starts a cycle with them.
  ps->Stop(true);
  ps->rateOverTime = 10;
  ps->duration = 1;
  ps->looping = false;
  // Nothing emitted in the first second dies within it, so the live count equals the number
  // emitted.
  ps->startLifetime = {5, 5};
  ps->bursts = {{0, 25}, {0.5f, 5}};
  ps->Play();
  for (int i = 0; i < 25; ++i) ps->Simulate(0.02f);  // 0.5 s
  // The burst at 0, the burst at 0.5 and 10 per second for half a second: 35.
  EXPECT_EQ(ps->particleCount(), 25 + 5 + 5);
  for (int i = 0; i < 25; ++i) ps->Simulate(0.02f);  // 1.0 s
  EXPECT_EQ(ps->particleCount(), 25 + 5 + 10);
  // After its duration a system that does not loop stops emitting, but it counts as playing until
  // its last particle dies.
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->IsPlaying());
  for (int i = 0; i < 10; ++i) ps->Simulate(0.5f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
  ps->maxParticles = 7;
  // Emit() works on a stopped system too, and stops at maxParticles.
  ps->Emit(20);
  EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(RenderFixture, ParticlesLoopAndRepeatWithTheSameSeed) {
  auto run = [&](uint64_t seed) {
    Random::Seed(seed);
    auto* ps = Create("Sparkle")->AddComponent<ParticleSystem>();
    ps->Stop(true);
    ps->duration = 0.5f;
    ps->looping = true;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 4}};
    ps->startLifetime = {10, 10};
    ps->startSpeed = {1, 3};
    ps->gravityModifier = 1;
    ps->Play();
    for (int i = 0; i < 100; ++i) ps->Simulate(0.02f);  // 2 s = 4 cycles
    // Bursts at 0, 0.5, 1 and 1.5 s give 4 * 4 = 16; a fifth burst at the 2 s mark must not have
    // fired yet.
    EXPECT_EQ(ps->particleCount(), 16);
    std::vector<float> xs;
    for (auto& p : ps->particles()) xs.push_back(p.pos.x);
    // Gravity pulled every particle down.
    for (auto& p : ps->particles()) EXPECT_LT(p.vel.y, 0);
    return xs;
  };
  // Positions are compared exactly. Each run seeds the generator first, so the order in which the
  // two calls are evaluated does not matter.
  EXPECT_EQ(run(42), run(42));
  EXPECT_NE(run(42), run(43));
}

TEST_F(RenderFixture, ParticlesPlayOnAwakeRunWithTheFrameAndDrawOneCommand) {
  auto* ps = Create("Fireworks")->AddComponent<ParticleSystem>();
  ps->rateOverTime = 60;
  EXPECT_TRUE(ps->isEmitting());
  Frames(30, 1.f / 60.f);
  // 60 per second for 30 frames of 1/60 s is 30; the margin of one allows for rounding in the
  // summed time.
  EXPECT_NEAR(ps->particleCount(), 30, 1);
  EXPECT_EQ(null->lastFrame().triangles, 1);
  ps->sprite = "star";
  Frames(1);
  // With a sprite set, a particle becomes a sprite command of its own; without one they shared a
  // single triangle command.
  EXPECT_EQ(null->lastFrame().sprites, ps->particleCount());
}

}  // namespace
}  // namespace engine::test
