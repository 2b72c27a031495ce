// The showcase scene, loaded from the build list and run headless through app::Game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/Game.h"
#include "app/Showcase.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/RectTransform.h"
#include "data/TempDir.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;

class ShowcaseTest : public ::testing::Test {
 protected:
  // An outside TWINROLL_DATA_DIR wins. Otherwise the first SetUp in the process points it at a
  // temporary folder, and later ones find it set and share that folder. The log is cleared before
  // Init, so errors logged while the scene loads still show up in ErrorLines. A failed ASSERT here
  // makes gtest skip the test body, so the tests can use director_ without a null check.
  void SetUp() override {
    if (!std::getenv("TWINROLL_DATA_DIR")) {
      static testutil::TempDir dir;  // removed when the test program exits
      setenv("TWINROLL_DATA_DIR", dir.path().c_str(), 1);
    }
    Log::Clear();
    app::GameOptions o;
    o.headless = true;
    o.startScene = "Showcase";
    ASSERT_TRUE(game_.Init(o));
    director_ = game_.engine().FindObjectOfType<app::ShowcaseDirector>();
    ASSERT_NE(director_, nullptr) << "the Showcase scene has no ShowcaseDirector";
  }

  /// Runs `seconds` of frames, calling `each` after every frame.
  template <class F>
  void Run(float seconds, F each) {
    // Adding 0.5 rounds to the nearest frame, so a quotient that lands just under a whole number
    // loses no frame: 1.8 s gives 108 frames.
    int frames = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < frames; ++i) {
      game_.Step(kDt);
      each();
    }
  }
  void Run(float seconds) { Run(seconds, [] {}); }

  // Joins the messages at Error level and above, so comparing with "" prints the offending lines
  // when a test fails.
  static std::string ErrorLines() {
    std::string out;
    for (const LogLine& l : Log::Lines())
      if (l.level >= LogLevel::Error) out += l.text + "\n";
    return out;
  }

  app::Game game_;
  // Found in the scene that game_ loaded and not owned here.
  app::ShowcaseDirector* director_ = nullptr;
};

TEST_F(ShowcaseTest, FiveSecondsCycleSkinsAnimationsSoundsAndFireworks) {
  app::ShowcaseDirector& d = *director_;
  int mostParticles = 0;
  Run(5.f, [&] {
    int n = 0;
    for (auto& fw : d.fireworks)
      if (fw) n += fw->particleCount();
    // The peak is kept because a burst may have faded by the last frame.
    mostParticles = std::max(mostParticles, n);
  });

  EXPECT_EQ(ErrorLines(), "");

  // Skins every 2 s, animations every 1.2 s, and both characters really wear and play them.
  EXPECT_GE(d.skinChanges(), 2);
  EXPECT_GE(d.animationChanges(), 2);
  ASSERT_TRUE(d.red && d.blue);
  EXPECT_EQ(d.red->skinName(), d.currentSkin(false));
  EXPECT_EQ(d.blue->skinName(), d.currentSkin(true));
  // Skin changes at 2 s and 4 s fit into the five seconds. The first leads to R1 and B1, as the
  // button test shows, and the second to R2 and B2.
  EXPECT_EQ(d.currentSkin(false), "R2");
  EXPECT_EQ(d.currentSkin(true), "B2");
  for (SkeletonAnimation* s : {d.red.get(), d.blue.get()}) {
    auto cur = s->GetCurrent(0);
    ASSERT_TRUE(cur && cur->animation);
    EXPECT_EQ(cur->animation->name, d.currentAnimation()) << s->dataName;
  }
  ASSERT_TRUE(d.skinText && d.animationText);
  EXPECT_NE(d.skinText->text.find("R2"), std::string::npos) << d.skinText->text;
  EXPECT_NE(d.animationText->text.find(d.currentAnimation()), std::string::npos) << d.animationText->text;

  // Fireworks went off, each with a one-shot, over the music.
  EXPECT_GE(d.bursts(), 2);
  // At least one whole burst must have been alive in a single frame.
  EXPECT_GE(mostParticles, d.burstSize);
  int music = 0, stars = 0, booms = 0;
  for (const AudioEvent& e : game_.engine().Module<AudioModule>().device().events()) {
    if (e.kind == AudioEventKind::Music && e.name == "BG") ++music;
    if (e.kind == AudioEventKind::Play && e.name == "star") ++stars;
    if (e.kind == AudioEventKind::Play && e.name == "boom") ++booms;
  }
  // Exactly one Music event means the track was started once and not again when skins or
  // animations changed.
  EXPECT_EQ(music, 1);
  EXPECT_GE(stars, 1);
  EXPECT_GE(booms, 1);

  // The beam joins the two characters.
  ASSERT_TRUE(d.beam);
  std::vector<Vec2> pts = d.beam->WorldPoints();
  ASSERT_EQ(static_cast<int>(pts.size()), d.beamPoints);
  Vec2 a = d.red->transform().position().xy() + d.beamEndOffset;
  EXPECT_NEAR(pts.front().x, a.x, 1e-4f);
  EXPECT_NEAR(pts.front().y, a.y, 1e-4f);
}

TEST_F(ShowcaseTest, PanelSlidesInAndOut) {
  ASSERT_TRUE(director_->panel);
  auto* rt = director_->panel->GetComponent<RectTransform>();
  ASSERT_NE(rt, nullptr);
  // Read before any frame has run, so this is the resting place the panel must return to exactly.
  float hiddenX = rt->anchoredPosition().x;
  Run(2.f);  // in after 0.4 s, for 4 s
  float shownX = rt->anchoredPosition().x;
  EXPECT_GT(shownX, hiddenX + 100) << "the panel should be on screen";
  EXPECT_GT(rt->ScreenRect().x, 0.f);
  // Five seconds in total: the way out runs from 4.4 s to 4.9 s, which leaves 0.1 s to spare.
  Run(3.f);  // out at 4.4 s, a 0.5 s clip
  EXPECT_FLOAT_EQ(rt->anchoredPosition().x, hiddenX);
  EXPECT_LT(rt->ScreenRect().x + rt->ScreenRect().w, 0.f) << "the panel should be off screen";
  EXPECT_EQ(director_->panelMoves(), 2);
}

TEST_F(ShowcaseTest, PanelKeepsRealTimeWhileTheGameIsFrozen) {
  // With game time at zero the skin, animation and firework timers stand still, but the panel
  // still slides in. It has moved once, because three seconds end before its way out at 4.4 s.
  game_.engine().time().timeScale = 0;
  Run(3.f);
  EXPECT_EQ(director_->skinChanges(), 0);
  EXPECT_EQ(director_->animationChanges(), 0);
  EXPECT_EQ(director_->bursts(), 0);
  EXPECT_EQ(director_->panelMoves(), 1);
  EXPECT_EQ(director_->panel->currentClip(), "");  // "In" played to its end
}

TEST_F(ShowcaseTest, NextButtonStepsTheSkin) {
  Run(0.5f);
  ASSERT_TRUE(director_->nextButton);
  director_->nextButton->Press();
  EXPECT_EQ(director_->skinChanges(), 1);
  EXPECT_EQ(director_->red->skinName(), "R1");
  EXPECT_EQ(director_->blue->skinName(), "B1");
  // The press starts a fresh interval: no automatic change 1.8 s later (2 s after start).
  Run(1.8f);
  EXPECT_EQ(director_->skinChanges(), 1);
  // Now 2.7 s after the start and 2.2 s after the press, so the interval counted from the press
  // has run out once.
  Run(0.4f);
  EXPECT_EQ(director_->skinChanges(), 2);
  EXPECT_EQ(ErrorLines(), "");
}

}  // namespace
