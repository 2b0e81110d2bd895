// The game's sound synthesiser: reads one recipe (see README.md) and writes a
// 16-bit mono PCM WAV file at 44100 Hz.
//
//   ventaloft-synth RECIPE.txt OUT.wav
//
// Every note is rendered on its own (oscillator, filters, envelope) and added
// into the clip. In a looping clip the sample index wraps, so a tail that rings
// past the end continues at the start and the seam stays continuous.

#include "wav.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Turns a text recipe into a peak-normalised mono clip in three stages: parsing, rendering and
// scaling to 16 bits. The parser gives every note its start and length in seconds, with track
// steps already converted from beats, so the renderer needs no tempo. Each note adds into one
// shared buffer of doubles, and the peak is measured once all of them are in, which makes
// instrument gains and velocities relative to each other. Notes point at instruments held in the
// same Recipe, so that object has to outlive rendering. Recipe errors travel as one exception type
// up to main, which prints the message and returns 1.
constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// A fixed filter has from equal to to; when they differ, render glides the cutoff between them
// over the whole note, release included.
struct Filter {
  bool on = false;
  double from = 0, to = 0, q = 0.707;
};

struct Instrument {
  std::string name;
  Wave wave = Wave::Sine;
  double duty = 0.5;
  double attack = 0.005, decay = 0.1, sustain = 1.0, release = 0.05;
  double gain = 1.0;
  // The parser appends to this list, so the fundamental at gain 1 stays in the sum. Adding
  // "partial 2 0.5" gives the fundamental plus an octave at half gain.
  std::vector<std::pair<double, double>> partials{{1.0, 1.0}};  // frequency multiple, gain
  // The pitch starts at sweepFactor times the note's frequency and reaches the note's own
  // frequency after sweepTime seconds. A time of 0 turns the sweep off.
  double sweepFactor = 1.0, sweepTime = 0.0;
  double vibratoRate = 0.0, vibratoSemis = 0.0;
  double tremoloRate = 0.0, tremoloDepth = 0.0;
  Filter lowpass, highpass;
  double drive = 0.0;
  uint32_t seed = 0;
};

// The instrument pointer refers to a node of Recipe::instruments. Map nodes stay put when others
// are inserted or the map is moved, but a copied Recipe would have notes pointing into the one it
// was copied from.
struct Note {
  const Instrument* inst;
  double start;     // seconds
  double length;    // seconds until release begins
  double freq;      // Hz
  double velocity;
  int line;
};

// Running position of one track in beats; it places the next step and is compared with the clip's
// total at the end of parsing.
struct Track {
  const Instrument* inst;
  double beats = 0;
};

struct Recipe {
  double peakDb = -3.0;
  bool loop = false;
  double length = -1;  // seconds; computed from bars for tempo clips
  double tempo = 0;
  double barBeats = 4;
  int bars = 0;
  std::map<std::string, Instrument> instruments;
  std::vector<Note> notes;
};

// The whole word has to be consumed, so "12abc" is rejected although stod alone would accept its
// first two digits. Conversion failures of any kind come out as a RecipeError with the line
// number.
double number(const std::string& s, int line) {
  try {
    size_t used = 0;
    const double v = std::stod(s, &used);
    if (used != s.size()) throw std::invalid_argument(s);
    return v;
  } catch (const std::exception&) {
    throw RecipeError("line " + std::to_string(line) + ": not a number: '" + s + "'");
  }
}

// "A4" = 440 Hz; names C D E F G A B, optional # or b, then an octave. A plain
// number is a frequency in Hz; "x" is a hit at 440 Hz (for noise voices).
double pitch(const std::string& s, int line) {
  if (s == "x") return 440.0;
  if (!s.empty() && (std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '.')) return number(s, line);
  // Semitone offsets from A in the same octave. Octave numbers change at C, so C4 lies 9 semitones
  // below A4: 440 * 2^(-9/12) is about 261.6 Hz.
  static const std::map<char, int> steps{{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4}, {'G', -2}, {'A', 0}, {'B', 2}};
  auto it = s.empty() ? steps.end() : steps.find(s[0]);
  if (it == steps.end()) throw RecipeError("line " + std::to_string(line) + ": not a pitch: '" + s + "'");
  int semis = it->second;
  size_t at = 1;
  if (at < s.size() && s[at] == '#') { ++semis; ++at; }
  else if (at < s.size() && s[at] == 'b') { --semis; ++at; }
  const double octave = number(s.substr(at), line);
  return 440.0 * std::pow(2.0, (semis + 12.0 * (octave - 4.0)) / 12.0);
}

// 32-bit FNV-1a. Seeding noise from the instrument's name makes a recipe render the same on every
// run, while differently named instruments normally get different noise.
uint32_t hashString(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// Computes the noise value straight from seed and sample index, with no generator state, so the
// order in which notes are rendered does not matter. The top 53 bits divided by 2^52 give 0 up to
// just under 2, and subtracting 1 moves that to [-1, 1).
double noiseAt(uint32_t seed, uint64_t index) {
  uint64_t x = index * 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(seed) << 32 | seed);
  x ^= x >> 30; x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27; x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return static_cast<double>(x >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

Recipe parse(std::istream& in) {
  Recipe r;
  // The open instrument block, or null. An instrument, note or track line changes it, and since a
  // name cannot be defined twice, a closed block cannot be reopened; its settings are final by
  // then.
  Instrument* current = nullptr;
  Track* track = nullptr;
  std::vector<Track> tracks;
  tracks.reserve(64);
  std::string raw;
  int line = 0;
  // Captures line by reference, so the message names the line being read at the time of the call.
  auto fail = [&](const std::string& what) { throw RecipeError("line " + std::to_string(line) + ": " + what); };

  while (std::getline(in, raw)) {
    ++line;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string t; words >> t;) w.push_back(t);
    if (w.empty()) continue;
    const std::string& key = w[0];
    // Counts the values after the keyword, bounds included. It has to run before w[1] and later
    // words are read, because nothing else checks that they exist.
    auto need = [&](size_t lo, size_t hi) {
      if (w.size() - 1 < lo || w.size() - 1 > hi) fail("'" + key + "' takes " + std::to_string(lo) +
                                                       (lo == hi ? "" : " to " + std::to_string(hi)) + " values");
    };
    auto num = [&](size_t i) { return number(w[i], line); };
    auto inInstrument = [&]() -> Instrument& {
      if (!current) fail("'" + key + "' belongs inside an instrument block");
      return *current;
    };

    if (key == "peak") { need(1, 1); r.peakDb = num(1); if (r.peakDb > -1.0) fail("peak must be at most -1 dBFS"); }
    else if (key == "loop") {
      need(1, 1);
      if (w[1] != "on" && w[1] != "off") fail("loop is 'on' or 'off'");
      r.loop = w[1] == "on";
    }
    else if (key == "length") { need(1, 1); r.length = num(1); if (r.length <= 0) fail("length must be positive"); }
    else if (key == "tempo") { need(1, 1); r.tempo = num(1); if (r.tempo <= 0) fail("tempo must be positive"); }
    else if (key == "bar") { need(1, 1); r.barBeats = num(1); if (r.barBeats <= 0) fail("bar must be positive"); }
    else if (key == "bars") { need(1, 1); r.bars = static_cast<int>(num(1)); if (r.bars <= 0) fail("bars must be positive"); }
    else if (key == "instrument") {
      need(1, 1);
      if (r.instruments.count(w[1])) fail("instrument '" + w[1] + "' defined twice");
      current = &r.instruments[w[1]];
      current->name = w[1];
      current->seed = hashString(w[1]);
      // A seq line after a new instrument block needs its own track line first.
      track = nullptr;
    }
    else if (key == "wave") {
      need(1, 1);
      static const std::map<std::string, Wave> waves{{"sine", Wave::Sine}, {"square", Wave::Square},
                                                     {"triangle", Wave::Triangle}, {"saw", Wave::Saw},
                                                     {"noise", Wave::Noise}};
      auto it = waves.find(w[1]);
      if (it == waves.end()) fail("unknown wave '" + w[1] + "'");
      inInstrument().wave = it->second;
    }
    else if (key == "duty") { need(1, 1); inInstrument().duty = std::clamp(num(1), 0.01, 0.99); }
    else if (key == "env") {
      need(4, 4);
      Instrument& i = inInstrument();
      i.attack = num(1); i.decay = num(2); i.sustain = num(3); i.release = num(4);
      if (i.attack < 0 || i.decay < 0 || i.release < 0 || i.sustain < 0 || i.sustain > 1)
        fail("env is ATTACK DECAY SUSTAIN RELEASE, times >= 0 and sustain in 0..1");
    }
    else if (key == "gain") { need(1, 1); inInstrument().gain = num(1); }
    else if (key == "partial") { need(2, 2); inInstrument().partials.emplace_back(num(1), num(2)); }
    else if (key == "sweep") { need(2, 2); inInstrument().sweepFactor = num(1); inInstrument().sweepTime = num(2);
      if (num(1) <= 0 || num(2) < 0) fail("sweep is FACTOR > 0 and TIME >= 0"); }
    else if (key == "vibrato") { need(2, 2); inInstrument().vibratoRate = num(1); inInstrument().vibratoSemis = num(2); }
    else if (key == "tremolo") { need(2, 2); inInstrument().tremoloRate = num(1);
      inInstrument().tremoloDepth = std::clamp(num(2), 0.0, 1.0); }
    else if (key == "lowpass" || key == "highpass") {
      need(1, 3);
      Filter& f = key == "lowpass" ? inInstrument().lowpass : inInstrument().highpass;
      f.on = true;
      f.from = num(1);
      f.to = w.size() > 2 ? num(2) : f.from;
      if (w.size() > 3) f.q = num(3);
      if (f.from <= 0 || f.to <= 0 || f.q <= 0) fail("filter frequencies and Q must be positive");
    }
    else if (key == "drive") { need(1, 1); inInstrument().drive = num(1); }
    else if (key == "note") {
      need(4, 5);
      auto it = r.instruments.find(w[1]);
      if (it == r.instruments.end()) fail("unknown instrument '" + w[1] + "'");
      r.notes.push_back({&it->second, num(2), num(4), pitch(w[3], line), w.size() > 5 ? num(5) : 1.0, line});
      current = nullptr;
    }
    else if (key == "track") {
      need(1, 1);
      // Steps are converted to seconds as each seq line is read, so the tempo must be known by
      // then.
      if (r.tempo <= 0) fail("a track needs a tempo first");
      auto it = r.instruments.find(w[1]);
      if (it == r.instruments.end()) fail("unknown instrument '" + w[1] + "'");
      tracks.push_back({&it->second, 0});
      track = &tracks.back();
      current = nullptr;
    }
    else if (key == "seq") {
      if (!track) fail("'seq' follows a 'track' line");
      size_t first = 1;
      int repeat = 1;
      // A repeat count is 'x' followed directly by a digit, as in "x4". A noise hit such as "x:1"
      // has a colon there and is read as a step.
      if (w.size() > 1 && w[1].size() > 1 && w[1][0] == 'x' && std::isdigit(static_cast<unsigned char>(w[1][1]))) {
        repeat = static_cast<int>(number(w[1].substr(1), line));
        first = 2;
      }
      const double beat = 60.0 / r.tempo;
      for (int rep = 0; rep < repeat; ++rep) {
        for (size_t i = first; i < w.size(); ++i) {
          const std::string& tok = w[i];
          if (tok == "|") {
            // Summed fractions can land just below a bar's end, where fmod gives nearly a full bar
            // instead of 0. With 4 beats to the bar, 3.9999999 yields 3.9999999, so both ends of
            // the range are accepted.
            const double inBar = std::fmod(track->beats, r.barBeats);
            if (std::abs(inBar) > 1e-6 && std::abs(inBar - r.barBeats) > 1e-6)
              fail("bar line at beat " + std::to_string(track->beats) + " of track '" + track->inst->name +
                   "' is not at the end of a bar");
            continue;
          }
          const auto colon = tok.find(':');
          if (colon == std::string::npos) fail("a step is PITCH:BEATS, got '" + tok + "'");
          std::string rest = tok.substr(colon + 1);
          double velocity = 1.0;
          if (auto at = rest.find('@'); at != std::string::npos) {
            velocity = number(rest.substr(at + 1), line);
            rest.erase(at);
          }
          const double beats = number(rest, line);
          if (beats <= 0) fail("a step lasts a positive number of beats");
          const std::string what = tok.substr(0, colon);
          if (what != "r") {
            std::stringstream chord(what);
            for (std::string p; std::getline(chord, p, '+');)
              r.notes.push_back({track->inst, track->beats * beat, beats * beat, pitch(p, line), velocity, line});
          }
          track->beats += beats;
        }
      }
    }
    else fail("unknown word '" + key + "'");
  }

  // With a tempo, the bars decide the length and replace any length line: 2 bars of 4 beats at 120
  // give 8 * 60 / 120 = 4 s. Each track has to fill exactly that many beats, within rounding.
  if (r.tempo > 0) {
    if (r.bars <= 0) fail("a clip with a tempo says how many bars it has");
    const double total = r.bars * r.barBeats;
    for (const Track& t : tracks)
      if (std::abs(t.beats - total) > 1e-6)
        throw RecipeError("track '" + t.inst->name + "' lasts " + std::to_string(t.beats) + " beats, the clip " +
                          std::to_string(total));
    r.length = total * 60.0 / r.tempo;
  }
  if (r.length <= 0) throw RecipeError("the clip needs a length (or a tempo and bars)");
  return r;
}

// Second-order filter (the usual audio-cookbook low-pass and high-pass).
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  void set(bool high, double freq, double q) {
    // Keeps the cutoff below half the sample rate, where sin(w) and with it alpha would fall to 0.
    // The limit is 19845 Hz.
    freq = std::min(freq, 0.45 * kRate);
    const double w = kTwoPi * freq / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    b1 = (high ? -(1 + c) : (1 - c)) / a0;
    b0 = b2 = (high ? (1 + c) : (1 - c)) / 2 / a0;
    a1 = -2 * c / a0;
    a2 = (1 - alpha) / a0;
  }
  // The last two inputs and outputs carry over between calls, and set() leaves them alone, so the
  // cutoff can change in mid-note without resetting the filter.
  double run(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1; x1 = x; y2 = y1; y1 = y;
    return y;
  }
};

// Removes the step of a saw or square edge (two-sample polynomial smoothing).
double polyBlep(double t, double dt) {
  // t is the position in the cycle and dt the advance per sample; only the sample on each side of
  // the wrap is corrected. The result is -1 at t = 0, nears +1 just before t = 1, and is 0 one
  // step away. A saw at p = 0 thus gives -1 - (-1) = 0, the middle of its jump.
  if (t < dt) { t /= dt; return t + t - t * t - 1; }
  if (t > 1 - dt) { t = (t - 1) / dt; return t * t + t + t + 1; }
  return 0;
}

double oscillator(Wave wave, double phase, double dt, double duty) {
  const double p = phase - std::floor(phase);
  // Beyond half a cycle per sample the two correction zones of polyBlep would overlap.
  dt = std::min(dt, 0.5);
  switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * p);
    case Wave::Triangle: return 4 * std::abs(p - 0.5) - 1;
    case Wave::Saw: return 2 * p - 1 - polyBlep(p, dt);
    case Wave::Square: {
      double v = p < duty ? 1.0 : -1.0;
      v += polyBlep(p, dt);
      // Shifts the phase so that the falling edge at duty sits at 0, where polyBlep expects a
      // jump. It is subtracted because this edge goes down.
      double q = p - duty;
      q -= std::floor(q);
      v -= polyBlep(q, dt);
      return v;
    }
    case Wave::Noise: return 0;
  }
  return 0;
}

double envelope(const Instrument& i, double t, double noteLength) {
  auto held = [&](double u) {
    // With an attack or decay of 0 the matching branch is never entered, so there is no division
    // by zero.
    if (u < i.attack) return u / i.attack;
    u -= i.attack;
    if (u < i.decay) {
      // The decay is a quadratic curve, steep at first: with sustain 0.5, halfway through it the
      // level is 0.5 + 0.5 * 0.25 = 0.625.
      const double x = 1 - u / i.decay;
      return i.sustain + (1 - i.sustain) * x * x;
    }
    return i.sustain;
  };
  if (t < noteLength) return held(t);
  if (i.release <= 0) return 0;
  const double x = (t - noteLength) / i.release;
  // The release fades from the level reached at noteLength, not from sustain, so a note that ends
  // during its attack does not jump. With attack 0.1 and length 0.05 the fade starts at 0.5.
  return x >= 1 ? 0 : held(noteLength) * (1 - x);
}

void render(const Note& n, std::vector<double>& mix, bool loop, double clipLength) {
  const Instrument& in = *n.inst;
  const size_t clipSamples = mix.size();
  const double total = n.length + in.release;
  const int64_t first = std::llround(n.start * kRate);
  const int64_t count = static_cast<int64_t>(std::ceil(total * kRate));
  if (first < 0) throw RecipeError("line " + std::to_string(n.line) + ": note starts before the clip");
  // A one-shot clip must contain the whole release. A note at 0.75 s with length 0.25 and release
  // 0.25 ends at sample 55125, so it is refused in a 1 s clip of 44100 samples; in a loop its tail
  // wraps to samples 0 to 11024.
  if (!loop && first + count > static_cast<int64_t>(clipSamples))
    throw RecipeError("line " + std::to_string(n.line) + ": note rings until " +
                      std::to_string(n.start + total) + " s, after the clip's end at " + std::to_string(clipLength) +
                      " s");
  Biquad lp, hp;
  const bool lpSweeps = in.lowpass.on && in.lowpass.from != in.lowpass.to;
  const bool hpSweeps = in.highpass.on && in.highpass.from != in.highpass.to;
  if (in.lowpass.on) lp.set(false, in.lowpass.from, in.lowpass.q);
  if (in.highpass.on) hp.set(true, in.highpass.from, in.highpass.q);
  double phase = 0;
  for (int64_t k = 0; k < count; ++k) {
    const double t = static_cast<double>(k) / kRate;
    // For one-shot clips the huge modulus leaves the index unchanged; the check above has already
    // kept it within the buffer.
    const uint64_t index = static_cast<uint64_t>(first + k) % (loop ? clipSamples : UINT64_MAX);
    double f = n.freq;
    // Moves by equal ratios in equal times: with factor 4 over 0.1 s the pitch is 4 times the note
    // at the start, twice at 0.05 s and the note itself from 0.1 s.
    if (in.sweepTime > 0 && t < in.sweepTime) f *= std::pow(in.sweepFactor, 1 - t / in.sweepTime);
    if (in.vibratoSemis != 0) f *= std::pow(2.0, in.vibratoSemis * std::sin(kTwoPi * in.vibratoRate * t) / 12);
    const double dt = f / kRate;
    double v = 0;
    if (in.wave == Wave::Noise) {
      // Noise follows the position in the clip, not in the note, so overlapping notes of one
      // instrument add the same noise values. Pitch, sweep, vibrato and partials have no effect on
      // it.
      v = noiseAt(in.seed, index);
    } else {
      for (const auto& [mult, g] : in.partials) v += g * oscillator(in.wave, phase * mult, dt * mult, in.duty);
    }
    // Phase is accumulated in cycles instead of computed as f * t, so a changing frequency bends
    // the wave without a jump.
    phase += dt;
    // Updating coefficients every 16 samples saves most of the trigonometry. The cutoff also moves
    // by ratio: from 200 to 3200 Hz it passes 800 Hz halfway.
    if ((lpSweeps || hpSweeps) && k % 16 == 0) {
      const double x = t / total;
      if (lpSweeps) lp.set(false, in.lowpass.from * std::pow(in.lowpass.to / in.lowpass.from, x), in.lowpass.q);
      if (hpSweeps) hp.set(true, in.highpass.from * std::pow(in.highpass.to / in.highpass.from, x), in.highpass.q);
    }
    if (in.lowpass.on) v = lp.run(v);
    if (in.highpass.on) v = hp.run(v);
    // The envelope follows the filters, so their ringing fades out with the note as well.
    v *= envelope(in, t, n.length);
    // Swings between full level and 1 - tremoloDepth, starting at full level.
    if (in.tremoloDepth > 0) v *= 1 - in.tremoloDepth * 0.5 * (1 - std::cos(kTwoPi * in.tremoloRate * t));
    // Dividing by tanh(drive) keeps an input of 1 at 1. As this follows the envelope, loud parts
    // of a note distort more than its tail; gain and velocity come later and do not alter the
    // distortion.
    if (in.drive > 0) v = std::tanh(in.drive * v) / std::tanh(in.drive);
    mix[index] += v * in.gain * n.velocity;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s RECIPE.txt OUT.wav\n", argv[0]);
    return 2;
  }
  try {
    std::ifstream in(argv[1]);
    if (!in) throw RecipeError("cannot read the recipe");
    const Recipe r = parse(in);
    std::vector<double> mix(static_cast<size_t>(std::llround(r.length * kRate)), 0.0);
    for (const Note& n : r.notes) render(n, mix, r.loop, r.length);
    double peak = 0, power = 0;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    // Also guards the division by peak below.
    if (peak <= 0) throw RecipeError("the clip is silent");
    // The loudest sample lands on peakDb whatever the sum of the notes was: at -3 dB it becomes
    // about 0.708 * 32767 = 23197.
    const double scale = std::pow(10.0, r.peakDb / 20) * 32767.0 / peak;
    wav::Clip clip;
    clip.sampleRate = kRate;
    clip.samples.reserve(mix.size());
    for (double v : mix) {
      const double s = std::clamp(std::round(v * scale), -32767.0, 32767.0);
      clip.samples.push_back(static_cast<int16_t>(s));
      // RMS is taken from the rounded samples that are written, relative to a full scale of 32768.
      power += (s / 32768.0) * (s / 32768.0);
    }
    if (!wav::write(argv[2], clip)) throw RecipeError(std::string("cannot write ") + argv[2]);
    std::printf("%s: %.3f s, peak %.2f dBFS, RMS %.2f dBFS%s\n", argv[2], r.length, r.peakDb,
                10 * std::log10(power / static_cast<double>(mix.size())), r.loop ? ", loops" : "");
  } catch (const RecipeError& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
