/*
 * Renders a SoundRecipe to 16-bit samples. MakePlan expands layers and music steps into a flat
 * list of voices and works out the channels and lengths; RenderRecipe then adds up the voices in a
 * float buffer, applies the echo, folds a loop's tail onto its start and scales the result to the
 * wanted peak. ShapeOf uses the same plan without rendering, and RecipeFingerprint hashes the
 * values that decide the samples. All randomness comes from seeds derived from the recipe's name
 * and the position of the voice, so rendering twice gives the same noise.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Turns the recipe name into the base seed. The values of std::hash may differ between standard
// libraries, which would change the noise from one platform to another.
uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char ch : s) { h ^= ch; h *= 16777619u; }
  return h;
}

// Derives a new seed from a seed and an index. The arguments are not interchangeable, and the
// result is never 0.
uint32_t Mix(uint32_t a, uint32_t b) {
  uint32_t h = a ^ (b + 0x9e3779b9u + (a << 6) + (a >> 2));
  h ^= h >> 16; h *= 0x7feb352dU; h ^= h >> 15; h *= 0x846ca68bU; h ^= h >> 16;
  return h ? h : 1u;
}

struct Rng {
  uint32_t s;
  // A zero state would stay zero through every shift and xor, so it is replaced by 1.
  explicit Rng(uint32_t seed) : s(seed ? seed : 1u) {}
  uint32_t Next() { s ^= s << 13; s ^= s >> 17; s ^= s << 5; return s; }
  /// Uniform in [-1, 1).
  float Signed() { return static_cast<float>(Next() >> 8) * (2.f / 16777216.f) - 1.f; }
};

// Topology-preserving state-variable filter (stable under fast cutoff changes).
struct Svf {
  double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1.414;
  // Changes the coefficients and leaves the state `ic1` and `ic2` alone, so a sweep can call it in
  // mid-sound without restarting the filter. The cutoff is held below half the sample rate, where
  // the tangent would run off to infinity: at 44100 Hz the ceiling is 19845 Hz.
  void Set(double fc, double q, double fs) {
    fc = std::clamp(fc, 10.0, fs * 0.45);
    double g = std::tan(3.141592653589793 * fc / fs);
    k = 1.0 / std::max(0.3, q);
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  // Returns low-pass; `high` receives the high-pass output.
  double Process(double v0, double& high) {
    double v3 = v0 - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    // `v1` is the band-pass and `v2` the low-pass output; what remains of the input is the
    // high-pass. One step thus yields both results, and the caller picks one.
    high = v0 - k * v1 - v2;
    return v2;
  }
};

// Rounds off the jump an oscillator makes when its phase wraps, within one sample on either side;
// elsewhere it is 0. `t` is the phase in 0..1 and `dt` its step per sample. For a saw at phase 0
// the correction is -1, so the output is -1 + 1 = 0, halfway through the jump.
inline double PolyBlep(double t, double dt) {
  if (t < dt) { t /= dt; return t + t - t * t - 1.0; }
  if (t > 1.0 - dt) { t = (t - 1.0) / dt; return t * t + t + t + 1.0; }
  return 0.0;
}

// One sounding of a layer: when, how high, how loud, where.
struct Voice {
  // Points into the recipe and owns nothing: the recipe must stay alive and unmoved as long as its
  // voices are in use.
  const SynthLayer* layer;
  double start;      // seconds into the clip
  double freqMul;    // pitch factor on the layer's frequencies
  float gain;
  float pan;
  double gate;       // gate length (seconds)
  uint32_t seed;
};

// The level of an attack-decay-sustain-release envelope at time t (seconds).
struct Envelope {
  // Attack, decay, sustain level, gate and release, in the order EnvelopeOf fills them. All but
  // `s` are seconds.
  double a, d, s, g, r;
  double Gate(double t) const {
    if (t < a) return t / a;
    t -= a;
    // The fall from 1 to the sustain level is quadratic, fast at first and flat at the end, so it
    // meets the sustain without a corner.
    if (t < d) { double x = 1.0 - t / d; return s + (1.0 - s) * x * x; }
    return s;
  }
  double operator()(double t) const {
    if (t < g) return Gate(t);
    double x = (t - g) / r;
    if (x >= 1.0) return 0.0;
    // The release starts from the level actually reached. With an attack of 0.1 s and a gate of
    // 0.05 s that is 0.5, so a short note fades from there instead of jumping. Halfway through the
    // release a quarter of the level is left.
    double lv = Gate(g);
    return lv * (1.0 - x) * (1.0 - x);
  }
};

// The lower limits keep the divisions by attack, decay and release away from zero and soften edges
// that would click. MakePlan repeats the 0.002 s release limit when it measures the clip, so the
// two must change together.
Envelope EnvelopeOf(const Voice& v) {
  const SynthLayer& L = *v.layer;
  Envelope env{std::max(0.001, static_cast<double>(L.attack)), std::max(0.0, static_cast<double>(L.decay)),
               L.sustain, std::max(0.0, v.gate), std::max(0.002, static_cast<double>(L.release))};
  if (env.d <= 0) env.d = 1e-6;
  return env;
}

// Frames [first, first + count) of a clip of `frames` frames that the voice sounds in.
struct Span {
  size_t first = 0, count = 0;
};
// The extra frame covers the very end of the release: 0.25 s gate plus 0.25 s release at 44100 Hz
// gives 22050 + 1 frames. A voice that starts after the clip's end gets a count of 0.
Span SpanOf(const Voice& v, size_t frames, int fs) {
  const Envelope env = EnvelopeOf(v);
  const size_t first = static_cast<size_t>(std::llround(v.start * fs));
  if (first >= frames) return {first, 0};
  return {first, std::min(frames - first, static_cast<size_t>(std::ceil((env.g + env.r) * fs)) + 1)};
}

// Adds the voice to the window [w0, w0 + outFrames) of a clip of `frames` frames, held in
// `out`. The voice is computed from its start whatever the window, so every window gets
// the very samples a whole-clip render would.
void RenderVoice(const Voice& v, float* out, size_t w0, size_t outFrames, size_t frames, int channels, int fs) {
  const SynthLayer& L = *v.layer;
  const Envelope env = EnvelopeOf(v);
  const double length = env.g + env.r;
  const Span span = SpanOf(v, frames, fs);
  const size_t first = span.first;
  if (span.count == 0 || first >= w0 + outFrames || first + span.count <= w0) return;
  // Counted from the voice's first frame, not the window's, because phases, filters and noise have
  // to be run up from the start. The test above ensures that the voice begins before the window
  // ends, so the subtraction cannot wrap.
  const size_t count = std::min(span.count, w0 + outFrames - first);

  const double f0 = L.freqStart * v.freqMul, f1 = L.freqEnd * v.freqMul;
  const double sweepT = L.sweepTime > 0 ? L.sweepTime : length;
  const bool sweeping = f0 != f1;
  const double ratio = (f0 > 0 && f1 > 0) ? f1 / f0 : 1.0;

  const bool lp = L.lowpassStart > 0, hp = L.highpassStart > 0;
  Svf lowF, highF;
  const bool lpSweep = lp && L.lowpassStart != L.lowpassEnd;
  const bool hpSweep = hp && L.highpassStart != L.highpassEnd;
  // Moves the cutoff by equal ratios over the same time as the pitch sweep and then holds the end
  // value: from 200 to 800 Hz it stands at 400 halfway. It needs a start above 0, which `lp` and
  // `hp` guarantee.
  auto cutoff = [&](float a, float b, double t) {
    double x = std::min(1.0, t / sweepT);
    return a * std::pow(static_cast<double>(b) / a, x);
  };
  if (lp) lowF.Set(L.lowpassStart, L.q, fs);
  if (hp) highF.Set(L.highpassStart, L.q, fs);

  const int uni = std::max(1, L.unison);
  double phase[8], detuneMul[8];
  Rng rng(v.seed);
  for (int u = 0; u < uni; ++u) {
    // Spreads the copies evenly around the true pitch: three copies with a detune of 10 sit at -5,
    // 0 and +5 cents.
    double cents = uni > 1 ? L.detune * (static_cast<double>(u) / (uni - 1) - 0.5) : 0.0;
    detuneMul[u] = std::pow(2.0, cents / 1200.0);
    // Copies get random phases so that they don't all start in step; a single oscillator starts at
    // 0, without a random draw.
    phase[u] = uni > 1 ? (rng.Next() >> 8) / 16777216.0 : 0.0;
  }
  // Copies out of step add up in power rather than amplitude, hence the square root: four copies
  // play at half level each.
  const double uniGain = 1.0 / std::sqrt(static_cast<double>(uni));
  // Drawn after the phases and for tones too. The order and number of draws decide the noise, so
  // moving this line changes the samples.
  float held = rng.Signed();
  double holdPhase = 0;

  const double drive = L.drive;
  // Scales the saturation curve so that an input of 1 still comes out as 1, whatever the drive.
  const double driveNorm = drive > 0 ? 1.0 / std::tanh(1.0 + drive) : 1.0;
  double panL = 1, panR = 1;
  if (channels == 2) {
    // Constant-power panning, scaled so that a centred voice has a factor of 1 in both channels,
    // as in mono. Hard left gives about 1.414 and 0.
    double p = (std::clamp(static_cast<double>(v.pan), -1.0, 1.0) + 1.0) * 0.25 * 3.141592653589793;
    panL = std::cos(p) * 1.41421356;
    panR = std::sin(p) * 1.41421356;
  }
  const double gain = static_cast<double>(v.gain) * L.volume * uniGain;
  const double invFs = 1.0 / fs;
  double freq = f0;

  // Pitch, filters and the envelope move at block rate (the envelope interpolated).
  constexpr size_t kBlock = 16;
  double f = freq, envNow = 0, envStep = 0;
  for (size_t n = 0; n < count; ++n) {
    const double t = n * invFs;
    // `n` counts from the voice's start, so the blocks fall on the same frames whichever window is
    // rendered.
    if ((n % kBlock) == 0) {
      if (sweeping) {
        double x = std::min(1.0, t / sweepT);
        // Equal ratios per unit of time sound like an even glide, but they cannot start from or
        // reach 0, so a sweep with a zero end goes in a straight line.
        freq = L.linearSweep || f0 <= 0 || f1 <= 0 ? f0 + (f1 - f0) * x : f0 * std::pow(ratio, x);
      }
      f = freq;
      // Works on a fresh copy of `freq` each block, so the vibrato swings around the swept pitch
      // and does not add up.
      if (L.vibratoDepth != 0) f *= std::pow(2.0, L.vibratoDepth / 12.0 * std::sin(kTwoPi * L.vibratoRate * t));
      if (lpSweep) lowF.Set(cutoff(L.lowpassStart, L.lowpassEnd, t), L.q, fs);
      if (hpSweep) highF.Set(cutoff(L.highpassStart, L.highpassEnd, t), L.q, fs);
      envNow = env(t);
      envStep = (env(t + kBlock * invFs) - envNow) / kBlock;
    } else {
      envNow += envStep;
    }
    double s = 0;
    if (L.wave == Wave::Noise) {
      // Sample-and-hold noise: a new random value each time the phase passes 1, so 4410 Hz at a
      // sample rate of 44100 holds each for about ten samples. At 0 a new value is drawn for every
      // sample.
      if (f > 0) {
        holdPhase += f * invFs;
        if (holdPhase >= 1.0) { holdPhase -= std::floor(holdPhase); held = rng.Signed(); }
        s = held;
      } else {
        s = rng.Signed();
      }
    } else {
      for (int u = 0; u < uni; ++u) {
        // The cap at half a cycle per sample means that one subtraction is enough to wrap the
        // phase below, and it keeps the two correction zones of PolyBlep from overlapping.
        const double dt = std::min(0.5, f * detuneMul[u] * invFs);
        double& ph = phase[u];
        switch (L.wave) {
          case Wave::Sine: s += std::sin(kTwoPi * ph); break;
          case Wave::Triangle: s += ph < 0.5 ? 4.0 * ph - 1.0 : 3.0 - 4.0 * ph; break;
          case Wave::Saw: s += 2.0 * ph - 1.0 - PolyBlep(ph, dt); break;
          case Wave::Square: {
            double duty = std::clamp(static_cast<double>(L.duty), 0.05, 0.95);
            double sq = ph < duty ? 1.0 : -1.0;
            // A square has two jumps: up at phase 0 and down at `duty`. The second is corrected
            // with a phase shifted so that the wrap falls on it: with a duty of 0.25, phase 0.25
            // becomes 0.
            sq += PolyBlep(ph, dt);
            double t2 = ph + 1.0 - duty;
            t2 -= std::floor(t2);
            sq -= PolyBlep(t2, dt);
            s += sq;
            break;
          }
          default: break;
        }
        ph += dt;
        if (ph >= 1.0) ph -= 1.0;
      }
    }
    double hi;
    // The order shapes the sound: filters, then saturation, then tremolo and envelope. With the
    // envelope last, a fading note keeps its amount of distortion, and the filter's ringing fades
    // with it.
    if (lp) s = lowF.Process(s, hi);
    if (hp) { highF.Process(s, hi); s = hi; }
    if (drive > 0) s = std::tanh(s * (1.0 + drive)) * driveNorm;
    // Begins at full level and dips by the depth: at 0.5 it swings between 1 and 0.5.
    if (L.tremoloDepth > 0) s *= 1.0 - L.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * L.tremoloRate * t));
    s *= envNow * gain;
    // Skips only the writing. Everything above had to run to bring the state up to the window.
    if (first + n < w0) continue;
    const size_t at = (first + n - w0) * static_cast<size_t>(channels);
    if (channels == 2) {
      out[at] += static_cast<float>(s * panL);
      out[at + 1] += static_cast<float>(s * panR);
    } else {
      out[at] += static_cast<float>(s);
    }
  }
}

// Renders into a whole clip, treated as a single window that starts at frame 0.
void RenderVoice(const Voice& v, std::vector<float>& buf, int channels, int fs) {
  const size_t frames = buf.size() / static_cast<size_t>(channels);
  RenderVoice(v, buf.data(), 0, frames, frames, channels, fs);
}

// Adds one voice per repeat, each with its own start, pitch, level and seed. A negative `gate`
// means the layer's own duration. `L` is kept by address, so it must be the recipe's own layer and
// not a temporary.
void AddLayerVoices(const SynthLayer& L, double offset, double freqMul, float gain, float pan, uint32_t seed,
                    double gate, std::vector<Voice>& out) {
  for (int r = 0; r < std::max(1, L.repeat); ++r) {
    Voice v;
    v.layer = &L;
    v.start = offset + L.start + L.interval * r;
    v.freqMul = freqMul * std::pow(2.0, L.repeatTranspose * r / 12.0);
    // Gain and transpose build up from repeat to repeat: a repeatGain of 0.5 gives 1, 0.5, 0.25.
    v.gain = gain * std::pow(L.repeatGain, static_cast<float>(r));
    v.pan = std::clamp(pan + L.pan, -1.f, 1.f);
    v.gate = gate >= 0 ? gate : L.duration;
    // The repeat number goes into the seed, so repeated noise bursts are not copies of one
    // another.
    v.seed = Mix(seed, static_cast<uint32_t>(r) + L.seed * 7919u);
    out.push_back(v);
  }
}

// Walks each part over the whole tune, reusing its steps from the beginning when they run out. A
// token is tried as rest or hold, hit, note name, chord and finally chord digit; ValidToken has
// made sure that nothing else arrives.
void AddMusicVoices(const SoundRecipe& r, uint32_t seed, std::vector<Voice>& out) {
  const SynthMusic& m = r.music;
  const int total = m.TotalSteps();
  const double step = m.StepSeconds();
  for (size_t pi = 0; pi < m.parts.size(); ++pi) {
    const SynthPart& p = m.parts[pi];
    const size_t n = p.steps.size();
    const double tr = std::pow(2.0, p.transpose / 12.0);
    const SynthLayer& L = p.instrument;
    for (int s = 0; s < total; ++s) {
      const std::string& tok = p.steps[static_cast<size_t>(s) % n];
      // A hold makes no voice itself; the note before it has already counted it by looking ahead.
      // After a rest it is therefore silent.
      if (tok == "." || tok == "-") continue;
      // Counts the steps the note lasts, so "C5 - - E5" gives 3. The look-ahead wraps with the
      // part's pattern but stops at the end of the tune.
      int holds = 1;
      while (s + holds < total && p.steps[static_cast<size_t>(s + holds) % n] == "-") ++holds;
      const double at = s * step;
      const uint32_t vs = Mix(seed, static_cast<uint32_t>(pi * 100003u + static_cast<uint32_t>(s)));
      if (tok == "x" || tok == "X") {
        // A hit passes -1 and so rings for the instrument's own duration, whatever holds follow
        // it.
        AddLayerVoices(L, at, tr, p.volume * (tok == "X" ? 1.f : 0.6f), p.pan, vs, -1, out);
        continue;
      }
      // The gate closes 4 ms early so that the next note is set off from this one. At 120 bpm and
      // 4 steps a beat a step is 0.125 s, and a note of three steps gets 0.371 s.
      const double gate = std::max(0.01, holds * step - 0.004);
      // Frequencies relative to the instrument's own start frequency keep its sweep shape.
      const double base = L.freqStart > 0 ? L.freqStart : 440.0;
      float hz;
      // A note name carries its own octave, so the part's `octave` has no effect on it; that
      // setting counts for chords and digits.
      if (NoteFrequency(tok, hz)) {
        AddLayerVoices(L, at, hz / base * tr, p.volume, p.pan, vs, gate, out);
        continue;
      }
      int rootPc = 0;
      // Without a chord list, digits and "c" play a C major triad.
      std::vector<int> tones{0, 4, 7};
      if (!m.chords.empty()) {
        // The chord changes once per bar and the list repeats: with 16 steps a bar, step 16 takes
        // the second chord.
        const std::string& ch = m.chords[static_cast<size_t>(s / m.StepsPerBar()) % m.chords.size()];
        ParseChord(ch, rootPc, tones);
      }
      const int rootMidi = 12 * (p.octave + 1) + rootPc;
      auto midiHz = [](int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); };
      if (tok == "c") {
        // Shares the level among the tones by power, so a chord of four plays each at half the
        // part's volume.
        const float g = p.volume / std::sqrt(static_cast<float>(tones.size()));
        for (size_t k = 0; k < tones.size(); ++k)
          AddLayerVoices(L, at, midiHz(rootMidi + tones[k]) / base * tr, g, p.pan, Mix(vs, static_cast<uint32_t>(k)), gate, out);
        continue;
      }
      const int idx = tok[0] - '0';
      const int nt = static_cast<int>(tones.size());
      // Digits past the last chord tone climb by octaves. Over C major in octave 4, "4" gives tone
      // 1 and one octave up: 60 + 4 + 12 = 76.
      const int midi = rootMidi + tones[static_cast<size_t>(idx % nt)] + 12 * (idx / nt);
      AddLayerVoices(L, at, midiHz(midi) / base * tr, p.volume, p.pan, vs, gate, out);
    }
  }
}

// Adds decaying repeats to each channel in place. With feedback 0.5 and mix 0.4 they come at 0.4,
// 0.2 and 0.1 of the original.
void ApplyEcho(std::vector<float>& buf, int channels, int fs, float delay, float feedback, float mix) {
  const size_t frames = buf.size() / static_cast<size_t>(channels);
  for (int c = 0; c < channels; ++c) {
    // The right channel is a little later, for width.
    size_t d = static_cast<size_t>(std::llround((delay + (c == 1 ? 0.011 : 0.0)) * fs));
    // A channel whose delay rounds to nothing or exceeds the clip is left dry.
    if (d == 0 || d >= frames) continue;
    std::vector<float> wet(frames, 0.f);
    for (size_t i = d; i < frames; ++i) {
      float in = buf[(i - d) * channels + c];
      // Reads back its own earlier output, which is what makes the echo repeat. `buf` is changed
      // only afterwards, because mixing it in during this pass would feed the echo back twice.
      wet[i] = in + feedback * wet[i - d];
    }
    for (size_t i = 0; i < frames; ++i) buf[i * channels + c] += mix * wet[i];
  }
}

// What a recipe sounds as, before any sample: its voices, channels and length.
struct Plan {
  std::vector<Voice> voices;
  int channels = 1;
  double loopLength = 0;  // seconds; 0 unless the clip loops
  size_t frames = 0;      // frames rendered before a loop is folded
  size_t clipFrames = 0;  // frames of the finished clip
};

// Decides everything but the samples. ShapeOf and RenderRecipe both rely on it, so a clip's
// announced shape matches the rendered one.
Plan MakePlan(const SoundRecipe& r, int fs) {
  Plan p;
  const uint32_t seed = Hash(r.name);
  for (size_t i = 0; i < r.layers.size(); ++i)
    AddLayerVoices(r.layers[i], 0, 1.0, 1.f, 0.f, Mix(seed, static_cast<uint32_t>(i)), -1, p.voices);
  if (r.hasMusic) AddMusicVoices(r, Mix(seed, 0xabcdefu), p.voices);

  // One voice off the centre is enough to make the clip stereo, even if the recipe doesn't ask for
  // it.
  bool stereo = r.stereo;
  for (auto& v : p.voices)
    if (v.pan != 0) stereo = true;
  p.channels = stereo ? 2 : 1;

  double end = 0;
  for (auto& v : p.voices)
    end = std::max(end, v.start + v.gate + std::max(0.002, static_cast<double>(v.layer->release)));
  double echoTail = 0;
  if (r.echoMix > 0 && r.echoDelay > 0) {
    // Counts the repeats until an echo has dropped to a thousandth: feedback 0.5 needs 10. With a
    // delay of 0.12 s that makes 0.12 * 11 + 0.011 = 1.331 s of tail. The 0.011 s is the right
    // channel's extra delay in ApplyEcho.
    double repeats = r.echoFeedback > 0 ? std::ceil(std::log(0.001) / std::log(r.echoFeedback)) : 1.0;
    echoTail = std::min(3.0, r.echoDelay * (repeats + 1) + 0.011);
  }
  // A tune loops on its exact step grid, even if notes ring on past it; without music the loop
  // ends with the last voice.
  if (r.loop) p.loopLength = r.hasMusic ? r.music.TotalSteps() * r.music.StepSeconds() : end;
  const double length = std::max(end, p.loopLength) + r.tail + echoTail;
  p.frames = static_cast<size_t>(std::ceil(length * fs));
  p.clipFrames = r.loop && p.loopLength > 0 ? static_cast<size_t>(std::llround(p.loopLength * fs)) : p.frames;
  return p;
}

// FNV-1a over the bits of every value that decides the samples.
struct Fingerprint {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) { h ^= b[i]; h *= 1099511628211ull; }
  }
  template <class T>
  void Add(T v) { Bytes(&v, sizeof v); }
  // The length goes first, so that "ab", "c" and "a", "bc" hash differently. The lists in
  // RecipeFingerprint are preceded by their sizes for the same reason.
  void Add(const std::string& s) { Add(s.size()); Bytes(s.data(), s.size()); }
  void Add(const SynthLayer& L) {
    // A new field in SynthLayer must be added here too, or the clip cache would keep
    // samples of the recipe before the change.
    static_assert(sizeof(SynthLayer) == 124, "add the new SynthLayer field to the fingerprint");
    Add(static_cast<int>(L.wave)); Add(L.freqStart); Add(L.freqEnd); Add(L.linearSweep); Add(L.sweepTime);
    Add(L.start); Add(L.duration); Add(L.attack); Add(L.decay); Add(L.sustain); Add(L.release); Add(L.volume);
    Add(L.pan); Add(L.duty); Add(L.vibratoRate); Add(L.vibratoDepth); Add(L.tremoloRate); Add(L.tremoloDepth);
    Add(L.lowpassStart); Add(L.lowpassEnd); Add(L.highpassStart); Add(L.highpassEnd); Add(L.q); Add(L.drive);
    Add(L.repeat); Add(L.interval); Add(L.repeatGain); Add(L.repeatTranspose); Add(L.unison); Add(L.detune);
    Add(L.seed);
  }
};

}  // namespace

ClipShape ShapeOf(const SoundRecipe& r, int fs) {
  Plan p = MakePlan(r, fs);
  return ClipShape{p.channels, p.clipFrames, r.loop};
}

// `track` is left out, as it does not affect the samples. A new recipe, music or part field that
// does must be added here by hand; only SynthLayer has a size check to remind of it.
uint64_t RecipeFingerprint(const SoundRecipe& r, int fs) {
  Fingerprint f;
  // Lets a change in the rendering code alter every fingerprint although the recipes stay the
  // same.
  f.Add(kSynthVersion);
  f.Add(fs);
  f.Add(r.name);  // seeds the noise
  f.Add(r.layers.size());
  for (auto& L : r.layers) f.Add(L);
  f.Add(r.hasMusic);
  if (r.hasMusic) {
    const SynthMusic& m = r.music;
    f.Add(m.bpm); f.Add(m.stepsPerBeat); f.Add(m.beatsPerBar); f.Add(m.bars);
    f.Add(m.chords.size());
    for (auto& c : m.chords) f.Add(c);
    f.Add(m.parts.size());
    for (auto& p : m.parts) {
      f.Add(p.instrument);
      f.Add(p.steps.size());
      for (auto& s : p.steps) f.Add(s);
      f.Add(p.octave); f.Add(p.volume); f.Add(p.pan); f.Add(p.transpose);
    }
  }
  f.Add(r.peak); f.Add(r.stereo); f.Add(r.loop); f.Add(r.tail);
  f.Add(r.echoDelay); f.Add(r.echoFeedback); f.Add(r.echoMix);
  return f.h;
}

AudioClip RenderRecipe(const SoundRecipe& r, int fs) {
  AudioClip clip;
  clip.name = r.name;
  clip.sampleRate = fs;
  clip.loopable = r.loop;
  Plan plan = MakePlan(r, fs);
  const std::vector<Voice>& voices = plan.voices;
  clip.channels = plan.channels;
  // Floats leave room for voices that add up beyond 1; the scaling at the end brings them back
  // into range.
  std::vector<float> buf(plan.frames * static_cast<size_t>(clip.channels), 0.f);

  // Many voices (a tune) are rendered in a fixed number of groups on their own threads and
  // summed in order, so the result is the same on every machine.
  // The first group goes straight into the clip; the others are rendered a window of
  // the clip at a time (kWindows of them), so they need a window's buffer each rather
  // than a whole clip's: a tune's render peaks at little more than its own samples.
  constexpr size_t kGroups = 4, kWindows = 8;
  if (voices.size() >= 64) {
    const size_t ch = static_cast<size_t>(clip.channels);
    const size_t frames = plan.frames;
    // Rounded up so that the windows cover the whole clip: 1001 frames give windows of 126, the
    // last one shorter.
    const size_t window = std::max<size_t>(1, (frames + kWindows - 1) / kWindows);
    std::vector<std::vector<float>> part(kGroups - 1, std::vector<float>(window * ch, 0.f));
    std::vector<Span> spans(voices.size());
    for (size_t i = 0; i < voices.size(); ++i) spans[i] = SpanOf(voices[i], frames, fs);
    // Group 0 takes voices 0, 4, 8 and so on, and writes to `buf` while the other groups work in
    // their own buffers on the first window.
    std::thread lead([&] {
      for (size_t i = 0; i < voices.size(); i += kGroups) RenderVoice(voices[i], buf, clip.channels, fs);
    });
    for (size_t w0 = 0; w0 < frames; w0 += window) {
      const size_t n = std::min(window, frames - w0);
      std::vector<std::thread> pool;
      for (size_t g = 1; g < kGroups; ++g)
        pool.emplace_back([&, g] {
          std::vector<float>& p = part[g - 1];
          std::fill(p.begin(), p.end(), 0.f);
          for (size_t i = g; i < voices.size(); i += kGroups)
            if (spans[i].count && spans[i].first < w0 + n && spans[i].first + spans[i].count > w0)
              RenderVoice(voices[i], p.data(), w0, n, frames, clip.channels, fs);
        });
      for (auto& th : pool) th.join();
      // The first group must be complete before anything is added to `buf`: until then its thread
      // is still writing there, and its samples have to come first in the sum.
      if (w0 == 0) lead.join();
      // Summed in group order, as a whole-clip render would.
      for (auto& p : part)
        for (size_t i = 0; i < n * ch; ++i) buf[w0 * ch + i] += p[i];
    }
    // Needed when the clip has no frames and the loop never ran: destroying a thread that was not
    // joined ends the program.
    if (lead.joinable()) lead.join();
  } else {
    for (auto& v : voices) RenderVoice(v, buf, clip.channels, fs);
  }
  // Comes before the fold, so that echoes ringing past the loop point are carried to the start as
  // well.
  if (r.echoMix > 0 && r.echoDelay > 0) ApplyEcho(buf, clip.channels, fs, r.echoDelay, r.echoFeedback, r.echoMix);

  if (plan.clipFrames != plan.frames) {
    // Whatever rings past the loop point is what the previous pass carries into the
    // start: fold it back so the seam is inaudible.
    const size_t loopSamples = plan.clipFrames * static_cast<size_t>(clip.channels);
    // The modulo handles tails longer than the loop itself: with 1000 loop samples, sample 2300 is
    // added to 300. The loop length is a whole number of frames, so left stays left and right
    // stays right.
    for (size_t i = loopSamples; i < buf.size(); ++i) buf[i % loopSamples] += buf[i];
    buf.resize(loopSamples);
  }

  // Measured after the fold, which can raise the peak. One factor for both channels keeps the
  // stereo balance: a peak of 1.6 with a target of 0.8 halves everything. A silent clip is left as
  // it is, avoiding a division by zero.
  float peak = 0;
  for (float s : buf) peak = std::max(peak, std::fabs(s));
  const float k = peak > 1e-9f ? r.peak / peak : 1.f;
  clip.samples.resize(buf.size());
  for (size_t i = 0; i < buf.size(); ++i) clip.samples[i] = ToPcm16(buf[i] * k);
  return clip;
}

}  // namespace engine
