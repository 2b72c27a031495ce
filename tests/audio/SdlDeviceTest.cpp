// The SDL_mixer device on SDL's dummy driver (no sound card needed), and the fall-back to
// the null device when no output opens.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/audio/AudioModule.h"
#include "platform/audio/SdlMixerDevice.h"

using namespace engine;

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) { had_ = true; old_ = old; }
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

AudioClip Tone(const std::string& name, double seconds) {
  AudioClip c;
  c.name = name;
  c.samples.resize(static_cast<size_t>(seconds * c.sampleRate));
  for (size_t i = 0; i < c.samples.size(); ++i) c.samples[i] = ToPcm16(0.3f * std::sin(i * 0.05f));
  return c;
}

}  // namespace

TEST(SdlMixerDevice, PlaysOverlappingVoicesOnTheDummyDriver) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  SdlMixerDevice dev;
  std::string error;
  ASSERT_TRUE(dev.Open(48, &error)) << error;
  EXPECT_EQ(dev.driver(), "dummy");
  EXPECT_GE(dev.channelCount(), 32);
  AudioClip shot = Tone("shot", 2.0), music = Tone("music", 1.0);
  music.loopable = true;

  VoiceRequest m;
  m.music = true;
  m.loop = true;
  m.group = "Music";
  int mv = dev.Play(music, m);
  ASSERT_NE(mv, 0);
  // More one-shots than channels: each new one still plays (the oldest gives way), the music stays.
  std::vector<int> shots;
  for (int i = 0; i < 60; ++i) {
    VoiceRequest r;
    r.pitch = i % 2 ? 1.5f : 1.f;
    int v = dev.Play(shot, r);
    ASSERT_NE(v, 0) << i;
    shots.push_back(v);
  }
  EXPECT_TRUE(dev.IsPlaying(shots.back()));
  EXPECT_FALSE(dev.IsPlaying(shots.front()));
  EXPECT_TRUE(dev.IsPlaying(mv));
  dev.SetVolume(mv, 0.5f, 0.5f);
  dev.Stop(mv);
  EXPECT_FALSE(dev.IsPlaying(mv));
  EXPECT_EQ(dev.events().back().kind, AudioEventKind::MusicStop);
  dev.StopAll();
  EXPECT_TRUE(dev.Voices().empty());
}

TEST(AudioModule, FallsBackToTheNullDeviceWhenNoOutputOpens) {
  ScopedEnv backend("TWINROLL_AUDIO", "sdl");
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  Log::Clear();
  Engine e;
  auto& audio = e.Module<AudioModule>();
  EXPECT_TRUE(audio.device().isNull());
  EXPECT_TRUE(Log::Contains("no audio device could be opened"));
}

TEST(AudioModule, TestsDefaultToTheNullDevice) {
  ScopedEnv test("TWINROLL_TEST", "1");
  unsetenv("TWINROLL_AUDIO");
  Engine e;
  EXPECT_NE(e.Module<AudioModule>().nullDevice(), nullptr);
}
