/*
 * Turns small JSON recipes into clips and judges them by measuring the samples: zero crossings for
 * pitch, peaks and silence for level and timing. The helpers wrap a test's sounds in a full
 * document and expect the parse to pass or to fail. The last tests compare whole sample buffers,
 * so a recipe must render to identical samples each time, whatever the thread count.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/ClipBank.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"

using namespace engine;

namespace {

// Returns the first recipe in the book's own order, so a test should pass a single sound. A failed
// parse is reported with EXPECT because ASSERT cannot be used in a function that returns a value.
SoundRecipe Parse(const std::string& soundsJson, const std::string& instruments = "{}") {
  RecipeBook book;
  std::string error;
  std::string doc = R"({"instruments": )" + instruments + R"(, "sounds": )" + soundsJson + "}";
  EXPECT_TRUE(ParseRecipeBook(doc, book, error)) << error;
  return book.recipes.empty() ? SoundRecipe{} : book.recipes.begin()->second;
}

// Tests search the returned message for a fragment, so the words around that fragment can change
// freely.
std::string ParseError(const std::string& soundsJson, const std::string& instruments = "{}") {
  RecipeBook book;
  std::string error;
  std::string doc = R"({"instruments": )" + instruments + R"(, "sounds": )" + soundsJson + "}";
  EXPECT_FALSE(ParseRecipeBook(doc, book, error));
  return error;
}

// Upward zero crossings per second in [t0, t1) of channel 0: the frequency of a sine.
double Frequency(const AudioClip& c, double t0, double t1) {
  size_t a = static_cast<size_t>(t0 * c.sampleRate), b = static_cast<size_t>(t1 * c.sampleRate);
  int n = 0;
  // Starts one frame in because each step looks back at the frame before. Nothing checks the upper
  // end, so t1 must lie within the clip.
  for (size_t i = a + 1; i < b; ++i) {
    int p = c.samples[(i - 1) * c.channels], q = c.samples[i * c.channels];
    // The sample before must be strictly negative, so a run of zeros at a crossing counts once.
    if (p < 0 && q >= 0) ++n;
  }
  // The count is whole, so a 0.1 s window resolves only 10 Hz: 28 crossings read as 280 Hz. The
  // tolerances of 20 and 30 Hz below allow for this.
  return n / (t1 - t0);
}

}  // namespace

TEST(SoundRecipe, NotesAndChords) {
  struct Case { const char* note; float hz; };
  // Equal temperament around A4: C4 lies nine semitones lower, 440·2^(-9/12) ≈ 261.626 Hz. In
  // "C-1" the minus belongs to the octave.
  for (Case c : {Case{"A4", 440.f}, Case{"C4", 261.626f}, Case{"F#5", 739.989f}, Case{"Bb3", 233.082f}, Case{"C-1", 8.176f}}) {
    float hz = 0;
    ASSERT_TRUE(NoteFrequency(c.note, hz)) << c.note;
    EXPECT_NEAR(hz, c.hz, 0.01f) << c.note;
  }
  float hz;
  EXPECT_FALSE(NoteFrequency("H4", hz));
  EXPECT_FALSE(NoteFrequency("C", hz));
  EXPECT_FALSE(NoteFrequency("x", hz));

  int root;
  std::vector<int> tones;
  ASSERT_TRUE(ParseChord("Am", root, tones));
  // The root counts semitones above C, so A is 9; the tones are offsets from that root, not from
  // C.
  EXPECT_EQ(root, 9);
  EXPECT_EQ(tones, (std::vector<int>{0, 3, 7}));
  // Here the 7 names the chord, not an octave: it adds the tone ten semitones above the root.
  ASSERT_TRUE(ParseChord("Bb7", root, tones));
  EXPECT_EQ(root, 10);
  EXPECT_EQ(tones, (std::vector<int>{0, 4, 7, 10}));
  EXPECT_FALSE(ParseChord("Cxyz", root, tones));
}

TEST(SoundRecipe, ErrorsNameTheSoundAndField) {
  EXPECT_NE(ParseError(R"({"zap": {"layers": [{"wave": "sine", "freq": 440, "volumme": 1}]}})").find("sound 'zap' layer 0: unknown field 'volumme'"), std::string::npos);
  EXPECT_NE(ParseError(R"({"zap": {"layers": [{"wave": "pulse"}]}})").find("'wave'"), std::string::npos);
  EXPECT_NE(ParseError(R"({"zap": {"layers": [{"use": "nope"}]}})").find("unknown instrument 'nope'"), std::string::npos);
  // Following the bases leads from a to b and back to a, so the parser has to notice the repeat to
  // come to an end.
  EXPECT_NE(ParseError(R"({"a": {"base": "b"}, "b": {"base": "a"}})").find("circle"), std::string::npos);
  EXPECT_NE(ParseError(R"({"zap": {}})").find("needs layers or music"), std::string::npos);
  EXPECT_NE(ParseError(R"({"zap": {"peak": 1.5, "layers": [{"freq": 440}]}})").find("'peak'"), std::string::npos);
  EXPECT_NE(ParseError(R"({"zap": {"music": {"parts": [{"steps": "C4 Q9"}]}}})").find("bad step 'Q9'"), std::string::npos);
  EXPECT_NE(ParseError(R"({"zap": {"layers": [{"freq": 440, "duration": -1}]}})").find("negative"), std::string::npos);
}

TEST(SoundRecipe, InstrumentsBaseAndTranspose) {
  RecipeBook book;
  std::string error;
  ASSERT_TRUE(ParseRecipeBook(std::string(R"({
    "instruments": {"ping": {"wave": "triangle", "freq": 1000, "duration": 0.1}},
    "sounds": {
      "a": {"layers": [{"use": "ping", "volume": 0.5}]},
      "b": {"base": "a", "transpose": 12, "addLayers": [{"wave": "noise", "duration": 0.05}]}
    }})"), book, error)) << error;
  const SoundRecipe& a = book.recipes.at("a");
  ASSERT_EQ(a.layers.size(), 1u);
  EXPECT_EQ(a.layers[0].wave, Wave::Triangle);
  EXPECT_FLOAT_EQ(a.layers[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(a.layers[0].duration, 0.1f);
  const SoundRecipe& b = book.recipes.at("b");
  ASSERT_EQ(b.layers.size(), 2u);
  // Twelve semitones double the inherited 1000 Hz. The inherited layer keeps index 0 because
  // addLayers appends after it.
  EXPECT_NEAR(b.layers[0].freqStart, 2000.f, 0.01f);
  EXPECT_EQ(b.layers[1].wave, Wave::Noise);
}

TEST(Synth, ExponentialSweepDelayAndEnvelope) {
  SoundRecipe r = Parse(R"({"sweep": {"peak": 0.5, "layers": [
      {"wave": "sine", "freq": [200, 800], "start": 0.1, "duration": 1.0, "attack": 0.01, "sustain": 1, "release": 0.05}]}})");
  AudioClip c = RenderRecipe(r);
  EXPECT_EQ(c.channels, 1);
  // The release comes on top of the duration: 0.1 + 1.0 + 0.05 = 1.15 s. The sweep spans the whole
  // 1.05 s, release included.
  EXPECT_NEAR(c.duration(), 0.1 + 1.05, 0.01);
  // Silent until its start.
  for (size_t i = 0; i < static_cast<size_t>(0.099 * c.sampleRate); ++i) ASSERT_EQ(c.samples[i], 0) << i;
  // Exponential: a quarter of the way (0.3 s into the layer) is 200·4^0.25 ≈ 283 Hz; half-way 400 Hz.
  EXPECT_NEAR(Frequency(c, 0.1 + 0.25 * 1.05 - 0.05, 0.1 + 0.25 * 1.05 + 0.05), 283, 20);
  // A linear sweep would be at 500 Hz here, far outside the tolerance.
  EXPECT_NEAR(Frequency(c, 0.1 + 0.5 * 1.05 - 0.05, 0.1 + 0.5 * 1.05 + 0.05), 400, 20);
  // Near the end (0.95 of the way): 200·4^0.905 ≈ 700 Hz.
  EXPECT_NEAR(Frequency(c, 1.0, 1.1), 700, 30);
  EXPECT_NEAR(AnalyseClip(c).peak, 0.5f, 1e-4f);
  // Ends at silence: no click.
  EXPECT_LT(std::fabs(c.At(c.samples.size() - 1)), 1e-3f);
}

TEST(Synth, MusicLoopFoldsItsTailIntoTheStart) {
  // One bar at 120 bpm = 2 s; the last note rings past the loop point.
  SoundRecipe r = Parse(R"({"tune": {"loop": true, "music": {"bpm": 120, "bars": 1, "chords": ["C"],
      "parts": [{"instrument": {"wave": "sine", "freq": 440, "sustain": 1, "release": 0.5}, "octave": 4,
                 "steps": ". . . . . . . . . . . . . . . 0"}]}}})");
  AudioClip c = RenderRecipe(r);
  EXPECT_TRUE(c.loopable);
  // The 0.5 s release must not lengthen the clip, or each repeat would come in late.
  EXPECT_EQ(c.frames(), static_cast<size_t>(2 * c.sampleRate));
  // The C4 released at the end is heard at the very start.
  float early = 0;
  // The fifteen steps before the note are rests, so sound this early can only be the folded tail.
  for (size_t i = 0; i < 4410; ++i) early = std::max(early, std::fabs(c.At(i)));
  EXPECT_GT(early, 0.05f);
  // A chord tone "0" over C in octave 4 is middle C.
  EXPECT_NEAR(Frequency(c, 1.9, 2.0), 261.6, 20);
}

TEST(Synth, DeterministicAndDependsOnTheName) {
  const char* json = R"({"hiss": {"layers": [{"wave": "noise", "duration": 0.2, "lowpass": [4000, 300]}]}})";
  SoundRecipe r = Parse(json);
  AudioClip a = RenderRecipe(r), b = RenderRecipe(r);
  EXPECT_EQ(a.samples, b.samples);
  // Only the name changes, so the different samples below can come from nothing else.
  r.name = "hiss2";
  AudioClip d = RenderRecipe(r);
  EXPECT_NE(a.samples, d.samples);  // another name seeds another noise
}

TEST(ClipBank, RenderDoesNotDependOnThreadCount) {
  RecipeBook book;
  std::string error;
  ASSERT_TRUE(ParseRecipeBook(std::string(R"({"sounds": {
      "a": {"layers": [{"wave": "noise", "duration": 0.1}]},
      "b": {"layers": [{"wave": "saw", "freq": [100, 300], "duration": 0.1, "unison": 3, "detune": 20}]},
      "c": {"music": {"bpm": 200, "parts": [{"instrument": {"wave": "square", "freq": 440}, "steps": "C5 E5 G5 c"}]}}}})"),
      book, error)) << error;
  // Both banks get the same book, and the samples must match exactly, so noise must not depend on
  // which thread renders a sound or in what order.
  ClipBank one, many;
  one.SetRecipes(book);
  many.SetRecipes(book);
  one.RenderAll(1);
  many.RenderAll(3);
  for (const char* n : {"a", "b", "c"}) {
    ASSERT_TRUE(one.Has(n) && many.Has(n)) << n;
    EXPECT_EQ(one.Get(n)->samples, many.Get(n)->samples) << n;
  }
}
