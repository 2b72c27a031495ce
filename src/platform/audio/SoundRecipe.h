// Recipes of synthesised sounds, as read from assets/sounds/recipes.json.
//
// A recipe is a stack of layers (oscillators with a pitch sweep, an envelope and filters)
// and optionally a little tune: parts of a step sequencer playing notes, chord tones or
// drum hits over a chord progression. Rendering a recipe is deterministic.
//
// File layout:
//   { "sampleRate": 44100,
//     "instruments": { "<name>": <layer>, ... },      reusable layers ("use": "<name>")
//     "sounds": { "<clip name>": <recipe>, ... } }
// Recipe:  { "layers": [<layer>...], "music": <music>, "peak": 0.8, "stereo": false,
//            "loop": false, "echo": {"delay":0.12,"feedback":0.3,"mix":0.3},
//            "base": "<other clip>", "addLayers": [<layer>...] (added to the base's),
//            "transpose": semitones, "tail": seconds,
//            "track": true (a music track for the music player, not a sound effect) }
// Layer:   { "use", "wave": sine|square|saw|triangle|noise, "freq": f or [from, to],
//            "sweep": "exp"|"linear", "sweepTime", "start", "duration", "attack", "decay",
//            "sustain", "release", "volume", "pan", "duty", "vibrato": [rate, semitones],
//            "tremolo": [rate, depth], "lowpass": f or [from, to], "highpass": f or [from, to],
//            "q", "drive", "repeat", "interval", "repeatGain", "repeatTranspose",
//            "unison", "detune" (cents), "seed" }
// Music:   { "bpm", "stepsPerBeat": 4, "beatsPerBar": 4, "bars", "chords": ["C","Am",...],
//            "parts": [ { "instrument": <layer>, "steps": "C5 - E5 . 0 1 2 c x X",
//                         "octave": 4, "volume": 1, "pan": 0, "transpose": 0 } ] }
// Step tokens: "." rest, "-" hold the previous note, a note name ("C4", "F#5", "Bb3"),
// a digit = that tone of the bar's chord (0 root, 1 third, 2 fifth, further digits climb
// octaves), "c" the whole chord, "x"/"X" a soft/loud hit at the instrument's own pitch.
// A part's steps repeat until the end of the tune.
#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct SynthLayer {
  Wave wave = Wave::Sine;
  float freqStart = 440, freqEnd = 440;  // Hz; noise: sample-and-hold rate (0 = white)
  bool linearSweep = false;              // otherwise exponential
  float sweepTime = 0;                   // seconds of the sweep (0: the whole layer)
  float start = 0;                       // delay from the clip's start, seconds
  float duration = 0.2f;                 // gate (attack, decay, sustain), seconds
  float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.05f;
  float volume = 1;
  float pan = 0;                         // -1 left .. 1 right
  float duty = 0.5f;                     // square
  float vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
  float tremoloRate = 0, tremoloDepth = 0;  // Hz, 0..1
  float lowpassStart = 0, lowpassEnd = 0;   // Hz, 0 = off
  float highpassStart = 0, highpassEnd = 0;
  float q = 0.707f;                      // filter resonance
  float drive = 0;                       // soft saturation, 0 = off
  int repeat = 1;                        // times the layer sounds
  float interval = 0.1f;                 // seconds between repeats
  float repeatGain = 1;                  // volume factor per repeat
  float repeatTranspose = 0;             // semitones per repeat
  int unison = 1;                        // detuned copies
  float detune = 0;                      // cents spread of the copies
  uint32_t seed = 0;

  /// Seconds from the layer's start until it is silent (all repeats).
  float Length() const;
};

struct SynthPart {
  SynthLayer instrument;
  std::vector<std::string> steps;
  int octave = 4;
  float volume = 1;
  float pan = 0;
  float transpose = 0;
};

struct SynthMusic {
  float bpm = 120;
  int stepsPerBeat = 4;
  int beatsPerBar = 4;
  int bars = 0;  // 0: one pass of the chords (or of the longest part)
  std::vector<std::string> chords;
  std::vector<SynthPart> parts;
  double StepSeconds() const { return 60.0 / bpm / stepsPerBeat; }
  int StepsPerBar() const { return stepsPerBeat * beatsPerBar; }
  /// Steps of the whole tune.
  int TotalSteps() const;
};

struct SoundRecipe {
  std::string name;
  std::vector<SynthLayer> layers;
  bool hasMusic = false;
  SynthMusic music;
  float peak = 0.8f;      // the rendered clip is scaled so its peak is this
  bool stereo = false;
  bool loop = false;      // music: length is exactly the tune; the tail wraps to the start
  float tail = 0;         // extra seconds after the last layer (room for echoes)
  float echoDelay = 0, echoFeedback = 0, echoMix = 0;
  bool track = false;     // a music track (the music player's), not a sound effect
};

struct RecipeBook {
  int sampleRate = 44100;
  std::map<std::string, SoundRecipe> recipes;
};

/// Parses a recipe file. On failure returns false and names the sound and field in `error`.
bool ParseRecipeBook(const nlohmann::json& doc, RecipeBook& out, std::string& error);
bool ParseRecipeBook(const std::string& text, RecipeBook& out, std::string& error);

/// Frequency of a note name ("A4" = 440 Hz); false when it is not a note.
bool NoteFrequency(const std::string& note, float& hz);
/// Semitone offsets of a chord name ("C", "Am", "G7", "Fmaj7", "Dm7", "Esus4", "Bdim")
/// and its root's pitch class (C = 0).
bool ParseChord(const std::string& chord, int& rootPc, std::vector<int>& tones);

}  // namespace engine
