// The audio player, the mixer adapter and the vibration manager.
#include <gmock/gmock.h>

#include <cmath>

#include "Env.h"
#include "foundation/AudioManager.h"
#include "foundation/GameData.h"
#include "foundation/Haptics.h"
#include "foundation/VibrationManager.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"

using namespace GameTool;
using engine::AudioEventKind;

namespace {

// Builds a silent clip; its length is what the tests need. The cast drops any fraction of a
// sample.
engine::AudioClip Clip(const std::string& name, double seconds) {
  engine::AudioClip c;
  c.name = name;
  c.samples.assign(static_cast<size_t>(seconds * c.sampleRate), 0);
  return c;
}

// The clips are in the module before the player is created, and GameData exists before
// AudioManager, which reads and saves volumes through it. The closing frame lets the first-frame
// work of both finish before a test looks at the mixer.
class AudioTest : public f2::Test {
 protected:
  void SetUp() override {
    f2::Test::SetUp();
    auto& audio = engine().Module<engine::AudioModule>();
    // Nothing is heard; the event list of this device is what Plays() counts.
    audio.UseNullDevice();
    engine::ClipBank bank;
    for (const char* n : {"jump", "button", "coin1", "coin2"}) bank.Add(Clip(n, 0.3));
    bank.Add(Clip("tune_a", 30));
    bank.Add(Clip("tune_b", 30));
    audio.SetClips(std::move(bank));
    data = f2::Test::Make("GameData")->AddComponent<GameData>();
    engine::Object* o = Make("Audio");
    mgr = o->AddComponent<AudioManager>();
    // Each sound name maps to its clip variants: "coin" has two to pick from and "empty" has none.
    mgr->sounds = {{"jump", {"jump"}}, {"button", {"button"}}, {"coin", {"coin1", "coin2"}}, {"empty", {}}};
    // Track names differ from clip names, and two tracks share tune_b, so tests look at the clip
    // to see what is really playing.
    mgr->tracks = {{"BG", "tune_a"}, {"Other", "tune_b"}, {"BG2", "tune_b"}};
    engine().Frame(1.f / 60.f);
  }
  engine::AudioModule& audio() { return engine().Module<engine::AudioModule>(); }
  // Starts of a clip on the device (one-shots and audio-source plays).
  int Plays(const std::string& clip) {
    // The event list grows for the whole test, so the result is a running total and not the plays
    // since the last call.
    int n = 0;
    for (auto& ev : audio().device().events())
      if (ev.kind == AudioEventKind::Play && ev.name == clip) ++n;
    return n;
  }
  GameData* data = nullptr;
  AudioManager* mgr = nullptr;
};

TEST_F(AudioTest, SameNameWithinTheMixWindowPlaysOnceDifferentNamesTogether) {
  // The second "jump" falls in the window opened by the first and is dropped. The window is held
  // per name, so "button" still plays.
  mgr->Shot("jump");
  mgr->Shot("jump");
  mgr->Shot("button");
  EXPECT_EQ(Plays("jump"), 1);
  EXPECT_EQ(Plays("button"), 1);
  // 1/60 s later the window (0.05 s) is still open.
  engine().Frame(1.f / 60.f);
  mgr->Shot("jump");
  EXPECT_EQ(Plays("jump"), 1);
  // Once the window has run out the name plays again.
  f2::Run(engine(), 0.06);
  mgr->Shot("jump");
  EXPECT_EQ(Plays("jump"), 2);
}

TEST_F(AudioTest, MixWindowRunsOnRealTimeWhileFrozen) {
  // With scaled time at a standstill, a window counted on it would never close and the second shot
  // would be lost.
  engine().time().timeScale = 0;
  mgr->Shot("jump");
  f2::Run(engine(), 0.1);
  mgr->Shot("jump");
  EXPECT_EQ(Plays("jump"), 2);
}

TEST_F(AudioTest, UnknownOrEmptySoundsDoNothingAndVariantsArePicked) {
  mgr->Shot("nope");
  mgr->Shot("empty");
  EXPECT_TRUE(AudioManager::mixBuffer().empty()) << "a sound without variants must not take the window";
  for (int i = 0; i < 40; ++i) {
    mgr->Shot("coin");
    // 0.07 s rounds to 4 frames, about 0.067 s, so each shot finds the window closed and all 40
    // are heard.
    f2::Run(engine(), 0.07);
  }
  EXPECT_EQ(Plays("coin1") + Plays("coin2"), 40);
  // Forty shots are plenty for both variants to turn up: with an even pick, the odds of missing
  // one would be about 1 in 2^39.
  EXPECT_GT(Plays("coin1"), 0);
  EXPECT_GT(Plays("coin2"), 0);
  EXPECT_EQ(mgr->GetAudioClip("nope"), "");
  EXPECT_EQ(mgr->GetSoundByName("coin")->clips.size(), 2u);
}

TEST_F(AudioTest, PlayMusicSameNameDoesNotRestart) {
  mgr->PlayMusic("BG");
  f2::Run(engine(), 1.0);
  ASSERT_TRUE(mgr->music->isPlaying());
  EXPECT_EQ(Plays("tune_a"), 1);
  EXPECT_NEAR(audio().GetGroupDb("Music"), 0.f, 1e-4) << "the fade-in ends at the saved music volume";
  // Asking for the running track again must not even begin a fade, so the flag is checked at once,
  // and the play count again a second later.
  mgr->PlayMusic("BG");
  EXPECT_FALSE(mgr->isCrossFading());
  f2::Run(engine(), 1.0);
  EXPECT_EQ(Plays("tune_a"), 1);
  EXPECT_EQ(mgr->currentTrack, "BG");
}

// Seen from the second PlayMusic call: at 0.15 s the old clip is still fading, by 0.35 s the new
// clip has started, and by 0.75 s the group is back at full level.
TEST_F(AudioTest, CrossFadeFadesOutOnRealTimeThenSwitches) {
  mgr->PlayMusic("BG");
  f2::Run(engine(), 1.0);
  engine().time().timeScale = 0;  // fades run on real time
  mgr->PlayMusic("Other");
  f2::Run(engine(), 0.15);
  EXPECT_EQ(mgr->music->clip, "tune_a") << "still fading out";
  float mid = audio().GetGroupDb("Music");
  // -3 dB is about 0.71 of full amplitude, so the fade must be clearly under way at this point.
  EXPECT_LT(mid, -3.f);
  f2::Run(engine(), 0.2);
  EXPECT_EQ(mgr->music->clip, "tune_b");
  EXPECT_EQ(Plays("tune_b"), 1);
  f2::Run(engine(), 0.4);
  EXPECT_NEAR(audio().GetGroupDb("Music"), 0.f, 1e-4);
  EXPECT_FALSE(mgr->isCrossFading());
  // The last track of a name wins; an unknown name stops the music.
  mgr->PlayMusic("nothing");
  f2::Run(engine(), 0.5);
  EXPECT_FALSE(mgr->music->isPlaying());
}

// The level is 20 * log10(v), so 0.5 gives -6.0206 dB. Zero has no logarithm and lands on the
// floor of -80 dB. Values outside 0 to 1 are clamped for the mixer: 2 gives 0 dB and -1 gives -80
// dB.
TEST_F(AudioTest, VolumesMapToDecibelsAndAreSaved) {
  struct Case {
    float v;
    float dB;
  };
  for (Case c : {Case{0.f, -80.f}, Case{0.5f, -6.0206f}, Case{1.f, 0.f}, Case{2.f, 0.f}, Case{-1.f, -80.f}}) {
    SCOPED_TRACE(c.v);
    mgr->SetMusicVolume(c.v);
    mgr->SetSoundFXVolume(c.v);
    mgr->SetMasterWithVolume(c.v);
    EXPECT_NEAR(audio().GetGroupDb("Music"), c.dB, 1e-3);
    EXPECT_NEAR(audio().GetGroupDb("SoundFX"), c.dB, 1e-3);
    EXPECT_NEAR(audio().GetGroupDb("Master"), c.dB, 1e-3);
    // The save data keeps the number as given: 2 is saved as 2 although the mixer got 0 dB.
    EXPECT_EQ(data->MusicVolume(), c.v);
    EXPECT_EQ(data->SoundFXVolume(), c.v);
    EXPECT_EQ(data->MasterVolume(), c.v);
  }
  mgr->SetMusicVolume(0.5f);
  // The getter is linear in decibels and does not undo the setter: after setting 0.5 it returns
  // (80 - 6.0206) / 80, about 0.925.
  EXPECT_NEAR(mgr->mixerAudioManager->GetMusicVolumn(), (80.f - 6.0206f) / 80.f, 1e-4);
  EXPECT_TRUE(engine::Log::Contains("Music volume: -6.02"));
}

TEST_F(AudioTest, SwitchesSaveAndSetTheGroups) {
  // Switching music off saves both the switch and a volume of 0, and the group drops to the floor.
  mgr->SetMusic(false);
  EXPECT_FALSE(data->Music());
  EXPECT_EQ(data->MusicVolume(), 0.f);
  EXPECT_EQ(audio().GetGroupDb("Music"), -80.f);
  mgr->Mute(true);
  EXPECT_TRUE(data->MuteAll());
  EXPECT_EQ(audio().GetGroupDb("Master"), -80.f);
  mgr->Mute(false);
  EXPECT_EQ(audio().GetGroupDb("Master"), 0.f);
  // Unsaved changes touch the mixer only.
  mgr->ChangeSFXVolume(0.5f);
  EXPECT_EQ(data->SoundFXVolume(), 1.f);
  EXPECT_NEAR(audio().GetGroupDb("SoundFX"), -6.0206f, 1e-3);
}

TEST_F(AudioTest, SavedVolumesAreAppliedOnTheFirstFrame) {
  // A fresh save data with lowered volumes applies them through the player.
  data->SetMusicVolume(0.5f);
  data->SetSoundFXVolume(0.f);
  auto* again = Make("GameData2")->AddComponent<GameData>();
  (void)again;
  engine().Frame(1.f / 60.f);
  EXPECT_NEAR(audio().GetGroupDb("Music"), -6.0206f, 1e-3);
  EXPECT_EQ(audio().GetGroupDb("SoundFX"), -80.f);
}

// This fade moves the volume of the music source itself, linearly over one second, and not the
// level of the mixer group. Half a second in it is near 0.5, and after 1.1 s it must rest at
// exactly 0, then at exactly 1 on the way back.
TEST_F(AudioTest, FadeVolumnMusicTakesOneSecondOfFrames) {
  mgr->PlayMusic("BG");
  f2::Run(engine(), 0.5);
  mgr->FadeVolumnMusic(false);
  f2::Run(engine(), 0.5);
  EXPECT_NEAR(mgr->music->volume, 0.5f, 0.05f);
  f2::Run(engine(), 0.6);
  EXPECT_EQ(mgr->music->volume, 0.f);
  mgr->FadeVolumnMusic(true);
  f2::Run(engine(), 1.1);
  EXPECT_EQ(mgr->music->volume, 1.f);
}

TEST_F(AudioTest, VibrationFollowsTheSavedSwitch) {
  auto* vib = Make("Vibration")->AddComponent<VibrationManager>();
  data->SetVibrate(false);
  vib->Vibrate(HapticType::Failure);
  EXPECT_TRUE(Haptics::Records().empty());
  data->SetVibrate(true);
  vib->Vibrate(HapticType::LightImpact);
  // 12 is no known type. The request is still recorded, but as None, so the list holds two
  // entries.
  vib->Vibrate(static_cast<HapticType>(12));
  ASSERT_EQ(Haptics::Records().size(), 2u);
  EXPECT_EQ(Haptics::Records()[0].type, HapticType::LightImpact);
  EXPECT_EQ(Haptics::Records()[1].type, HapticType::None);
  EXPECT_TRUE(engine::Log::Contains("haptic: LightImpact"));
  // Index 8 still maps to a type of its own; 9 and negative numbers fall back to None.
  EXPECT_EQ(VibrationManager::GetHapticType(8), HapticType::SoftImpact);
  EXPECT_EQ(VibrationManager::GetHapticType(9), HapticType::None);
  EXPECT_EQ(VibrationManager::GetHapticType(-1), HapticType::None);
}

}  // namespace
