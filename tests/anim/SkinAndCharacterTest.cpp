/*
 * Checks what a skeleton draws as its skin, pose and owner's transform change, working from draw
 * commands instead of pixels. DrawOf refreshes the world pose and draws, and Colours reduces the
 * result to a set of colours. The first tests use the small in-memory skeleton; the character
 * tests fetch the red and blue ones from SkeletonLibrary. The last tests put a SkeletonAnimation
 * on an object in a running engine, where frames drive its clock.
 */
#include <gtest/gtest.h>

#include <set>

#include "TestSkeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Engine.h"

using namespace engine;

namespace {

// Distinct fill colours in a draw list.
std::set<std::tuple<int, int, int>> Colours(const DrawList& dl) {
  // Adding 0.5 before the cast rounds to the nearest step: a channel that comes back as 127.99
  // counts as 128, where a plain cast would give 127. Outline colours are collected too, because
  // they are vertices like the fill's.
  std::set<std::tuple<int, int, int>> out;
  for (auto& c : dl.commands())
    for (auto& v : c.verts)
      out.insert({static_cast<int>(v.color.r * 255 + 0.5f), static_cast<int>(v.color.g * 255 + 0.5f),
                  static_cast<int>(v.color.b * 255 + 0.5f)});
  return out;
}

// The world transforms are refreshed before drawing, so bones are drawn where the current pose
// puts them. The 3 is the sorting layer that the skin test expects back on the command.
DrawList DrawOf(Skeleton& sk) {
  sk.UpdateWorldTransform(Affine{});
  DrawList dl;
  sk.Draw(dl, Space::World, 3, 0);
  return dl;
}

TEST(Skins, SwitchingAndCombiningChangesWhatIsDrawn) {
  auto d = animtest::Tiny();
  Skeleton sk(d);
  auto red = std::make_tuple(255, 0, 0), blue = std::make_tuple(0, 0, 255), yellow = std::make_tuple(255, 255, 0),
       grey = std::make_tuple(128, 128, 128), black = std::make_tuple(0, 0, 0);
  EXPECT_EQ(Colours(DrawOf(sk)), (std::set{grey}));  // default attachment, no hat
  ASSERT_TRUE(sk.SetSkin("red"));
  DrawList dl = DrawOf(sk);
  EXPECT_EQ(Colours(dl), (std::set{red, black}));  // fill and its outline ring
  ASSERT_EQ(dl.commands().size(), 1u);
  EXPECT_EQ(dl.commands()[0].sortingLayer, 3);
  // cap fills only the hat slot and blue only s1, so the two add up: a blue body plus a yellow
  // star.
  ASSERT_TRUE(sk.SetSkins({"blue", "cap"}));
  EXPECT_EQ(sk.skinName(), "blue+cap");
  EXPECT_EQ(Colours(DrawOf(sk)), (std::set{blue, yellow}));
  EXPECT_EQ(DrawOf(sk).commands().size(), 2u);  // body, then hat (slot order)
  // A refused name must leave the worn skins as they were.
  EXPECT_FALSE(sk.SetSkin("missing"));
  EXPECT_EQ(sk.skinName(), "blue+cap");

  // Both parts supply the same attachment for s1. Blue's replaces red's whole, so the black
  // outline is gone as well.
  Skin mixed = Skin::Combine("mix", {d->FindSkin("red"), d->FindSkin("blue")});
  sk.SetSkin(mixed);
  EXPECT_EQ(Colours(DrawOf(sk)), (std::set{blue}));  // later parts win

  // The shapes' triangles are kept from frame to frame: after each change of skin the
  // skeleton draws exactly what one that wore the skin from the start draws.
  for (const char* name : {"red", "blue", "", "red"}) {
    ASSERT_TRUE(sk.SetSkin(name));
    Skeleton fresh(d);
    ASSERT_TRUE(fresh.SetSkin(name));
    DrawList a = DrawOf(sk), b = DrawOf(fresh);
    ASSERT_EQ(a.commands().size(), b.commands().size()) << name;
    // A fatal check, since the loop below uses a's index on b's vertices.
    ASSERT_EQ(a.commands()[0].verts.size(), b.commands()[0].verts.size()) << name;
    for (size_t i = 0; i < a.commands()[0].verts.size(); ++i)
      EXPECT_EQ(a.commands()[0].verts[i].pos, b.commands()[0].verts[i].pos) << name << " vertex " << i;
  }
}

TEST(Skins, DrawingFollowsBonesAndTheOwnerTransform) {
  auto d = animtest::Tiny();
  Skeleton sk(d);
  sk.SetSkin("cap");
  sk.UpdateWorldTransform(Affine::TRS({10, 0}, 90, {2, 2}));
  DrawList dl;
  sk.Draw(dl, Space::World, 0, 0);
  ASSERT_EQ(dl.commands().size(), 2u);
  // The hat sits on bone b at x=1: rotated 90 degrees and doubled -> around (10, 2).
  Vec2 c{};
  // Command 1 is the hat, as the body's slot comes first. The star surrounds its bone evenly, so
  // the mean of its corners lands near the bone.
  for (auto& v : dl.commands()[1].verts) c += v.pos;
  c = c / static_cast<float>(dl.commands()[1].verts.size());
  EXPECT_NEAR(c.x, 10.f, 0.05f);
  EXPECT_NEAR(c.y, 2.f, 0.05f);
}

TEST(Tessellation, ConcavePolygonCoversItsArea) {
  // An L shape of area 3.
  std::vector<Vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  std::vector<Vec2> tris;
  TriangulatePolygon(l, tris);
  // Six corners give 6 - 2 = 4 triangles of three points.
  ASSERT_EQ(tris.size(), 12u);
  float area = 0;
  for (size_t i = 0; i < tris.size(); i += 3) {
    Vec2 a = tris[i], b = tris[i + 1], c = tris[i + 2];
    // Unsigned areas ignore winding and cannot cancel out, so triangles that cross the notch raise
    // the sum: a fan from (2, 0) would add up to 4, not 3.
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  EXPECT_NEAR(area, 3.f, 1e-4);
}

// --- the two characters -----------------------------------------------------------------

const char* const kCharacterAnimations[] = {
    // the character states
    "idle", "idle_home", "laugh", "revive", "scary_start", "laugh2", "cool", "cool2", "like", "win1", "win2",
    // home, showcase and reward screens
    "sad", "wow", "spin_blue", "spin_red", "blink",
    // movement helpers
    "jump", "fall", "run", "roll", "dead"};

class Characters : public ::testing::TestWithParam<std::string> {};

TEST_P(Characters, HaveAllSkinsAndAnimations) {
  auto d = SkeletonLibrary::Get(GetParam());
  ASSERT_TRUE(d) << GetParam();
  const std::string prefix = GetParam() == "red" ? "R" : "B";
  EXPECT_EQ(d->skins.size(), 34u);  // default + 33
  std::set<std::set<std::tuple<int, int, int>>> looks;
  for (int i = 0; i < 33; ++i) {
    std::string name = prefix + std::to_string(i);
    Skeleton sk(d);
    ASSERT_TRUE(sk.SetSkin(name)) << name;
    looks.insert(Colours(DrawOf(sk)));
  }
  // Colour sets alone already tell most skins apart; the sheet test checks every look.
  EXPECT_GE(looks.size(), 25u);
  for (const char* a : kCharacterAnimations) {
    const Animation* anim = d->FindAnimation(a);
    ASSERT_NE(anim, nullptr) << GetParam() << " lacks " << a;
    EXPECT_GT(anim->duration, 0.f) << a;
    EXPECT_FALSE(anim->bones.empty()) << a;
  }
}

TEST_P(Characters, ClassicSkinHasItsTuftAndIdleMovesIt) {
  auto d = SkeletonLibrary::Get(GetParam());
  ASSERT_TRUE(d);
  SkeletonAnimation sa;
  // No SetAnimation call follows, so the movement checked below comes from the names set here
  // before Initialize.
  sa.initialSkinName = GetParam() == "red" ? "R0" : "B0";
  sa.animationName = "idle";
  sa.Initialize(d);
  int tuft = d->FindSlot("tuft");
  const Attachment* a = sa.skeleton()->CurrentAttachment(tuft);
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->shapes.empty());
  EXPECT_EQ(a->shapes[0].kind, Shape::Kind::Polygon);
  float before = sa.skeleton()->bones()[static_cast<size_t>(d->FindBone("tuft"))].rotation;
  sa.Advance(0.15f);
  sa.UpdatePose();
  float after = sa.skeleton()->bones()[static_cast<size_t>(d->FindBone("tuft"))].rotation;
  EXPECT_NE(before, after);
}

INSTANTIATE_TEST_SUITE_P(Both, Characters, ::testing::Values("red", "blue"));

// --- the component in a running engine ---------------------------------------------------------

struct EngineFixture : ::testing::Test {
  Engine engine;
  Scene* scene = nullptr;
  void SetUp() override {
    // The builder creates nothing and reports success, which gives the tests an empty scene. It
    // has to be registered before LoadScene asks for it by name.
    engine.scenes().RegisterBuilder("t", [](Scene&, const BuildEntry&, std::string&) { return true; });
    engine.scenes().LoadScene("t");
    scene = engine.scenes().activeScene();
    SkeletonLibrary::Register("tiny", animtest::Tiny());
  }
};

TEST_F(EngineFixture, ComponentPlaysByGameTimeOrRealTime) {
  Object* o = scene->CreateObject("hero");
  o->transform().SetPosition(Vec2{5, 0});
  auto* sa = o->AddComponent<SkeletonAnimation>();
  sa->dataName = "tiny";
  sa->Initialize();
  sa->animationName = "walk";
  auto e = sa->SetAnimation(0, "walk", false);
  ASSERT_TRUE(e);
  sa->timeScale = 2;
  engine.Frame(0.1f);
  // 0.1 s of frame time at the component's factor of 2. Walk moves bone a by 10 units a second, so
  // it now stands at x = 2.
  EXPECT_NEAR(e->trackTime, 0.2, 1e-4);
  DrawList dl;
  sa->Draw(dl);
  ASSERT_FALSE(dl.commands().empty());
  float minX = 1e9f;
  for (auto& v : dl.commands()[0].verts) minX = std::min(minX, v.pos.x);
  EXPECT_NEAR(minX, 5 + 2 - 0.5f, 0.02f);  // owner at x=5, bone a at x=2, radius 0.5
  EXPECT_TRUE(sa->WorldBounds().Contains({5, 0}));

  engine.time().timeScale = 0;  // frozen game: only a realtime skeleton moves
  engine.Frame(0.1f);
  EXPECT_NEAR(e->trackTime, 0.2, 1e-4);
  // Real time skips the engine's factor of 0 but not the component's own 2: 0.2 + 0.1 * 2 = 0.4.
  sa->unscaledTime = true;
  engine.Frame(0.1f);
  EXPECT_NEAR(e->trackTime, 0.4, 1e-4);
}

TEST_F(EngineFixture, MissingDataOrNamesAreHarmless) {
  auto* sa = scene->CreateObject("x")->AddComponent<SkeletonAnimation>();
  sa->dataName = "does_not_exist";
  EXPECT_FALSE(sa->Initialize());
  EXPECT_EQ(sa->SetAnimation(0, "idle", true), nullptr);
  EXPECT_FALSE(sa->SetSkin("R0"));
  sa->state().Update(1);  // an empty state, not a crash
  DrawList dl;
  sa->Draw(dl);
  EXPECT_TRUE(dl.commands().empty());
  // A frame must also get past a component that never received a skeleton.
  engine.Frame(0.1f);
}

}  // namespace
