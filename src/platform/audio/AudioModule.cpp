/*
 * Turns play requests into device voices and keeps their gains current. A clip name goes through
 * FindClip to the bank, then the clip goes to the device, and the id that comes back becomes the
 * key in voices_; an id of 0 means nothing plays. Group and listener changes end in Reapply, which
 * sends each recorded voice a new gain. EndFrame forgets finished voices before it lets tracked
 * sources send their own changes. Device and bank are both set up on first use, and the device has
 * to let go of its clips before the bank is replaced or destroyed.
 */
#include "platform/audio/AudioModule.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlMixerDevice.h"
#include "platform/data/DataDir.h"

namespace engine {

AudioModule::AudioModule(Engine& e) : EngineModule(e) {
  // SetGroupDb refuses names that are not in this map, so these three are the whole set. 0 dB is a
  // gain of 1.
  groupsDb_[kMasterGroup] = 0.f;
  groupsDb_[kMusicGroup] = 0.f;
  groupsDb_[kSoundFXGroup] = 0.f;
}

AudioModule::~AudioModule() {
  // The worker reads stopFill_ and is held by a std::thread member, which would terminate the
  // program if destroyed while still joinable.
  StopCacheFill();
  if (device_) device_->StopAll();
  device_.reset();  // before the bank: the device may play from the bank's samples
}

void AudioModule::StopCacheFill() {
  // FillCache looks at this flag between clips, so the join waits for the clip in hand at most. It
  // is cleared afterwards so that a later Preload can run.
  stopFill_ = true;
  WaitForCacheFill();
  stopFill_ = false;
}

void AudioModule::WaitForCacheFill() {
  if (cacheFill_.joinable()) cacheFill_.join();
}

// ------------------------------------------------------------------ device

void AudioModule::OpenDefaultDevice() {
  std::string want;
  // Unset and empty both fall through to the TWINROLL_TEST choice, and that variable counts as
  // soon as it exists, even when empty.
  if (const char* a = std::getenv("TWINROLL_AUDIO"); a && *a) want = a;
  if (want.empty()) want = std::getenv("TWINROLL_TEST") ? "null" : "sdl";
  if (want != "null" && want != "sdl") {
    Log::Warning("audio: TWINROLL_AUDIO='" + want + "' is neither 'sdl' nor 'null'; trying sdl");
    want = "sdl";
  }
  std::unique_ptr<AudioDevice> dev;
  if (want == "sdl") {
    auto sdl = std::make_unique<SdlMixerDevice>();
    std::string error;
    if (sdl->Open(48, &error)) {
      Log::Info("audio: SDL_mixer output on driver '" + sdl->driver() + "', " + std::to_string(sdl->channelCount()) +
                " channels");
      dev = std::move(sdl);
    } else {
      Log::Warning("audio: no audio device could be opened (" + error + "); using the null device");
    }
  }
  // Still empty in two cases: the null device was asked for, or SDL failed to open.
  if (!dev) dev = std::make_unique<NullAudioDevice>();
  UseDevice(std::move(dev));
}

AudioDevice& AudioModule::device() {
  if (!device_) OpenDefaultDevice();
  return *device_;
}

NullAudioDevice* AudioModule::nullDevice() { return dynamic_cast<NullAudioDevice*>(&device()); }

void AudioModule::UseDevice(std::unique_ptr<AudioDevice> d) {
  // The ids in voices_, oneShots_ and musicVoice_ were given out by the old device and mean
  // nothing to the next one, so they go with it.
  if (device_) device_->StopAll();
  voices_.clear();
  oneShots_.clear();
  musicVoice_ = 0;
  musicName_.clear();
  device_ = std::move(d);
  if (!device_) device_ = std::make_unique<NullAudioDevice>();
  device_->SetClock([this] {
    const Time& t = engine().time();
    return AudioClock{t.time, t.unscaledTime};
  });
}

// ------------------------------------------------------------------ clips

ClipBank& AudioModule::clips() {
  if (!bankTried_) {
    // Set before loading, so a recipe file that cannot be read is tried once and not again on
    // every call.
    bankTried_ = true;
    if (!bank_.loaded()) {
      const char* cache = std::getenv("TWINROLL_SOUND_CACHE");
      bank_.SetCacheDir(cache && *cache ? std::string(cache) : DataPath("sound-cache"));
      bank_.LoadFile(ClipBank::DefaultRecipePath());
    }
  }
  return bank_;
}

void AudioModule::Preload() {
  AudioDevice& d = device();
  ClipBank& bank = clips();
  // A worker that has finished stays joinable until it is joined, so a second Preload does nothing
  // before WaitForCacheFill or StopCacheFill has run.
  if (!d.needsSamples() || bank.cacheDir().empty() || cacheFill_.joinable()) return;
  RecipeBook book = bank.recipes();  // the worker's own copy
  if (book.recipes.empty()) return;
  // The thread gets its own book and folder name. The only thing it shares with this object is the
  // atomic stopFill_, so the bank may change while it runs.
  cacheFill_ = std::thread([this, book = std::move(book), dir = bank.cacheDir()] {
    ClipBank::FillCache(book, dir, &stopFill_);
  });
}

void AudioModule::SetClips(ClipBank bank) {
  StopCacheFill();
  if (device_) device_->StopAll();
  voices_.clear();
  oneShots_.clear();
  musicVoice_ = 0;
  musicName_.clear();
  // The device may play from the old bank's samples: it lets go of them first.
  if (auto* sdl = dynamic_cast<SdlMixerDevice*>(device_.get())) sdl->ForgetClips();
  bank_ = std::move(bank);
  // Keeps clips() from reading the default recipe file over the bank given here.
  bankTried_ = true;
  warnedMissing_.clear();
}

const AudioClip* AudioModule::FindClip(const std::string& name) {
  // Load may synthesise the clip on the spot, while Get only looks it up. The pointer leads into
  // the bank and goes stale when SetClips replaces it.
  const AudioClip* c = device().needsSamples() ? clips().Load(name) : clips().Get(name);
  if (!c && std::find(warnedMissing_.begin(), warnedMissing_.end(), name) == warnedMissing_.end()) {
    warnedMissing_.push_back(name);
    Log::Warning("audio: no clip named '" + name + "'");
  }
  return c;
}

// ------------------------------------------------------------------ voices

namespace {
// The finite test comes first because clamp would let NaN through. Infinity also becomes 0, not 1.
float SafeUnit(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
}  // namespace

int AudioModule::StartVoice(const std::string& clip, const std::string& group, float volume, float pitch, bool loop) {
  const AudioClip* c = FindClip(clip);
  if (!c) return 0;
  VoiceRequest req;
  req.group = group;
  // The volume is kept apart from the gain so that Reapply can work out the gain again later.
  // Volume 0.5 in a group at -20 dB, with Master at 0 dB and listener 1, gives 0.5 × 0.1 = 0.05.
  req.volume = SafeUnit(volume);
  req.gain = req.volume * EffectiveGain(group);
  req.pitch = pitch;
  req.loop = loop;
  int id = device().Play(*c, req);
  if (id) voices_[id] = Voice{group, req.volume};
  return id;
}

void AudioModule::StopVoice(int voice) {
  if (!voice || !device_) return;
  device_->Stop(voice);
  voices_.erase(voice);
}

void AudioModule::SetVoiceVolume(int voice, float volume) {
  // A voice that EndFrame has already swept away is no longer here, so a late call with its id
  // does nothing.
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.volume = SafeUnit(volume);
  device().SetVolume(voice, it->second.volume, it->second.volume * EffectiveGain(it->second.group));
}

// Reads device_ directly, so that asking about a voice does not open a device.
bool AudioModule::IsVoicePlaying(int voice) { return voice && device_ && device_->IsPlaying(voice); }

void AudioModule::Track(AudioSource* s) {
  // One entry per source, however often it plays, so EndFrame syncs it once a frame.
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioModule::Untrack(AudioSource* s) { std::erase(sources_, s); }

int AudioModule::PlayOneShot(const std::string& name, float volume, float pitch) {
  int id = StartVoice(name, kSoundFXGroup, volume, pitch, false);
  if (id) oneShots_.push_back(id);
  return id;
}

void AudioModule::StopOneShots() {
  // StopVoice leaves oneShots_ alone, so the list can be walked while its voices are stopped.
  for (int id : oneShots_) StopVoice(id);
  oneShots_.clear();
}

// ------------------------------------------------------------------ music

bool AudioModule::PlayMusic(const std::string& name, bool loop) {
  // A track that has ended fails the second test and starts again from here.
  if (name == musicName_ && isMusicPlaying()) return true;
  // Comes before the lookup, so an unknown name leaves silence and an empty musicName_.
  StopMusic();
  const AudioClip* c = FindClip(name);
  if (!c) return false;
  VoiceRequest req;
  req.group = kMusicGroup;
  req.volume = musicVolume_;
  req.gain = musicVolume_ * EffectiveGain(kMusicGroup);
  req.loop = loop;
  // StartVoice does not set this flag, so the request is built here. The voice still goes into
  // voices_, which is how group levels and SetMusicVolume reach it.
  req.music = true;
  musicVoice_ = device().Play(*c, req);
  if (!musicVoice_) return false;
  voices_[musicVoice_] = Voice{kMusicGroup, musicVolume_};
  musicName_ = name;
  musicLoop_ = loop;
  return true;
}

void AudioModule::StopMusic() {
  if (musicVoice_) StopVoice(musicVoice_);
  musicVoice_ = 0;
  musicName_.clear();
}

bool AudioModule::isMusicPlaying() { return IsVoicePlaying(musicVoice_); }

void AudioModule::SetMusicVolume(float v) {
  musicVolume_ = SafeUnit(v);
  if (musicVoice_) SetVoiceVolume(musicVoice_, musicVolume_);
}

// ------------------------------------------------------------------ mixer

bool AudioModule::SetGroupDb(const std::string& group, float dB) {
  auto it = groupsDb_.find(group);
  if (it == groupsDb_.end()) {
    Log::Warning("audio: no mixer group named '" + group + "'");
    return false;
  }
  // Any non-finite level, even plus infinity, becomes silence. A finite 30 is clamped to 20, a
  // gain of 10.
  if (!std::isfinite(dB)) dB = kMinDb;
  dB = std::clamp(dB, kMinDb, kMaxDb);
  it->second = dB;
  device().NoteGroupLevel(group, dB, DbToLinear(dB));
  Reapply();
  return true;
}

float AudioModule::GetGroupDb(const std::string& group) const {
  auto it = groupsDb_.find(group);
  // An unknown group therefore has a gain of 1, and its voices follow Master and listener alone.
  return it == groupsDb_.end() ? 0.f : it->second;
}

float AudioModule::GroupGain(const std::string& group) const { return DbToLinear(GetGroupDb(group)); }

float AudioModule::EffectiveGain(const std::string& group) const {
  float g = GroupGain(kMasterGroup) * listener_;
  // Without this test a voice in Master would be scaled by Master twice: at -20 dB it would get
  // 0.01 instead of 0.1.
  if (group != kMasterGroup) g *= GroupGain(group);
  return g;
}

void AudioModule::SetListenerVolume(float v) {
  listener_ = SafeUnit(v);
  device().NoteListener(listener_);
  Reapply();
}

void AudioModule::Reapply() {
  if (!device_) return;
  for (auto& [id, v] : voices_) device_->SetGain(id, v.volume * EffectiveGain(v.group));
}

// ------------------------------------------------------------------ frame

void AudioModule::EndFrame() {
  if (!device_) return;
  device_->Update();
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (!device_->IsPlaying(it->first)) it = voices_.erase(it);
    else ++it;
  }
  // Relies on the sweep above: a one-shot is over once its id has left voices_.
  std::erase_if(oneShots_, [&](int id) { return !voices_.count(id); });
  if (musicVoice_ && !voices_.count(musicVoice_)) {
    musicVoice_ = 0;
    musicName_.clear();
  }
  // Walks a copy because Untrack erases from sources_ during the loop.
  auto sources = sources_;
  for (AudioSource* s : sources)
    if (!s->Sync(*this)) Untrack(s);
}

void AudioModule::ComponentDestroyed(Component* c) {
  // sources_ holds plain pointers, and EndFrame would otherwise call Sync on a destroyed
  // component.
  if (auto* s = dynamic_cast<AudioSource*>(c)) Untrack(s);
}

}  // namespace engine
