/*
 * Turns recipe JSON into a RecipeBook, stopping at the first bad field with a message that says
 * where it is. ParseRecipeBook checks the top level and the instruments, then hands each sound to
 * ParseRecipe, which follows its "base" chain and sends layers to ParseLayer and tunes to
 * ParseMusic. Inheritance works by writing into one object: the base or used instrument fills it
 * first, and the own fields then overwrite what they name. A Ctx travels along with the instrument
 * table, the current place and the first error. Range checks here are relied on by the renderer in
 * Synth.cpp, so a limit cannot be loosened on one side alone.
 */
#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

float SynthLayer::Length() const {
  float one = duration + release;
  int n = std::max(1, repeat);
  return start + interval * static_cast<float>(n - 1) + one;
}

// An explicit bar count wins even if it cuts a part short. Otherwise the longest of the chord
// progression and the parts decides: four chords at 16 steps a bar make 64 steps, but a part of 80
// steps stretches the tune to 80.
int SynthMusic::TotalSteps() const {
  if (bars > 0) return bars * StepsPerBar();
  size_t longest = chords.size() * static_cast<size_t>(StepsPerBar());
  for (auto& p : parts) longest = std::max(longest, p.steps.size());
  return static_cast<int>(longest);
}

// Reads a letter in either case, any number of accidentals and a whole octave that may be
// negative. `hz` is written only on success. The two-character minimum keeps the one-character
// step tokens ("c", "x", digits) from being taken for notes.
bool NoteFrequency(const std::string& note, float& hz) {
  if (note.size() < 2) return false;
  static const int kPc[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char l = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
  if (l < 'A' || l > 'G') return false;
  int pc = kPc[l - 'A'];
  size_t i = 1;
  while (i < note.size() && (note[i] == '#' || note[i] == 'b')) {
    pc += note[i] == '#' ? 1 : -1;
    ++i;
  }
  if (i >= note.size()) return false;
  int octave = 0;
  bool neg = false;
  if (note[i] == '-') { neg = true; ++i; }
  if (i >= note.size()) return false;
  for (; i < note.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(note[i]))) return false;
    octave = octave * 10 + (note[i] - '0');
  }
  if (neg) octave = -octave;
  // The pitch class may lie outside 0..11 here and still come out right: Cb4 gives 12 * 5 - 1 =
  // 59, the same key as B3. A4 gives 60 + 9 = 69, which the next line maps to 440 Hz.
  int midi = 12 * (octave + 1) + pc;
  hz = 440.f * std::pow(2.f, (static_cast<float>(midi) - 69.f) / 12.f);
  return true;
}

// Takes one root letter with at most one accidental, and the rest must match a known suffix
// exactly. The tones are semitones above the root, so the "add9" entry 14 lies beyond the octave.
// `rootPc` may already be changed when an unknown suffix makes this return false.
bool ParseChord(const std::string& chord, int& rootPc, std::vector<int>& tones) {
  if (chord.empty()) return false;
  static const int kPc[7] = {9, 11, 0, 2, 4, 5, 7};
  char l = static_cast<char>(std::toupper(static_cast<unsigned char>(chord[0])));
  if (l < 'A' || l > 'G') return false;
  rootPc = kPc[l - 'A'];
  size_t i = 1;
  if (i < chord.size() && (chord[i] == '#' || chord[i] == 'b')) {
    rootPc += chord[i] == '#' ? 1 : -1;
    ++i;
  }
  // Brings accidentals at the edge back into 0..11: Cb is -1 and becomes 11, B# is 12 and becomes
  // 0.
  rootPc = (rootPc + 12) % 12;
  std::string q = chord.substr(i);
  if (q.empty()) tones = {0, 4, 7};
  else if (q == "m") tones = {0, 3, 7};
  else if (q == "7") tones = {0, 4, 7, 10};
  else if (q == "maj7") tones = {0, 4, 7, 11};
  else if (q == "m7") tones = {0, 3, 7, 10};
  else if (q == "sus2") tones = {0, 2, 7};
  else if (q == "sus4") tones = {0, 5, 7};
  else if (q == "dim") tones = {0, 3, 6};
  else if (q == "add9") tones = {0, 4, 7, 14};
  else return false;
  return true;
}

namespace {

// State shared by the nested parse functions for one instrument or sound. Callers extend `where`
// on the way down and put it back on success; after a failure it stays, as parsing ends there.
struct Ctx {
  const json* instruments = nullptr;
  std::string where;  // "sound 'jump' layer 2"
  std::string error;
  // Returns false so that callers can write `return c.Fail(...)`. The first message is kept, since
  // it names the innermost place.
  bool Fail(const std::string& what) {
    if (error.empty()) error = where + ": " + what;
    return false;
  }
};

bool GetFloat(Ctx& c, const json& v, const char* field, float& out) {
  if (!v.is_number()) return c.Fail(std::string("field '") + field + "' must be a number");
  out = v.get<float>();
  // A number can be valid JSON and still be too large for a float, 1e39 for example, so the test
  // comes after the conversion.
  if (!std::isfinite(out)) return c.Fail(std::string("field '") + field + "' is not finite");
  return true;
}
// A single number becomes a range with equal ends, which the renderer recognises as "no sweep" by
// comparing the two.
bool GetRange(Ctx& c, const json& v, const char* field, float& a, float& b) {
  if (v.is_array()) {
    if (v.size() != 2 || !v[0].is_number() || !v[1].is_number())
      return c.Fail(std::string("field '") + field + "' must be a number or [from, to]");
    a = v[0].get<float>();
    b = v[1].get<float>();
    return true;
  }
  if (!GetFloat(c, v, field, a)) return false;
  b = a;
  return true;
}
bool GetPair(Ctx& c, const json& v, const char* field, float& a, float& b) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    return c.Fail(std::string("field '") + field + "' must be [a, b]");
  a = v[0].get<float>();
  b = v[1].get<float>();
  return true;
}

// `L` is both input and output: fields not named in `j` keep the value they came in with, be it a
// default or one from the used instrument. The checks after the loop therefore see the merged
// layer. They also run for each nested instrument, so an instrument has to be valid without the
// fields its user adds.
bool ParseLayer(Ctx& c, const json& j, SynthLayer& L, int depth = 0) {
  if (!j.is_object()) return c.Fail("a layer must be an object");
  if (depth > 8) return c.Fail("instruments use each other in a circle");
  // The instrument goes in before the loop because the loop visits keys in sorted order, where
  // "attack" comes before "use"; handled inside the loop, it would overwrite own fields already
  // read.
  if (auto it = j.find("use"); it != j.end()) {
    if (!it->is_string()) return c.Fail("field 'use' must be an instrument name");
    std::string n = it->get<std::string>();
    if (!c.instruments || !c.instruments->contains(n)) return c.Fail("unknown instrument '" + n + "'");
    // The depth limit ends a circle such as a using b using a. A straight chain of up to eight
    // uses still passes.
    if (!ParseLayer(c, (*c.instruments)[n], L, depth + 1)) return false;
  }
  for (auto& [k, v] : j.items()) {
    const char* f = k.c_str();
    if (k == "use") continue;
    if (k == "wave") {
      std::string w = v.is_string() ? v.get<std::string>() : "";
      if (w == "sine") L.wave = Wave::Sine;
      else if (w == "square") L.wave = Wave::Square;
      else if (w == "saw") L.wave = Wave::Saw;
      else if (w == "triangle") L.wave = Wave::Triangle;
      else if (w == "noise") L.wave = Wave::Noise;
      else return c.Fail("field 'wave' must be sine, square, saw, triangle or noise");
    } else if (k == "freq") {
      if (!GetRange(c, v, f, L.freqStart, L.freqEnd)) return false;
      // Zero is let through here because it is meaningful for noise, and "wave" may not have been
      // read yet. The check for tones waits until the whole layer is known.
      if (L.freqStart < 0 || L.freqEnd < 0) return c.Fail("field 'freq' must not be negative");
    } else if (k == "sweep") {
      std::string s = v.is_string() ? v.get<std::string>() : "";
      if (s == "exp") L.linearSweep = false;
      else if (s == "linear") L.linearSweep = true;
      else return c.Fail("field 'sweep' must be exp or linear");
    } else if (k == "sweepTime") { if (!GetFloat(c, v, f, L.sweepTime)) return false; }
    else if (k == "start") { if (!GetFloat(c, v, f, L.start)) return false; }
    else if (k == "duration") { if (!GetFloat(c, v, f, L.duration)) return false; }
    else if (k == "attack") { if (!GetFloat(c, v, f, L.attack)) return false; }
    else if (k == "decay") { if (!GetFloat(c, v, f, L.decay)) return false; }
    else if (k == "sustain") { if (!GetFloat(c, v, f, L.sustain)) return false; }
    else if (k == "release") { if (!GetFloat(c, v, f, L.release)) return false; }
    else if (k == "volume") { if (!GetFloat(c, v, f, L.volume)) return false; }
    else if (k == "pan") { if (!GetFloat(c, v, f, L.pan)) return false; }
    else if (k == "duty") { if (!GetFloat(c, v, f, L.duty)) return false; }
    else if (k == "vibrato") { if (!GetPair(c, v, f, L.vibratoRate, L.vibratoDepth)) return false; }
    else if (k == "tremolo") { if (!GetPair(c, v, f, L.tremoloRate, L.tremoloDepth)) return false; }
    else if (k == "lowpass") { if (!GetRange(c, v, f, L.lowpassStart, L.lowpassEnd)) return false; }
    else if (k == "highpass") { if (!GetRange(c, v, f, L.highpassStart, L.highpassEnd)) return false; }
    else if (k == "q") { if (!GetFloat(c, v, f, L.q)) return false; }
    else if (k == "drive") { if (!GetFloat(c, v, f, L.drive)) return false; }
    else if (k == "repeat") {
      if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 64) return c.Fail("field 'repeat' must be 1..64");
      L.repeat = v.get<int>();
    } else if (k == "interval") { if (!GetFloat(c, v, f, L.interval)) return false; }
    else if (k == "repeatGain") { if (!GetFloat(c, v, f, L.repeatGain)) return false; }
    else if (k == "repeatTranspose") { if (!GetFloat(c, v, f, L.repeatTranspose)) return false; }
    else if (k == "unison") {
      // Eight is also the size of the per-copy arrays `phase` and `detuneMul` in RenderVoice; a
      // higher limit here would write past their ends unless they grow too.
      if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 8) return c.Fail("field 'unison' must be 1..8");
      L.unison = v.get<int>();
    } else if (k == "detune") { if (!GetFloat(c, v, f, L.detune)) return false; }
    else if (k == "seed") {
      if (!v.is_number_unsigned()) return c.Fail("field 'seed' must be a whole number");
      L.seed = v.get<uint32_t>();
    } else return c.Fail("unknown field '" + k + "'");
  }
  if (L.duration < 0 || L.attack < 0 || L.decay < 0 || L.release < 0 || L.start < 0 || L.interval < 0)
    return c.Fail("times must not be negative");
  // Either time may be zero by itself: a release alone, or a gate with no release, still makes a
  // layer.
  if (L.duration + L.release <= 0) return c.Fail("the layer has no length");
  if (L.sustain < 0 || L.sustain > 1) return c.Fail("field 'sustain' must be 0..1");
  // A tone's exponential sweep multiplies by the ratio of the two frequencies, which has no
  // meaning if either is zero.
  if (L.wave != Wave::Noise && (L.freqStart <= 0 || L.freqEnd <= 0)) return c.Fail("a tone needs a frequency above 0");
  return true;
}

// Splits on any whitespace. A bar line needs spaces around it and takes no step, so "C5 - | E5"
// gives three steps.
std::vector<std::string> SplitSteps(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string tok;
  while (in >> tok) {
    if (tok == "|") continue;  // bar lines for the reader
    out.push_back(tok);
  }
  return out;
}

// Has to accept the same tokens as AddMusicVoices understands. That function takes whatever is not
// a rest, hold, hit, note or "c" to be a digit, so a new token must be taught to both.
bool ValidToken(const std::string& t) {
  if (t == "." || t == "-" || t == "c" || t == "x" || t == "X") return true;
  if (t.size() == 1 && std::isdigit(static_cast<unsigned char>(t[0]))) return true;
  float hz;
  return NoteFrequency(t, hz);
}

// Expects `m` to hold defaults, as the caller resets it first. Tempo and metre are checked after
// the loop, once all fields are in.
bool ParseMusic(Ctx& c, const json& j, SynthMusic& m) {
  if (!j.is_object()) return c.Fail("field 'music' must be an object");
  std::string where = c.where;
  for (auto& [k, v] : j.items()) {
    if (k == "bpm") { if (!GetFloat(c, v, "bpm", m.bpm)) return false; }
    else if (k == "stepsPerBeat") { if (!v.is_number_integer()) return c.Fail("field 'stepsPerBeat' must be whole"); m.stepsPerBeat = v.get<int>(); }
    else if (k == "beatsPerBar") { if (!v.is_number_integer()) return c.Fail("field 'beatsPerBar' must be whole"); m.beatsPerBar = v.get<int>(); }
    else if (k == "bars") { if (!v.is_number_integer()) return c.Fail("field 'bars' must be whole"); m.bars = v.get<int>(); }
    else if (k == "chords") {
      if (!v.is_array()) return c.Fail("field 'chords' must be a list");
      for (auto& ch : v) {
        // The result of the parse is dropped; only the name is stored. AddMusicVoices parses it
        // again without looking at the return value, so a bad chord has to be stopped here.
        int pc;
        std::vector<int> tones;
        if (!ch.is_string() || !ParseChord(ch.get<std::string>(), pc, tones))
          return c.Fail("bad chord " + ch.dump());
        m.chords.push_back(ch.get<std::string>());
      }
    } else if (k == "parts") {
      if (!v.is_array()) return c.Fail("field 'parts' must be a list");
      int pi = 0;
      for (auto& pj : v) {
        // Built from the saved `where` each time, so the part numbers don't pile up: "sound 'BG'
        // part 0", then "sound 'BG' part 1".
        c.where = where + " part " + std::to_string(pi++);
        if (!pj.is_object()) return c.Fail("a part must be an object");
        SynthPart p;
        for (auto& [pk, pv] : pj.items()) {
          if (pk == "instrument") { if (!ParseLayer(c, pv, p.instrument)) return false; }
          else if (pk == "steps") {
            if (!pv.is_string()) return c.Fail("field 'steps' must be a string");
            p.steps = SplitSteps(pv.get<std::string>());
            for (auto& t : p.steps)
              if (!ValidToken(t)) return c.Fail("bad step '" + t + "'");
          } else if (pk == "octave") { if (!pv.is_number_integer()) return c.Fail("field 'octave' must be whole"); p.octave = pv.get<int>(); }
          else if (pk == "volume") { if (!GetFloat(c, pv, "volume", p.volume)) return false; }
          else if (pk == "pan") { if (!GetFloat(c, pv, "pan", p.pan)) return false; }
          else if (pk == "transpose") { if (!GetFloat(c, pv, "transpose", p.transpose)) return false; }
          else return c.Fail("unknown field '" + pk + "'");
        }
        // The renderer repeats a part by taking the step index modulo the number of steps, so an
        // empty list would divide by zero.
        if (p.steps.empty()) return c.Fail("a part needs steps");
        m.parts.push_back(std::move(p));
      }
      c.where = where;
    } else return c.Fail("unknown field '" + k + "'");
  }
  // Tempo and steps per beat are divisors in StepSeconds, and the steps per bar divide the step
  // index when the chord is looked up, so none of them may be zero.
  if (!(m.bpm > 0) || m.stepsPerBeat < 1 || m.beatsPerBar < 1 || m.bars < 0) return c.Fail("bad tempo or metre");
  if (m.parts.empty()) return c.Fail("music needs parts");
  return true;
}

// Layers hold frequencies and are multiplied (12 semitones double 440 to 880 Hz), while parts hold
// semitones and are added to. Filter cutoffs stay where they are, and noise at rate 0 stays white.
void Transpose(SoundRecipe& r, float semis) {
  if (semis == 0) return;
  float k = std::pow(2.f, semis / 12.f);
  for (auto& L : r.layers) {
    L.freqStart *= k;
    L.freqEnd *= k;
  }
  for (auto& p : r.music.parts) p.transpose += semis;
}

// Parses the base into the same `r` first, then lets the own fields change it. The chain is a
// straight line, so names are only ever added to `visiting`, and meeting one again means a circle.
bool ParseRecipe(Ctx& c, const std::string& name, const json& j, const json& all, SoundRecipe& r,
                 std::set<std::string>& visiting) {
  if (!j.is_object()) return c.Fail("a sound must be an object");
  r.name = name;
  if (auto it = j.find("base"); it != j.end()) {
    if (!it->is_string()) return c.Fail("field 'base' must be a sound name");
    std::string b = it->get<std::string>();
    if (!all.contains(b)) return c.Fail("unknown base sound '" + b + "'");
    if (visiting.count(b)) return c.Fail("sounds are based on each other in a circle");
    visiting.insert(b);
    std::string where = c.where;
    c.where = "sound '" + b + "'";
    // The base has its own transpose applied by the time this returns, so inherited layers collect
    // both shifts: 2 semitones in the base and 3 here make 5.
    if (!ParseRecipe(c, b, all[b], all, r, visiting)) return false;
    c.where = where;
    // The recursion left the base's name in `r`. The name also seeds the noise when rendering, so
    // it has to be this sound's own.
    r.name = name;
  }
  // Kept aside until the loop is done, so that it shifts inherited and own layers and parts alike,
  // whatever the order of the keys.
  float transpose = 0;
  for (auto& [k, v] : j.items()) {
    if (k == "base") continue;
    if (k == "layers" || k == "addLayers") {
      if (!v.is_array()) return c.Fail("field '" + k + "' must be a list");
      if (k == "layers") r.layers.clear();
      std::string where = c.where;
      int i = 0;
      for (auto& lj : v) {
        c.where = where + " layer " + std::to_string(i++);
        // Starts from the defaults each time: a layer is never merged with the base's layer at the
        // same position.
        SynthLayer L;
        if (!ParseLayer(c, lj, L)) return false;
        r.layers.push_back(L);
      }
      c.where = where;
    } else if (k == "music") {
      // A tune replaces the inherited one whole; its fields are not merged.
      r.music = SynthMusic{};
      if (!ParseMusic(c, v, r.music)) return false;
      r.hasMusic = true;
    } else if (k == "peak") {
      if (!GetFloat(c, v, "peak", r.peak)) return false;
      if (r.peak <= 0.05f || r.peak > 0.99f) return c.Fail("field 'peak' must be in (0.05, 0.99]");
    } else if (k == "stereo") {
      if (!v.is_boolean()) return c.Fail("field 'stereo' must be true or false");
      r.stereo = v.get<bool>();
    } else if (k == "loop") {
      if (!v.is_boolean()) return c.Fail("field 'loop' must be true or false");
      r.loop = v.get<bool>();
    } else if (k == "track") {
      if (!v.is_boolean()) return c.Fail("field 'track' must be true or false");
      r.track = v.get<bool>();
    } else if (k == "tail") { if (!GetFloat(c, v, "tail", r.tail)) return false; }
    else if (k == "transpose") { if (!GetFloat(c, v, "transpose", transpose)) return false; }
    else if (k == "echo") {
      if (!v.is_object()) return c.Fail("field 'echo' must be an object");
      for (auto& [ek, ev] : v.items()) {
        if (ek == "delay") { if (!GetFloat(c, ev, "echo.delay", r.echoDelay)) return false; }
        else if (ek == "feedback") { if (!GetFloat(c, ev, "echo.feedback", r.echoFeedback)) return false; }
        else if (ek == "mix") { if (!GetFloat(c, ev, "echo.mix", r.echoMix)) return false; }
        else return c.Fail("unknown field 'echo." + ek + "'");
      }
      // Feedback has to stay below 1 for the echoes to die away, and MakePlan divides by its
      // logarithm to find how long that takes. Checking after the loop covers a mix of inherited
      // and own values.
      if (r.echoDelay < 0 || r.echoDelay > 2 || r.echoFeedback < 0 || r.echoFeedback >= 0.95f)
        return c.Fail("echo delay must be 0..2 s and feedback below 0.95");
    } else if (k == "comment") {
      continue;
    } else return c.Fail("unknown field '" + k + "'");
  }
  Transpose(r, transpose);
  // Checked after merging, so a sound that consists of a "base" and a few changes passes.
  if (r.layers.empty() && !r.hasMusic) return c.Fail("a sound needs layers or music");
  return true;
}

}  // namespace

// `out` is emptied at once and filled sound by sound, so after a failure it may hold the sounds
// read before the bad one. Use it only when this returns true.
bool ParseRecipeBook(const json& doc, RecipeBook& out, std::string& error) {
  out = RecipeBook{};
  if (!doc.is_object()) { error = "the recipe file must hold an object"; return false; }
  static const json kEmpty = json::object();
  // Both choices are existing const objects, so the reference binds without a copy, and its
  // address can be handed to each Ctx below.
  const json& instruments = doc.contains("instruments") ? doc["instruments"] : kEmpty;
  if (!instruments.is_object()) { error = "'instruments' must be an object"; return false; }
  if (!doc.contains("sounds") || !doc["sounds"].is_object()) { error = "'sounds' must be an object"; return false; }
  for (auto& [k, v] : doc.items()) {
    if (k == "sampleRate") {
      if (!v.is_number_integer() || v.get<int>() < 8000 || v.get<int>() > 192000) { error = "bad 'sampleRate'"; return false; }
      out.sampleRate = v.get<int>();
    } else if (k != "instruments" && k != "sounds" && k != "comment" && k != "format") {
      error = "unknown top-level field '" + k + "'";
      return false;
    }
  }
  // Instruments must be valid on their own too.
  for (auto& [name, ij] : instruments.items()) {
    Ctx c;
    c.instruments = &instruments;
    c.where = "instrument '" + name + "'";
    // Only the verdict counts; the layer is thrown away, because "use" parses the instrument again
    // into the layer that asks for it.
    SynthLayer L;
    if (!ParseLayer(c, ij, L)) { error = c.error; return false; }
  }
  const json& sounds = doc["sounds"];
  for (auto& [name, sj] : sounds.items()) {
    Ctx c;
    c.instruments = &instruments;
    c.where = "sound '" + name + "'";
    SoundRecipe r;
    // Begins with the sound itself, so one that names itself as its base is refused at the first
    // step.
    std::set<std::string> visiting{name};
    if (!ParseRecipe(c, name, sj, sounds, r, visiting)) { error = c.error; return false; }
    out.recipes[name] = std::move(r);
  }
  return true;
}

bool ParseRecipeBook(const std::string& text, RecipeBook& out, std::string& error) {
  json doc = json::parse(text, nullptr, false, true);
  if (doc.is_discarded()) { error = "the recipe file is not valid JSON"; return false; }
  return ParseRecipeBook(doc, out, error);
}

}  // namespace engine
