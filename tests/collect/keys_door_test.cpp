/*
 * Checks the way from picking up a key to completing the level. A key accepts its own character,
 * sets that character's flag in the level controller and flies to the display, which changes when
 * the flight lands. The door reads the same flags when a character enters and keeps a state: 0 for
 * nobody, 1 for Red, 2 for Blue and 3 for both. State 3 starts a timed show that ends in an iris
 * and the next level, so the later checks depend on the times run before them.
 */
#include <functional>

#include "CollectFixture.h"
#include "mechanics/doors/Key.h"
#include "mechanics/doors/OpenDoor.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace collect_test {
namespace {

class KeyTest : public CollectTest {
 protected:
  // Builds a key with two visible children, the picture that the key refers to and a glow that it
  // has to find by itself.
  Key* MakeKey(TypePlayer type, Vec2 pos) {
    Object* o = TriggerBox(std::string("Key") + TypePlayerName(type), pos, {1, 1});
    Object* pic = Make("Picture", pos, &o->transform());
    auto* sprite = pic->AddComponent<SpriteRenderer>();
    Make("Glow", pos, &o->transform())->AddComponent<ShapeRenderer>();
    auto* key = o->AddComponent<Key>();
    key->typeKey = type;
    key->spriteHeart.Reset(sprite);
    return key;
  }
  // An empty reference counts as not shown.
  bool Shown(const Ref<Image>& img) const { return img && img->object()->activeSelf(); }
};

// A touch by the wrong character must leave no trace: no flag, sound, haptic or movement. The
// trigger must also stay enabled, or Red could not take the key later.
TEST_F(KeyTest, WrongCharacterLeavesTheKeyWhereItIs) {
  Key* key = MakeKey(TypePlayer::Red, {5, 0});
  Put(blue, {5, 0});
  Run(0.5);
  EXPECT_FALSE(key->colect);
  EXPECT_TRUE(key->boxTrigger->enabled());
  EXPECT_FALSE(lm->isCollectRedHeart);
  EXPECT_FALSE(lm->isCollectBlueHeart);
  EXPECT_EQ(key->transform().position().xy(), (Vec2{5, 0}));
  EXPECT_TRUE(gameplay::Journal::Current().sounds.empty());
  EXPECT_TRUE(gameplay::Journal::Current().haptics.empty());
  // Red still takes it afterwards.
  Put(red, {5, 0});
  Step(2);
  EXPECT_TRUE(lm->isCollectRedHeart);
}

// The flag is set on the touch, but the display changes when the flight ends. In between, colect
// is true and the trigger is off, which keeps a second touch from counting.
TEST_F(KeyTest, OwnCharacterTakesItOnceAndItFliesToTheDisplay) {
  Key* key = MakeKey(TypePlayer::Red, {5, 0});
  Put(red, {5, 0});
  Step(2);
  EXPECT_TRUE(lm->isCollectRedHeart);
  EXPECT_FALSE(lm->isCollectBlueHeart);
  EXPECT_TRUE(key->colect);
  EXPECT_FALSE(key->boxTrigger->enabled());
  EXPECT_EQ(Sounds("heartCollect"), 1);
  EXPECT_EQ(gameplay::Journal::Current().haptics, std::vector<int>{5});  // medium impact
  EXPECT_FALSE(Shown(lm->keyRedUI));
  // The picture flies; its glow stays out of the flight and never floats at the display.
  EXPECT_TRUE(key->spriteHeart->enabled());
  EXPECT_FALSE(key->object()->GetComponentInChildren<ShapeRenderer>()->enabled());
  // Leaving and coming back does not take it again.
  Put(red, {-20, 0});
  Step(2);
  Put(red, {5, 0});
  Step(2);
  EXPECT_EQ(Sounds("heartCollect"), 1);
  // Distance to the display (0, 8) is about 9.4 units: under 0.2 s at 50 units per second.
  Run(0.3);
  EXPECT_FALSE(key->colect);
  EXPECT_EQ(key->transform().position().xy(), (Vec2{0, 8}));
  EXPECT_FALSE(key->spriteHeart->enabled());
  EXPECT_TRUE(Shown(lm->keyRedUI));  // SelectKey(2)
  EXPECT_FALSE(Shown(lm->keyBlueUI));
  EXPECT_FALSE(Shown(lm->keyFullUI));
}

// Without a target there is no flight, so the steps that normally follow the landing must run
// where the key lies: the picture goes off and the display is updated.
TEST_F(KeyTest, WithoutAKeyDisplayTheKeyIsCountedWhereItIs) {
  lm->keyInUI.Reset(nullptr);
  Key* key = MakeKey(TypePlayer::Red, {5, 0});
  Put(red, {5, 0});
  Step(2);
  Run(0.1);
  EXPECT_TRUE(lm->isCollectRedHeart);
  EXPECT_FALSE(key->colect);
  EXPECT_FALSE(key->spriteHeart->enabled());
  EXPECT_TRUE(Shown(lm->keyRedUI));  // SelectKey(2) still runs
  EXPECT_NEAR(key->transform().position().x, 5, 0.01f) << "no flight to the world origin";
  EXPECT_TRUE(Log::Contains("has no key display"));
}

// From (3, 0) to the display at (0, 8) is about 8.5 units, or 0.17 s at 50 units per second, so
// each run of 0.4 s is enough for a landing. The second landing finds both flags set and shows the
// full display instead of Red's own.
TEST_F(KeyTest, BothKeysShowTheFullDisplayAndRescueLevelsSayKey) {
  // The level type decides the pickup sound: KeyCollect here, heartCollect in the other key tests.
  setup->levelType = SetupLevel::LevelType::RescueLevel;
  Key* blueKey = MakeKey(TypePlayer::Blue, {3, 0});
  Key* redKey = MakeKey(TypePlayer::Red, {-3, 0});
  Put(blue, {3, 0});
  Step(2);
  Run(0.4);
  EXPECT_FALSE(blueKey->colect);
  EXPECT_TRUE(Shown(lm->keyBlueUI));  // SelectKey(1)
  EXPECT_FALSE(Shown(lm->keyRedUI));
  Put(red, {-3, 0});
  Step(2);
  Run(0.4);
  EXPECT_FALSE(redKey->colect);
  EXPECT_TRUE(Shown(lm->keyFullUI));  // SelectKey(3)
  EXPECT_EQ(Sounds("KeyCollect"), 2);
  EXPECT_EQ(Sounds("heartCollect"), 0);
}

class DoorTest : public CollectTest {
 protected:
  void SetUp() override {
    CollectTest::SetUp();
    Object* o = TriggerBox("Door", {0, 0}, {3, 3});
    // The two hearts start opaque so that a test can see the door make them transparent on waking.
    auto sprite = [this, o](const char* n, float alpha) {
      auto* s = Make(n, {0, 2}, &o->transform())->AddComponent<SpriteRenderer>();
      s->color.a = alpha;
      return s;
    };
    Object* fx = Make("EffHeart", {0, 0}, &o->transform());
    fx->SetActive(false);
    Object* box = Make("BoxCollider", {0, 0}, &o->transform());
    box->SetActive(false);
    Object* zoom = Make("ZoomZone", {0, 0}, &o->transform());
    zoom->SetActive(false);
    Object* influence = Make("InfluenceZone", {0, 0}, &o->transform());
    influence->SetActive(false);
    auto particles = [this, o](const char* n) {
      auto* p = Make(n, {0, 3}, &o->transform())->AddComponent<ParticleSystem>();
      // Keeps the fireworks silent until the door starts them; otherwise the checks on their
      // timing would mean nothing.
      p->playOnAwake = false;
      p->Stop(true);
      return p;
    };
    SpriteRenderer* r = sprite("RedHeart", 1);
    SpriteRenderer* b = sprite("BlueHeart", 1);
    SpriteRenderer* f = sprite("FullHeart", 0);
    // Placed apart from the door and the other marks, so that the recorded iris centre tells which
    // object it was taken from.
    f->transform().SetPosition(Vec2{0.5f, 2.5f});
    SpriteRenderer* l = sprite("DimLight", 0);
    ParticleSystem* f1 = particles("FireWork1");
    ParticleSystem* f2 = particles("FireWork2");
    // Fields are set before the door wakes, as a scene file would.
    e->BeginConstruction();
    door = o->AddComponent<OpenDoor>();
    door->redHeart.Reset(r);
    door->blueHeart.Reset(b);
    door->fullHeart.Reset(f);
    door->dimLight.Reset(l);
    door->effHeart.Reset(fx);
    door->boxCollider.Reset(box);
    door->zoomZone.Reset(zoom);
    door->influenceZone.Reset(influence);
    door->fireWork1.Reset(f1);
    door->fireWork2.Reset(f2);
    e->EndConstruction();
  }
  float Alpha(const Ref<SpriteRenderer>& s) const { return s->color.a; }

  OpenDoor* door = nullptr;
};

// The key is checked on entry and not while a character stands inside. Red therefore has to leave
// and come back after the flag is set before the state becomes 1.
TEST_F(DoorTest, MarksStartTransparentAndCountOnlyCharactersWithTheirKey) {
  EXPECT_EQ(Alpha(door->redHeart), 0);
  EXPECT_EQ(Alpha(door->blueHeart), 0);
  Put(red, {0, 0});
  Step(2);
  EXPECT_EQ(door->state, 0);
  EXPECT_EQ(Sounds("heartShow1"), 0);
  // Taking the key while inside does not count; the next entry does.
  lm->isCollectRedHeart = true;
  Step(5);
  EXPECT_EQ(door->state, 0);
  Put(red, {-20, 0});
  Step(2);
  Put(red, {0, 0});
  Step(2);
  EXPECT_EQ(door->state, 1);
  EXPECT_EQ(Sounds("heartShow1"), 1);
  Run(0.6);
  EXPECT_FLOAT_EQ(Alpha(door->redHeart), 1);
  // Red leaves: the mark fades out and nobody is counted.
  Put(red, {-20, 0});
  Step(2);
  EXPECT_EQ(door->state, 0);
  Run(0.6);
  EXPECT_FLOAT_EQ(Alpha(door->redHeart), 0);
  // Blue leaving while Red is counted changes nothing.
  lm->isCollectBlueHeart = true;
  // Sets the state directly, with neither character in the zone, so that Blue's exit can be tested
  // alone. The exit handler is called by hand for the same reason.
  door->SetState(1);
  EXPECT_EQ(door->state, 1);
  door->OnTriggerExit2D(blue->myCollider.get());
  EXPECT_EQ(door->state, 1);
}

// Time runs from the moment both are in: the full heart is there after 1 s, the fireworks start at
// 1.5 s and the iris opens its entry in the journal between about 1.6 s and 2.7 s. The level
// number moves from 1 to 2 after that, when the iris has closed.
TEST_F(DoorTest, BothInPlaysTheVictoryShowAndCompletesThroughTheIris) {
  lm->isCollectRedHeart = lm->isCollectBlueHeart = true;
  Put(red, {-0.5f, 0});
  Step(2);
  ASSERT_EQ(door->state, 1);
  Put(blue, {0.5f, 0});
  Step(2);
  EXPECT_EQ(door->state, 3);
  EXPECT_TRUE(door->isVictory);
  // Movement is blocked at once, while controllerActive stays true until the iris starts.
  EXPECT_FALSE(PlayerController::canMovePlayer());
  EXPECT_EQ(Sounds("heartShow2"), 1);
  EXPECT_EQ(Sounds("yeah"), 1);
  EXPECT_EQ(Sounds("winGame"), 1);
  EXPECT_TRUE(door->effHeart->activeSelf());
  EXPECT_TRUE(door->zoomZone->activeSelf());
  EXPECT_TRUE(door->influenceZone->activeSelf());
  EXPECT_EQ(follow->FirstTarget(), &door->transform());
  EXPECT_FALSE(lm->controlUIGameplayObject->activeSelf());
  EXPECT_EQ(Sounds("heartShow3"), 0);
  Run(1.1);  // full heart: 0.5 s delay + 0.5 s fade
  EXPECT_EQ(Sounds("heartShow3"), 1);
  EXPECT_FLOAT_EQ(Alpha(door->fullHeart), 1);
  EXPECT_FLOAT_EQ(Alpha(door->blueHeart), 1);
  EXPECT_FALSE(door->fireWork1->IsPlaying());
  Run(0.5);  // 1.5 s after both were in
  EXPECT_TRUE(door->fireWork1->isEmitting());
  EXPECT_TRUE(door->fireWork2->isEmitting());
  EXPECT_TRUE(door->boxCollider->activeSelf());
  EXPECT_TRUE(red->controllerActive);
  EXPECT_TRUE(gameplay::Journal::Current().irises.empty());
  Run(1.05);
  EXPECT_FALSE(red->controllerActive);
  EXPECT_FALSE(blue->controllerActive);
  ASSERT_EQ(gameplay::Journal::Current().irises.size(), 1u);
  EXPECT_EQ(gameplay::Journal::Current().irises[0], (Vec2{0.5f, 2.5f}));
  // Leaving after both were in changes nothing; the show runs once.
  Put(red, {-20, 0});
  Put(blue, {20, 0});
  Step(2);
  EXPECT_EQ(door->state, 3);
  EXPECT_EQ(Sounds("yeah"), 1);
  // The level completes only when the iris has closed (no transition mask runs here: the
  // built-in iris closes after kFallbackIrisSeconds).
  EXPECT_EQ(gd->CurrentLevel(), 1);
  // Stops before the iris can have closed, so the level must still be 1; the 0.4 s after it carry
  // the time past the end.
  Run(gameplay::kFallbackIrisSeconds - 0.3);
  EXPECT_EQ(gd->CurrentLevel(), 1);
  Run(0.4);
  EXPECT_EQ(gd->CurrentLevel(), 2);
}

// The states add up: 2 for Blue followed by 1 for Red gives 3. The light is then sampled at the
// turning points of its chain.
TEST_F(DoorTest, LightFlickersAfterTheFullHeart) {
  lm->isCollectRedHeart = lm->isCollectBlueHeart = true;
  door->SetState(2 /* Blue in */);
  ASSERT_EQ(door->state, 2);
  door->SetState(1);  // Red completes the pair
  EXPECT_EQ(door->state, 3);
  // Chain: 0.5 s delay, to 1 over 0.5 s, to 0.5 over 0.3 s, then 0.2 s steps 1, 0.5, 1, 0.5, 1.
  struct Probe { double at; float alpha; };
  const Probe probes[] = {{0.5, 0.f}, {1.0, 1.f}, {1.3, 0.5f}, {1.5, 1.f}, {1.7, 0.5f}, {1.9, 1.f}, {2.1, 0.5f}, {2.3, 1.f}};
  double t = 0;
  for (const Probe& p : probes) {
    // The probe times count from the start of the chain, so each pass runs just the difference to
    // the previous one, for example 1.3 - 1.0 = 0.3 s.
    Run(p.at - t);
    t = p.at;
    // The fastest change is 0.5 in 0.2 s, or 0.05 per step, so a tolerance of 0.06 allows the
    // light to be one step early or late.
    EXPECT_NEAR(Alpha(door->dimLight), p.alpha, 0.06) << "at " << p.at;
  }
}

// Red has its key here, so the changed tag is the one thing that can keep it from being counted.
TEST_F(DoorTest, OtherTagsAreIgnored) {
  lm->isCollectRedHeart = true;
  red->object()->SetTag("Box");
  Put(red, {0, 0});
  Step(2);
  EXPECT_EQ(door->state, 0);
}

}  // namespace
}  // namespace collect_test
