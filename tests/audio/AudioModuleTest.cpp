// The audio module over the null device: what gets played, stopped and turned up or down,
// and when.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

using namespace engine;

namespace {

// Two short clips and a looping tune, rendered from small recipes.
const char* kRecipes = R"({"sounds": {
  "beep":  {"layers": [{"wave": "sine", "freq": 880, "duration": 0.2, "release": 0.05}]},
  "thud":  {"layers": [{"wave": "sine", "freq": [120, 50], "duration": 0.1, "release": 0.1}]},
  "tune":  {"loop": true, "music": {"bpm": 240, "bars": 1, "chords": ["C"],
            "parts": [{"instrument": {"wave": "triangle", "freq": 440}, "steps": "0 1 2 1"}]}}
}})";

// Gives each test its own engine with the null device, the three clips above and an empty scene.
// The device keeps a record of events, and the tests judge the module by that record: Run moves
// time on, Count tallies events and last looks at the newest one.
class AudioModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log is shared by the whole process, so lines left by an earlier test would upset the
    // warning count.
    Log::Clear();
    audio_ = &engine_.Module<AudioModule>();
    audio_->UseNullDevice();
    ClipBank bank;
    std::string error;
    ASSERT_TRUE(bank.LoadJson(kRecipes, &error)) << error;
    audio_->SetClips(std::move(bank));
    engine_.scenes().RegisterBuilder("AudioTest", [](Scene&, const BuildEntry&, std::string&) { return true; });
    engine_.scenes().LoadScene("AudioTest");
    scene_ = engine_.scenes().activeScene();
    ASSERT_NE(scene_, nullptr);
  }
  NullAudioDevice& dev() { return *audio_->nullDevice(); }
  // Needs at least one recorded event, since back() on an empty container is undefined.
  const AudioEvent& last() { return dev().events().back(); }
  // Without a name it counts that kind of event for all clips together.
  size_t Count(AudioEventKind k, const std::string& name = "") {
    size_t n = 0;
    for (auto& e : dev().events())
      if (e.kind == k && (name.empty() || e.name == name)) ++n;
    return n;
  }
  // Steps the engine in whole frames: 0.2 s at 0.02 is 10 frames. Rounding keeps a quotient that
  // falls just under a whole number from losing a frame.
  void Run(double seconds, float dt = 0.02f) {
    for (long i = 0, n = std::lround(seconds / dt); i < n; ++i) engine_.Frame(dt);
  }

  Engine engine_;
  AudioModule* audio_ = nullptr;
  Scene* scene_ = nullptr;
};

TEST_F(AudioModuleTest, OneShotsOverlapAndAreRecordedWithBothClocks) {
  engine_.time().timeScale = 0.5f;
  Run(0.2);  // game time 0.1, real time 0.2
  int a = audio_->PlayOneShot("beep", 0.8f);
  int b = audio_->PlayOneShot("beep");
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_TRUE(audio_->IsVoicePlaying(a));
  EXPECT_TRUE(audio_->IsVoicePlaying(b));  // the second did not cut the first
  ASSERT_EQ(Count(AudioEventKind::Play, "beep"), 2u);
  const AudioEvent& e = dev().events()[0];
  EXPECT_EQ(e.kind, AudioEventKind::Play);
  EXPECT_EQ(e.group, "SoundFX");
  EXPECT_FLOAT_EQ(e.volume, 0.8f);
  EXPECT_NEAR(e.time, 0.1, 1e-6);
  EXPECT_NEAR(e.realTime, 0.2, 1e-6);
  EXPECT_FALSE(e.loop);

  // They end on their own after the clip's length (0.25 s), in real time.
  Run(0.3);
  // At half speed the 0.3 s just run are only 0.15 s of game time, so a voice timed by the game
  // clock would still be playing here.
  EXPECT_FALSE(audio_->IsVoicePlaying(a));
  EXPECT_EQ(Count(AudioEventKind::Stop), 0u);  // a natural end is not a stop
}

TEST_F(AudioModuleTest, UnknownClipPlaysNothingAndWarnsOnce) {
  EXPECT_EQ(audio_->PlayOneShot("nope"), 0);
  EXPECT_EQ(audio_->PlayOneShot("nope"), 0);
  EXPECT_TRUE(dev().events().empty());
  size_t warnings = 0;
  for (auto& l : Log::Lines())
    if (l.text.find("no clip named 'nope'") != std::string::npos) ++warnings;
  // Two refused plays, one line in the log: a sound asked for again and again must not flood it.
  EXPECT_EQ(warnings, 1u);
}

TEST_F(AudioModuleTest, MusicStartsOnceLoopsAndStops) {
  ASSERT_TRUE(audio_->PlayMusic("tune"));
  EXPECT_TRUE(audio_->isMusicPlaying());
  EXPECT_EQ(audio_->currentMusic(), "tune");
  ASSERT_EQ(Count(AudioEventKind::Music, "tune"), 1u);
  EXPECT_TRUE(last().loop);
  EXPECT_EQ(last().group, "Music");

  // Asking again for the playing track does not restart it; it outlives its length.
  Run(2.5);
  // The 2.5 s before this are longer than the tune, so only looping can have kept it going. The
  // call still reports success although it starts nothing.
  EXPECT_TRUE(audio_->PlayMusic("tune"));
  EXPECT_EQ(Count(AudioEventKind::Music), 1u);
  EXPECT_TRUE(audio_->isMusicPlaying());

  // Music volume goes to the device at once, with no frame in between.
  audio_->SetMusicVolume(0.25f);
  EXPECT_EQ(last().kind, AudioEventKind::Volume);
  EXPECT_EQ(last().name, "tune");
  EXPECT_FLOAT_EQ(last().volume, 0.25f);

  audio_->StopMusic();
  EXPECT_EQ(last().kind, AudioEventKind::MusicStop);
  EXPECT_FALSE(audio_->isMusicPlaying());
  EXPECT_EQ(audio_->currentMusic(), "");
  audio_->StopMusic();  // stopping twice records nothing more
  EXPECT_EQ(Count(AudioEventKind::MusicStop), 1u);

  // A new start keeps the music volume; a non-looping track ends by itself.
  ASSERT_TRUE(audio_->PlayMusic("tune", false));
  EXPECT_FLOAT_EQ(last().volume, 0.25f);
  EXPECT_FALSE(last().loop);
  Run(1.2);
  EXPECT_FALSE(audio_->isMusicPlaying());
}

TEST_F(AudioModuleTest, GroupGainsMultiply) {
  // Levels are decibels of amplitude, 20 * log10(gain): a gain of 0.5 is about -6.02 dB, and -20
  // dB is a gain of 0.1.
  audio_->SetGroupDb("Master", LinearToDb(0.5f));
  EXPECT_EQ(last().kind, AudioEventKind::GroupLevel);
  EXPECT_EQ(last().name, "Master");
  EXPECT_NEAR(last().db, -6.0206f, 1e-3f);
  audio_->SetGroupDb("SoundFX", -20.f);
  EXPECT_NEAR(audio_->GroupGain("SoundFX"), 0.1f, 1e-5f);
  // Master times group: 0.5 * 0.1 = 0.05.
  EXPECT_NEAR(audio_->EffectiveGain("SoundFX"), 0.05f, 1e-5f);
  EXPECT_NEAR(audio_->EffectiveGain("Music"), 0.5f, 1e-5f);  // SoundFX does not touch music

  int v = audio_->PlayOneShot("thud", 0.5f);
  // The one-shot's own volume joins the product: 0.5 * 0.05 = 0.025. No frame runs in this test,
  // so both voices are still there to be measured further down.
  EXPECT_NEAR(last().gain, 0.025f, 1e-5f);
  ASSERT_TRUE(audio_->PlayMusic("tune"));
  int music = dev().events().back().voice;
  EXPECT_NEAR(dev().GainOf(music), 0.5f, 1e-5f);

  // Changing a level re-mixes what is already playing.
  audio_->SetListenerVolume(0.5f);
  EXPECT_EQ(last().kind, AudioEventKind::Listener);
  // The listener halves both voices: 0.025 becomes 0.0125, and the music's 0.5 becomes 0.25.
  EXPECT_NEAR(dev().GainOf(v), 0.0125f, 1e-5f);
  EXPECT_NEAR(dev().GainOf(music), 0.25f, 1e-5f);
  audio_->SetGroupDb("Music", -80.f);
  // By the formula -80 dB would still be a gain of 0.0001, so the exact zero shows that the lowest
  // level is treated as a special case.
  EXPECT_EQ(dev().GainOf(music), 0.f);  // the floor is silence
  EXPECT_NEAR(dev().GainOf(v), 0.0125f, 1e-5f);

  // Out-of-range levels clamp; unknown groups are refused.
  audio_->SetGroupDb("Master", 50.f);
  EXPECT_FLOAT_EQ(audio_->GetGroupDb("Master"), 20.f);
  audio_->SetGroupDb("Master", -500.f);
  EXPECT_FLOAT_EQ(audio_->GetGroupDb("Master"), -80.f);
  // Master is at the floor, which silences the effect as well although its own group is still at
  // -20 dB.
  EXPECT_EQ(dev().GainOf(v), 0.f);
  EXPECT_FALSE(audio_->SetGroupDb("Voices", 0.f));
  audio_->SetListenerVolume(3.f);
  EXPECT_FLOAT_EQ(audio_->listenerVolume(), 1.f);
}

TEST_F(AudioModuleTest, AudioSourcePlaysOnEnableAndStopsWhenDisabledOrDestroyed) {
  Object* o = scene_->CreateObject("Fan");
  // Holds back OnEnable until EndConstruction, so the clip, loop and volume set in between are in
  // place when the source starts itself.
  engine_.BeginConstruction();
  auto* src = o->AddComponent<AudioSource>();
  src->clip = "beep";
  src->loop = true;
  src->volume = 0.6f;
  engine_.EndConstruction();  // OnEnable: playOnAwake starts it
  EXPECT_TRUE(src->isPlaying());
  ASSERT_EQ(Count(AudioEventKind::Play, "beep"), 1u);
  EXPECT_FLOAT_EQ(last().volume, 0.6f);
  EXPECT_TRUE(last().loop);
  Run(1.0);
  EXPECT_TRUE(src->isPlaying());  // a loop keeps going past its clip

  // A volume change reaches the device at the end of the frame.
  src->volume = 0.3f;
  Run(0.02);
  EXPECT_EQ(last().kind, AudioEventKind::Volume);
  EXPECT_FLOAT_EQ(last().volume, 0.3f);
  // Muting reaches the device as a Volume event of 0, not as a stop, so the voice keeps running.
  src->mute = true;
  Run(0.02);
  EXPECT_FLOAT_EQ(last().volume, 0.f);
  src->mute = false;

  o->SetActive(false);
  // Deactivating the object stops the voice right away; no frame has run since.
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(last().kind, AudioEventKind::Stop);
  EXPECT_EQ(last().name, "beep");

  o->SetActive(true);  // enabled again: plays again
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(Count(AudioEventKind::Play, "beep"), 2u);

  src->SetEnabled(false);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(Count(AudioEventKind::Stop), 2u);
  // Enabling starts the beep for the third time. Its stops then add up to three: the object
  // deactivated, the component disabled, the object destroyed.
  src->SetEnabled(true);
  src->PlayOneShot("thud");
  EXPECT_EQ(Count(AudioEventKind::Play, "thud"), 1u);

  // The thud began with no frame run since, so it is still sounding and has to be stopped, not
  // left to end. The frame that follows lets the destruction take effect before the record is
  // checked.
  Object::Destroy(o);
  Run(0.02);
  EXPECT_EQ(Count(AudioEventKind::Stop, "beep"), 3u);
  EXPECT_EQ(Count(AudioEventKind::Stop, "thud"), 1u);  // its one-shots end with it
  EXPECT_TRUE(audio_->device().Voices().empty());
}

TEST_F(AudioModuleTest, AudioSourceWithoutLoopEndsAndCannotPlayWhileInactive) {
  Object* o = scene_->CreateObject("Bell");
  auto* src = o->AddComponent<AudioSource>();
  src->playOnAwake = false;
  src->clip = "beep";
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(dev().events().empty());
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  src->Play();  // restarts: the old voice stops
  EXPECT_EQ(Count(AudioEventKind::Play), 2u);
  EXPECT_EQ(Count(AudioEventKind::Stop), 1u);
  // Longer than the 0.25 s clip, so the restarted voice has run out by itself.
  Run(0.4);
  EXPECT_FALSE(src->isPlaying());

  o->SetActive(false);
  // Refused with a log line and no event, which is why the count of plays stays at 2.
  src->Play();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(Count(AudioEventKind::Play), 2u);
  EXPECT_TRUE(Log::Contains("Can not play a disabled audio source"));
}

TEST_F(AudioModuleTest, RecordAsJson) {
  Run(0.1);
  audio_->PlayOneShot("thud");
  audio_->SetGroupDb("Music", -10.f);
  audio_->PlayMusic("tune");
  // With true, only the started sounds and music are kept, so the group level change between them
  // is missing. The call below without it returns all three events in the order they happened.
  nlohmann::json sounds = AudioEventsJson(dev().events(), true);
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0]["name"], "thud");
  EXPECT_NEAR(sounds[0]["time"].get<double>(), 0.1, 1e-6);
  EXPECT_EQ(sounds[1]["name"], "tune");
  nlohmann::json all = AudioEventsJson(dev().events());
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1]["kind"], "groupLevel");
  EXPECT_NEAR(all[1]["db"].get<double>(), -10.0, 1e-6);
  EXPECT_EQ(all[2]["kind"], "music");
}

}  // namespace

namespace {

TEST_F(AudioModuleTest, ReplacingTheDeviceLeavesSourcesHarmless) {
  Object* o = scene_->CreateObject("Hum");
  auto* src = o->AddComponent<AudioSource>();
  src->playOnAwake = false;
  src->clip = "beep";
  src->loop = true;
  src->Play();
  ASSERT_TRUE(src->isPlaying());
  // The new device starts with an empty record and no voices, while the module keeps its clips:
  // the thud below plays without another SetClips.
  audio_->UseNullDevice();
  EXPECT_FALSE(src->isPlaying());
  int fresh = audio_->PlayOneShot("thud");
  ASSERT_NE(fresh, 0);
  src->Stop();  // its old voice is not the new device's first voice
  EXPECT_TRUE(audio_->IsVoicePlaying(fresh));
  // Just the thud's start. Stopping the source whose voice went with the old device records
  // nothing on the new one.
  EXPECT_EQ(dev().events().size(), 1u);
}

}  // namespace
