// The iris mask and the settings widgets.
#include <gmock/gmock.h>

#include "Env.h"
#include "foundation/AudioManager.h"
#include "foundation/AudioWidgets.h"
#include "foundation/GameData.h"
#include "foundation/MyTransitionMask.h"
#include "foundation/ServiceStandIns.h"
#include "platform/anim/FrameAnimator.h"
#include "platform/audio/AudioModule.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

using namespace GameTool;

namespace {

// Fixture with a root that holds the manager and two children: the mask with its animator and
// iris, and the touch block. The iris and the manager share one animator, so a state started by
// the manager shows up in the iris's openness.
class IrisTest : public f2::Test {
 protected:
  void SetUp() override {
    f2::Test::SetUp();
    engine::Object* root = Make("TransitionMask");
    engine::Object* mask = Make("Mask", &root->transform());
    // The components are added and their references filled in between BeginConstruction and
    // EndConstruction, ahead of the first frame.
    engine().BeginConstruction();
    auto* anim = mask->AddComponent<engine::FrameAnimator>();
    anim->controllerName = "iris";
    // Real time keeps the mask moving while the game is paused. The level-end test sets timeScale
    // to 0 and depends on this.
    anim->unscaledTime = true;
    iris = mask->AddComponent<IrisMask>();
    iris->animator.Reset(anim);
    block = Make("Block", &root->transform());
    block->SetActive(false);
    mgr = root->AddComponent<MyTransitionMask>();
    mgr->imagesParent.Reset(mask);
    mgr->anim.Reset(anim);
    mgr->blockRaycast.Reset(block);
    engine().EndConstruction();
    hooks = FoundationServices::GameplayStandIn();
    ads = FoundationServices::AdsStandIn();
    engine().Frame(1.f / 60.f);
  }
  MyTransitionMask* mgr = nullptr;
  IrisMask* iris = nullptr;
  engine::Object* block = nullptr;
  StandInGameplayHooks* hooks = nullptr;
  StandInAds* ads = nullptr;
};

// Times from the call: movement stops at 0, touches are blocked by 0.12 s, the hole is partly open
// at 0.52 s, and by 1.02 s both blocks are lifted.
TEST_F(IrisTest, LevelOpeningBlocksUntilFadeOutEnds) {
  ASSERT_EQ(mgr->anim->currentState(), "None");
  // A negative openness means there is no mask at all, which differs from a closed one.
  EXPECT_LT(iris->Openness(), 0) << "None draws nothing";
  mgr->ZoomAnimOut(2, 3);
  EXPECT_FALSE(hooks->canMove);
  EXPECT_FALSE(block->activeSelf()) << "touches are blocked only after 0.1 s";
  f2::Run(engine(), 0.12);
  EXPECT_TRUE(block->activeSelf());
  EXPECT_EQ(mgr->anim->currentState(), "FadeOut");
  // The two arguments place the centre of the hole. The depth is set by the manager itself, to -1.
  EXPECT_EQ(mgr->imagesParent->transform().position().x, 2.f);
  EXPECT_EQ(mgr->imagesParent->transform().position().z, -1.f);
  f2::Run(engine(), 0.4);
  float open = iris->Openness();
  EXPECT_GT(open, 0.3f);
  EXPECT_LT(open, 0.8f);
  EXPECT_FALSE(hooks->canMove);
  f2::Run(engine(), 0.5);
  EXPECT_TRUE(hooks->canMove) << "DisableBlock at the end of FadeOut";
  EXPECT_FALSE(block->activeSelf());
  EXPECT_EQ(ads->bannerHides, 1);
}

// With a death sequence running, the end of FadeOut still frees the touches but leaves movement
// off. The 1.1 s run is longer than the 1.02 s in which the previous test sees the opening finish.
TEST_F(IrisTest, DeathSequenceKeepsMovementBlocked) {
  hooks->deathRunning = true;
  mgr->ZoomAnimOut(0, 0);
  f2::Run(engine(), 1.1);
  EXPECT_FALSE(block->activeSelf());
  EXPECT_FALSE(hooks->canMove);
}

// Closing blocks touches within the call, unlike the opening, which waits 0.1 s. The action runs
// once, when the closing animation ends: not yet at 0.4 s, done by 0.9 s.
TEST_F(IrisTest, LevelEndClosesThenRunsTheAction) {
  int ran = 0;
  mgr->ZoomInInGame(5, 1, [&] { ++ran; });
  EXPECT_FALSE(hooks->canMove);
  EXPECT_TRUE(block->activeSelf());
  engine().time().timeScale = 0;  // the animator runs on real time
  f2::Run(engine(), 0.4);
  EXPECT_EQ(ran, 0);
  EXPECT_GT(iris->Openness(), 0.2f);
  f2::Run(engine(), 0.5);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(ads->bannerHides, 1);
  // ZoomIn offsets the centre by 50 down, or uses the fixed local spot.
  mgr->ZoomIn(10, 100, false, nullptr);
  // 100 - 50 = 50, as a world position. With the flag set to true the next call sets a local
  // position instead, and z is then 300.
  EXPECT_EQ(mgr->imagesParent->transform().position().y, 50.f);
  mgr->ZoomIn(10, 100, true, nullptr);
  EXPECT_EQ(mgr->imagesParent->transform().localPosition().z, 300.f);
  // Ends the closing just started by ZoomIn and gives movement back, without waiting for the
  // animation.
  mgr->UseNoneAnim();
  EXPECT_EQ(mgr->anim->currentState(), "None");
  EXPECT_TRUE(hooks->canMove);
  mgr->ZoomOutInCenter();
  EXPECT_FALSE(mgr->isZoomInGame);
  EXPECT_TRUE(engine::Log::Contains("Transition pos:(0.00, 0.00, 0.00)"));
}

TEST_F(IrisTest, WithoutItsAnimatorTheMaskFinishesAtOnceInsteadOfBlockingForever) {
  mgr->anim.Reset(nullptr);
  mgr->ZoomAnimOut(0, 0);
  // The wait covers just the 0.1 s before the block. With no animation to wait for, the opening is
  // finished right after it.
  f2::Run(engine(), 0.12);
  EXPECT_TRUE(hooks->canMove);
  EXPECT_FALSE(block->activeSelf());
  int ran = 0;
  mgr->ZoomInInGame(1, 1, [&] { ++ran; });
  // The action has already run when the call returns. A level end that waited for an animation
  // event would never go on without an animator.
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(engine::Log::Contains("no animator state \"FadeIn\""));
}

TEST_F(IrisTest, MaskCoversTheScreenOutsideTheHole) {
  mgr->ZoomInInGame(0, 0, nullptr);
  // Stops partway through the closing, while the iris still has a hole to draw around.
  f2::Run(engine(), 0.4);
  engine::DrawList list;
  iris->Draw(list);
  ASSERT_EQ(list.commands().size(), 1u);
  const auto& cmd = list.commands()[0];
  EXPECT_EQ(cmd.space, engine::Space::Screen);
  // The vertices form whole triangles. The lower limit is 64 * 6 = 384 vertices, or 128 triangles,
  // so a finer outline passes as well.
  EXPECT_EQ(cmd.verts.size() % 3, 0u);
  EXPECT_GE(cmd.verts.size(), 64u * 6u);
}

// Fixture with saved settings, an audio manager that knows one sound, "button", and a null device,
// so nothing is heard but the play events can be read back.
class SettingsTest : public f2::Test {
 protected:
  void SetUp() override {
    f2::Test::SetUp();
    auto& audio = engine().Module<engine::AudioModule>();
    audio.UseNullDevice();
    engine::ClipBank bank;
    engine::AudioClip click;
    click.name = "button";
    click.samples.assign(4410, 0);
    bank.Add(click);
    audio.SetClips(std::move(bank));
    data = Make("GameData")->AddComponent<GameData>();
    Make("Audio")->AddComponent<AudioManager>()->sounds = {{"button", {"button"}}};
  }
  // Builds a toggle with an "Off" picture as its child and hands the picture back through off. The
  // popup is given only the toggle, so it has to reach the picture from there.
  engine::Toggle* MakeToggle(const std::string& name, engine::Transform* parent, engine::Object** off) {
    engine::Object* t = Make(name, parent);
    auto* toggle = t->AddComponent<engine::Toggle>();
    *off = Make("Off", &t->transform());
    (*off)->AddComponent<engine::Image>();
    return toggle;
  }
  GameData* data = nullptr;
};

TEST_F(SettingsTest, PopupShowsSavesAndReportsEachSwitch) {
  // Saved before the popup opens, so that one switch has to come up off while the others come up
  // on.
  data->SetMusic(false);
  engine::Object* popup = Make("SettingPanel");
  // Kept inactive while it is wired up. Switching it on further down is the moment when the saved
  // settings are copied into the toggles.
  popup->SetActive(false);
  engine::Object *soundOff, *musicOff, *vibOff;
  auto* sound = MakeToggle("Sound", &popup->transform(), &soundOff);
  auto* music = MakeToggle("Music", &popup->transform(), &musicOff);
  auto* vib = MakeToggle("Vibrate", &popup->transform(), &vibOff);
  auto* version = Make("Version", &popup->transform())->AddComponent<engine::Text>();
  auto* sp = popup->AddComponent<SettingPopup>();
  sp->soundToggle.Reset(sound);
  sp->musicToggle.Reset(music);
  sp->vibrateToggle.Reset(vib);
  sp->versionText.Reset(version);
  popup->SetActive(true);
  EXPECT_TRUE(sound->isOn);
  EXPECT_FALSE(music->isOn);
  EXPECT_FALSE(soundOff->activeSelf());
  EXPECT_TRUE(musicOff->activeSelf());
  EXPECT_EQ(version->text, std::string("V ") + kApplicationVersion);

  // Each switch is flipped away from its saved value, so every check below needs a real change in
  // the data.
  sound->SetIsOn(false);
  music->SetIsOn(true);
  vib->SetIsOn(false);
  EXPECT_FALSE(data->SoundFX());
  // Sound is turned off through the level of its group. At -80 dB the amplitude is a
  // ten-thousandth of full level.
  EXPECT_EQ(engine().Module<engine::AudioModule>().GetGroupDb("SoundFX"), -80.f);
  EXPECT_TRUE(data->Music());
  EXPECT_FALSE(data->Vibrate());
  EXPECT_TRUE(soundOff->activeSelf());
  EXPECT_FALSE(musicOff->activeSelf());
  auto& rec = FoundationServices::AnalyticsStandIn()->records;
  // Three flips give exactly three records, in the order of the flips. Filling in the toggles when
  // the popup opened must not be reported as a choice of the player.
  ASSERT_EQ(rec.size(), 3u);
  EXPECT_EQ(rec[0].name, "screen_follow");
  EXPECT_EQ(rec[0].params.at("setting"), "sfx_off");
  EXPECT_EQ(rec[1].params.at("setting"), "music_on");
  EXPECT_EQ(rec[2].params.at("setting"), "vibrate_off");
}

TEST_F(SettingsTest, ButtonSoundPlaysButtonAndTogglesShowTheirSetting) {
  engine::Object* b = Make("Play");
  auto* button = b->AddComponent<engine::Button>();
  b->AddComponent<ButtonSound>();
  // No sound is asked for here. The ButtonSound beside the button reacts to the press, and the
  // device's event list shows that it played once.
  button->Press();
  int plays = 0;
  for (auto& ev : engine().Module<engine::AudioModule>().device().events())
    if (ev.kind == engine::AudioEventKind::Play && ev.name == "button") ++plays;
  EXPECT_EQ(plays, 1);

  data->SetSoundFX(false);
  engine::Object* t = Make("AllToggle");
  // The object stays inactive until toggleType is set, because the toggle takes on its setting
  // when it is switched on.
  t->SetActive(false);
  auto* toggle = t->AddComponent<engine::Toggle>();
  engine().BeginConstruction();
  auto* bs = t->AddComponent<ButtonSound>();
  bs->toggleType = SoundToggleKind::All;
  engine().EndConstruction();
  // Set to the wrong value on purpose, so that the false checked below can only come from reading
  // the settings.
  toggle->isOn = true;
  t->SetActive(true);
  EXPECT_FALSE(toggle->isOn) << "all = music and sound both on";
  // The combined switch writes both settings, so the sound turned off above comes back on.
  toggle->SetIsOn(true);
  EXPECT_TRUE(data->Music());
  EXPECT_TRUE(data->SoundFX());
}

}  // namespace
