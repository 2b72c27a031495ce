/*
 * Runs FrameAnimator state machines, three taken by controller name and one built in code, and
 * checks states, sprites and callbacks. Parameters and triggers are set first and take effect in
 * the next Advance, which moves the animator by a given time without the engine. One test also
 * lets engine frames drive it.
 */
#include <gtest/gtest.h>

#include "platform/anim/FrameAnimator.h"
#include "platform/core/Engine.h"

using namespace engine;

namespace {

struct AnimatorFixture : ::testing::Test {
  Engine engine;
  Scene* scene = nullptr;
  void SetUp() override {
    // A builder that adds nothing and reports success is enough to get an active scene for the
    // animators.
    engine.scenes().RegisterBuilder("t", [](Scene&, const BuildEntry&, std::string&) { return true; });
    engine.scenes().LoadScene("t");
    scene = engine.scenes().activeScene();
  }
  FrameAnimator* Make(const std::string& controller) {
    auto* a = scene->CreateObject(controller)->AddComponent<FrameAnimator>();
    a->controllerName = controller;
    // Called by hand after the name is set, so the controller's states are there before any frame
    // runs.
    a->Awake();
    return a;
  }
};

TEST_F(AnimatorFixture, IrisStatesReportTheirEnds) {
  FrameAnimator* a = Make("iris");
  EXPECT_EQ(a->currentState(), "None");
  std::vector<std::string> seen;
  a->EventFired += [&](const std::string& state, const std::string& ev) { seen.push_back(state + ":" + ev); };
  int completed = 0;
  a->StateCompleted += [&](const std::string& s) { completed += s == "FadeOut"; };
  ASSERT_TRUE(a->Play("FadeOut"));
  a->Advance(0.4f);
  // FadeOut lasts 0.8 s, so 0.4 s is half. The next step passes its end, and the one after checks
  // that nothing fires twice.
  EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-4);
  EXPECT_TRUE(seen.empty());
  a->Advance(0.5f);
  a->Advance(0.5f);
  EXPECT_EQ(seen, (std::vector<std::string>{"FadeOut:DisableBlock"}));
  EXPECT_EQ(completed, 1);  // once for a state that does not loop
  EXPECT_EQ(a->currentState(), "FadeOut");
  a->Play("FadeIn");
  for (int i = 0; i < 5; ++i) engine.Frame(0.2f);  // Update drives it by game time
  EXPECT_EQ(seen.back(), "FadeIn:LoadScene");
  EXPECT_FALSE(a->Play("Nope"));
  EXPECT_EQ(a->currentState(), "FadeIn");
}

TEST_F(AnimatorFixture, PressParameterMovesTheButtonDownAndUp) {
  FrameAnimator* a = Make("button_press");
  EXPECT_EQ(a->currentSprite(), "press_0");
  a->SetInteger("press", 1);
  // This short step is there to take the transition; the frames of Press are checked with the
  // steps that follow.
  a->Advance(0.01f);
  EXPECT_EQ(a->currentState(), "Press");
  a->Advance(0.05f);
  EXPECT_EQ(a->currentSprite(), "press_2");
  a->Advance(1.f);
  EXPECT_EQ(a->currentSprite(), "press_4");  // holds the last frame while pressed
  a->SetInteger("press", -1);
  a->Advance(0.01f);
  EXPECT_EQ(a->currentState(), "Release");
  a->Advance(0.2f);  // exit time reached -> back up
  EXPECT_EQ(a->currentState(), "Up");
  a->Advance(0.5f);
  EXPECT_EQ(a->currentState(), "Up");  // press -1 does not re-trigger anything
}

TEST_F(AnimatorFixture, SwapTriggersAreConsumedOnce) {
  FrameAnimator* a = Make("swap_button");
  std::vector<std::string> entered;
  a->StateEntered += [&](const std::string& s) { entered.push_back(s); };
  int redEntered = 0;
  a->OnStateEnter("red", [&] { ++redEntered; });
  a->SetTrigger("swapred");
  EXPECT_TRUE(a->IsTriggerSet("swapred"));
  a->Advance(0.01f);
  EXPECT_EQ(a->currentState(), "toRed");
  // Taking the transition clears the trigger, so it cannot fire again on a later visit.
  EXPECT_FALSE(a->IsTriggerSet("swapred"));
  // No new trigger is set: toRed moves on to red by itself once its time is up.
  a->Advance(0.2f);
  EXPECT_EQ(a->currentState(), "red");
  EXPECT_EQ(a->currentSprite(), "ui/swap_red");
  a->Advance(0.5f);
  // The half second spent in red does not count as entering it again.
  EXPECT_EQ(redEntered, 1);
  a->SetTrigger("swapblu");
  a->Advance(0.01f);
  a->Advance(0.2f);
  EXPECT_EQ(a->currentState(), "blue");
  EXPECT_EQ(entered, (std::vector<std::string>{"toRed", "red", "toBlue", "blue"}));
}

TEST_F(AnimatorFixture, BuiltInCodeWithBoolsAndLoopingFrames) {
  // Skips Make because the states come from AddState; the first one added, "still", is the current
  // state without a Play.
  auto* a = scene->CreateObject("flag")->AddComponent<FrameAnimator>();
  a->AddState({"still", {{"f0", 1.f}}, 0, false, 1, {}});
  a->AddState({"wave", {{"w0", 0.1f}, {"w1", 0.1f}}, 0, true, 1, {{0.f, "tick"}}});
  Transition t;
  t.from = "still";
  t.to = "wave";
  t.conditions.push_back({"reached", ConditionMode::If, 0});
  a->AddTransition(t);
  int ticks = 0, loops = 0;
  a->EventFired += [&](const std::string&, const std::string& e) { ticks += e == "tick"; };
  a->StateCompleted += [&](const std::string& s) { loops += s == "wave"; };
  EXPECT_EQ(a->currentState(), "still");
  a->Advance(0.1f);
  EXPECT_EQ(a->currentState(), "still");
  a->SetBool("reached", true);
  a->Advance(0.1f);
  EXPECT_EQ(a->currentState(), "wave");
  // The step that enters wave leaves it at time 0, so the later times count from there.
  EXPECT_EQ(ticks, 1);  // on entry
  a->Advance(0.15f);
  EXPECT_EQ(a->currentSprite(), "w1");
  a->Advance(0.5f);  // 0.65 s: passes loop ends at 0.2, 0.4, 0.6
  EXPECT_EQ(loops, 3);
  // One tick on entry and one at each of the three restarts. At 0.65 s the 0.2 s loop is 0.05 in,
  // hence frame w0.
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(a->currentSprite(), "w0");
}

// A transition to an undefined state and a repeated state name both give null with a message; a
// missing controller gives null even without an error string.
TEST(FrameControllerLoad, RejectsBadFiles) {
  std::string err;
  EXPECT_EQ(FrameController::FromJson(R"({"states":[{"name":"a"}],"transitions":[{"to":"b"}]})", "c", &err), nullptr);
  EXPECT_NE(err.find("\"b\""), std::string::npos);
  EXPECT_EQ(FrameController::FromJson(R"({"states":[{"name":"a"},{"name":"a"}]})", "c", &err), nullptr);
  EXPECT_NE(err.find("duplicate"), std::string::npos);
  EXPECT_EQ(FrameController::Load("no_such_animator"), nullptr);
}

}  // namespace
