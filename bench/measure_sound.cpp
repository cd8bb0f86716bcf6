// The sound of the whole program, as SDL's disk audio driver records it: the refusal beeps, also
// after the device slept, the victory melody's notes, their pitches and gaps, how long a tone
// takes to reach the device, and how long the sleeping device takes to open again.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "bench/measure_common.h"

namespace {

constexpr uint64_t kSeed = 11;
constexpr int kMiniGame = 2;
constexpr int64_t kMiniScan = 60;
constexpr int kBeeps = 20;
constexpr int kBeepSpacingMs = 100;
constexpr int kBeepsAfterSleep = 5;
constexpr int kBeepHertz = 440;
constexpr double kBeepMs = 25;
struct Note {
  int hertz;
  double milliseconds;
};
constexpr Note kMelody[] = {{880, 200}, {1320, 300}, {1520, 300}, {1320, 400}, {880, 1000}};

// A stretch of samples [first, end).
struct Stretch {
  size_t first, end;
};

// The sounding stretches: non-zero samples, parted by silence.
std::vector<Stretch> Sounding(const std::vector<int16_t>& samples) {
  std::vector<Stretch> stretches;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) continue;
    if (stretches.empty() || stretches.back().end != i) stretches.push_back({i, i});
    stretches.back().end = i + 1;
  }
  return stretches;
}

// The runs of one sign in a stretch.
std::vector<Stretch> Runs(const std::vector<int16_t>& samples, Stretch stretch) {
  std::vector<Stretch> runs;
  for (size_t i = stretch.first; i < stretch.end; ++i) {
    if (runs.empty() || (samples[i] > 0) != (samples[runs.back().first] > 0)) runs.push_back({i, i});
    runs.back().end = i + 1;
  }
  return runs;
}

// The frequency over [first, end): a least-squares line through the places where the wave
// changes sign, half a period apart, which places them to a small part of a sample.
double Pitch(const std::vector<int16_t>& samples, size_t first, size_t end, double rate) {
  std::vector<double> steps;
  for (size_t i = first + 1; i < end; ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) steps.push_back(static_cast<double>(i));
  }
  const double n = static_cast<double>(steps.size());
  if (steps.size() < 3) return NAN;
  double sumK = 0, sumKK = 0, sumP = 0, sumKP = 0;
  for (size_t k = 0; k < steps.size(); ++k) {
    const double index = static_cast<double>(k);
    sumK += index, sumKK += index * index, sumP += steps[k], sumKP += index * steps[k];
  }
  const double halfPeriod = (n * sumKP - sumK * sumP) / (n * sumKK - sumK * sumK);
  return rate / (2 * halfPeriod);
}

// Where the pitch changes from `before` to `after` Hz inside the run [e0, e1) that straddles the
// change: the square wave keeps its phase, which advances `before` per sample up to the change and
// `after` from it on, half a period over the run, give or take a sample's step at either end.
double ChangeInRun(Stretch run, double before, double after, double rate) {
  return (rate / 2 + (after - before) / 2 - static_cast<double>(run.end) * after + static_cast<double>(run.first) * before) /
         (before - after);
}

// The samples of the disk driver's file, two bytes each.
std::vector<int16_t> Samples(const std::string& file) {
  const std::string bytes = ReadWholeFile(file);
  std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
  return samples;
}

// Is there sound, and a device buffer's worth of silence after its last sample?
bool SilentBufferAfterSound(const std::vector<int16_t>& samples, size_t buffer) {
  const auto last = std::find_if(samples.rbegin(), samples.rend(), [](int16_t s) { return s != 0; });
  return last != samples.rend() && static_cast<size_t>(last - samples.rbegin()) >= buffer;
}

// How many times the trace shows the device opened: the device that renders now is the last.
size_t Openings(const Trace& trace) {
  return static_cast<size_t>(std::count_if(trace.begin(), trace.end(), [](const TraceEvent& e) { return e.what == "speaker"; }));
}

// What one opening of the device rendered: the disk driver starts its file afresh each time.
struct Recording {
  size_t opening;  // which opening, from 0
  std::vector<int16_t> samples;
};

// The tone commands given while the device of `opening` rendered.
std::vector<TraceEvent> TonesOf(const Trace& trace, size_t opening) {
  std::vector<TraceEvent> tones;
  size_t openings = 0;
  for (const TraceEvent& event : trace) {
    openings += event.what == "speaker";
    if (event.what == "tone" && openings == opening + 1) tones.push_back(event);
  }
  return tones;
}

// What one run of the game gave to measure: the trace, the device's rate, and the recordings
// of the beeps, of each beep after the device slept and of the melody.
struct SoundRun {
  Trace trace;
  double rate;
  Recording beeps;
  std::vector<Recording> afterSleep;
  Recording melody;
  double Ms(double samples) const { return samples / rate * 1000; }
};

// Plays a Mini game in the program with the disk driver: refused beeps, beeps after the device
// slept, then the winning keys and the melody; nothing when the run did not go as planned.
std::optional<SoundRun> RecordTheSound() {
  const HeadlessEnd start = RunUntilKeysRunOut(kSeed, KeyBytes({keys::Function(kMiniGame)}));
  const auto winning = WinningKeys(start.game);
  if (!winning) {
    Fail("no winning keys");
    return std::nullopt;
  }
  ProgramRun run;
  const std::string soundFile = run.File("sound.raw");
  const Environment disk = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", soundFile}, {"SDL_DISKAUDIODELAY", "11"}};
  if (!run.Start({"--scale", "1", "--seed", std::to_string(kSeed)}, disk)) return std::nullopt;
  const auto speaker = FindEvent(run.Read(), "speaker");
  if (!speaker) {
    Fail("no sound device");
    return std::nullopt;
  }
  const size_t buffer = static_cast<size_t>(run.Read()[*speaker].Number(1));
  // Once a stretch of sound has been rendered: what the device now sounding has rendered.
  const auto record = [&] {
    std::vector<int16_t> samples;
    run.Await([&](const Trace&) { return SilentBufferAfterSound(samples = Samples(soundFile), buffer); });
    return Recording{Openings(run.Read()) - 1, samples};
  };
  const auto asleep = [&](size_t from) {
    return run.Await([from](const Trace& t) { return FindEvent(t, "asleep", from).has_value(); }).has_value();
  };

  // Up at the Mini start cell is refused: a beep each, a tenth of a second apart.
  run.Press({keys::Function(kMiniGame)}, 0);
  run.Await([](const Trace& t) { const auto b = FindEvent(t, "byte", 0, kMiniScan); return b && FindEvent(t, "block", *b); });
  run.Press(std::vector<Key>(kBeeps, keys::kUp), kBeepSpacingMs);
  const Recording beeps = record();
  // Beeps after the device has slept, each opening it again.
  std::vector<Recording> afterSleep;
  for (int beep = 0; beep < kBeepsAfterSleep; ++beep) {
    if (!asleep(run.Read().size())) break;
    run.Press({keys::kUp}, 0);
    afterSleep.push_back(record());
  }
  // The melody in a recording of its own: the device sleeps after the last beep first.
  const bool sleptBeforeMelody = asleep(run.Read().size());
  run.Press(*winning, 0);
  const auto over = run.Await([](const Trace& t) {
    const auto melody = FindEvent(t, "tone", 0, 880);
    return melody && FindEvent(t, "tone", *melody, 0) && FindEvent(t, "block", *FindEvent(t, "tone", *melody, 0));
  });
  const Recording melody = record();
  run.Press({keys::kReturn, keys::kReturn}, 0);
  run.Await([](const Trace& t) { return FindEvent(t, "wait", 0, 100).has_value(); });
  const bool closed = run.Close();
  Trace trace = run.Read();
  if (!over || !closed || afterSleep.size() != kBeepsAfterSleep || !sleptBeforeMelody) {
    Fail("the game did not run as planned");
    return std::nullopt;
  }
  const double rate = static_cast<double>(trace[*speaker].Number(0));
  return SoundRun{std::move(trace), rate, beeps, std::move(afterSleep), melody};
}

// "lowest to highest" of the values.
std::string Range(const std::vector<double>& values, int decimals) {
  return Fixed(*std::min_element(values.begin(), values.end()), decimals) + " to " +
         Fixed(*std::max_element(values.begin(), values.end()), decimals);
}

// The refused-key beeps: their lengths and pitches, and their lengths after the device slept.
bool PrintBeepRows(const SoundRun& sound, const std::string& command) {
  const std::vector<int16_t>& samples = sound.beeps.samples;
  const std::vector<Stretch> stretches = Sounding(samples);
  if (stretches.size() != kBeeps) {
    Fail(std::to_string(stretches.size()) + " sounding stretches, not " + std::to_string(kBeeps) + " beeps");
    return false;
  }
  std::vector<double> lengths, pitches;
  for (const Stretch& s : stretches) {
    lengths.push_back(sound.Ms(static_cast<double>(s.end - s.first)));
    pitches.push_back(Pitch(samples, s.first, s.end, sound.rate));
  }
  PrintRow({"refused-key beep: length, " + std::to_string(kBeeps) + " beeps", Range(lengths, 3) + " ms",
            "25 ms, within 1 ms", command});
  PrintRow({"refused-key beep: pitch", Range(pitches, 2) + " Hz", "440 Hz, within 0.5 %", command});
  std::vector<double> afterSleepLengths;
  for (const Recording& recording : sound.afterSleep) {
    const std::vector<Stretch> beep = Sounding(recording.samples);
    if (beep.size() != 1) {
      Fail(std::to_string(beep.size()) + " sounding stretches after the device slept, not a beep");
      return false;
    }
    afterSleepLengths.push_back(sound.Ms(static_cast<double>(beep[0].end - beep[0].first)));
  }
  PrintRow({"refused-key beep after the speaker slept (a second of silence): length, " +
                std::to_string(kBeepsAfterSleep) + " beeps",
            Range(afterSleepLengths, 3) + " ms", "25 ms, within 1 ms", command});
  return true;
}

// The melody's note nearest to a half period of `half`'s length.
int NearestNote(Stretch half, double rate) {
  double best = 1e9;
  int hertz = 0;
  for (const Note& note : kMelody) {
    const double distance = std::abs(static_cast<double>(half.end - half.first) - rate / (2.0 * note.hertz));
    if (distance < best) best = distance, hertz = note.hertz;
  }
  return hertz;
}

// The first run of each note heard among the runs of one sign: runs of one pitch in a row make
// a note; a run or two between two notes straddles the change.
std::vector<size_t> FirstRunOfEachNote(const std::vector<Stretch>& runs, double rate) {
  constexpr size_t kFewestRuns = 3;
  struct Group {
    int hertz;
    size_t firstRun, runs;
  };
  std::vector<Group> groups;
  for (size_t r = 0; r < runs.size(); ++r) {
    const int hertz = NearestNote(runs[r], rate);
    if (groups.empty() || groups.back().hertz != hertz) groups.push_back({hertz, r, 0});
    ++groups.back().runs;
  }
  std::vector<size_t> firstRuns;
  int lastHertz = 0;
  for (const Group& group : groups) {
    if (group.runs < kFewestRuns || group.hertz == lastHertz) continue;
    firstRuns.push_back(group.firstRun);
    lastHertz = group.hertz;
  }
  return firstRuns;
}

// Where each note of the melody begins, and where the last ends, in samples; `uncertainty`
// gets how far off a change may be placed.
std::vector<double> NoteEdges(const std::vector<Stretch>& runs, Stretch melody, const std::vector<size_t>& firstRunOfNote,
                              double rate, double& uncertainty) {
  std::vector<double> edges = {static_cast<double>(melody.first)};
  uncertainty = 0;
  for (size_t note = 1; note < std::size(kMelody); ++note) {
    const double before = kMelody[note - 1].hertz, after = kMelody[note].hertz;
    double change = NAN;
    for (size_t r : {firstRunOfNote[note], firstRunOfNote[note] - 1}) {
      const double at = ChangeInRun(runs[r], before, after, rate);
      if (at > static_cast<double>(runs[r].first) - 1 && at <= static_cast<double>(runs[r].end) + 1) change = at;
    }
    // No run straddles the change when it falls on a sign change of the wave (the phase is 0
    // there, as after a whole number of periods): then the change is where the note's first
    // run begins.
    if (std::isnan(change)) change = static_cast<double>(runs[firstRunOfNote[note]].first);
    edges.push_back(change);
    uncertainty = std::max(uncertainty, (before + after) / (2 * std::abs(before - after)));
  }
  edges.push_back(static_cast<double>(melody.end));
  return edges;
}

// The melody: its notes parted where the pitch changes, their lengths and pitches, and no gap.
bool PrintMelodyRows(const SoundRun& sound, const std::string& command) {
  const std::vector<int16_t>& samples = sound.melody.samples;
  const std::vector<Stretch> stretches = Sounding(samples);
  if (stretches.size() != 1) {
    Fail(std::to_string(stretches.size()) + " sounding stretches, not the melody");
    return false;
  }
  const Stretch melody = stretches[0];
  const std::vector<Stretch> runs = Runs(samples, melody);
  const std::vector<size_t> firstRunOfNote = FirstRunOfEachNote(runs, sound.rate);
  if (firstRunOfNote.size() != std::size(kMelody)) {
    Fail(std::to_string(firstRunOfNote.size()) + " notes heard, not " + std::to_string(std::size(kMelody)));
    return false;
  }
  double uncertainty = 0;  // samples
  const std::vector<double> edges = NoteEdges(runs, melody, firstRunOfNote, sound.rate, uncertainty);
  std::string noteLengths, notePitches;
  for (size_t note = 0; note < std::size(kMelody); ++note) {
    const std::string separator = note ? ", " : "";
    noteLengths += separator + Fixed(sound.Ms(edges[note + 1] - edges[note]), 2);
    // Inside the note, a period clear of each change.
    const double period = sound.rate / kMelody[note].hertz;
    notePitches += separator + Fixed(Pitch(samples, static_cast<size_t>(edges[note] + period),
                                           static_cast<size_t>(edges[note + 1] - period), sound.rate),
                                     2);
  }
  PrintRow({"melody: note lengths (each change placed to within " + Fixed(sound.Ms(uncertainty), 2) + " ms)",
            noteLengths + " ms", "200, 300, 300, 400, 1000 ms, each within 1 ms", command});
  PrintRow({"melody: note pitches", notePitches + " Hz", "880, 1320, 1520, 1320, 880 Hz, within 0.5 %", command});
  PrintRow({"melody: silent samples between its first and last",
            std::to_string(std::count(samples.begin() + static_cast<std::ptrdiff_t>(melody.first),
                                      samples.begin() + static_cast<std::ptrdiff_t>(melody.end), int16_t{0})),
            "0 (no gap)", command});
  return true;
}

// ToneOn after silence to the tone's first sample: how far its stamp lies ahead of the samples
// the device had rendered when the command came (the device's buffer in play comes on top).
// Each recording must hold its tones exactly at their stamps, all shifted by the silence the
// disk driver writes before the device's first buffer.
void PrintLatencyRow(const SoundRun& sound, const std::string& command) {
  std::vector<double> latencies;
  bool atStamps = true;
  std::vector<Recording> recordings = {sound.beeps};
  recordings.insert(recordings.end(), sound.afterSleep.begin(), sound.afterSleep.end());
  recordings.push_back(sound.melody);
  for (const Recording& recording : recordings) {
    const std::vector<Stretch> stretches = Sounding(recording.samples);
    std::optional<int64_t> shift;
    size_t stretch = 0;
    int64_t lastHertz = 0;
    for (const TraceEvent& event : TonesOf(sound.trace, recording.opening)) {
      const int64_t hertz = event.Number(0), stamp = event.Number(1), rendered = event.Number(2);
      const bool fromSilence = lastHertz == 0 && hertz > 0 && stamp >= 0;
      if (stamp >= 0) lastHertz = hertz;
      if (!fromSilence) continue;
      latencies.push_back(sound.Ms(static_cast<double>(stamp - rendered)));
      if (stretch >= stretches.size()) {
        atStamps = false;
        break;
      }
      if (!shift) shift = static_cast<int64_t>(stretches[stretch].first) - stamp;
      atStamps = atStamps && static_cast<int64_t>(stretches[stretch].first) == stamp + *shift;
      ++stretch;
    }
  }
  PrintRow({"ToneOn to the tone's first sample rendered, median / max over " + std::to_string(latencies.size()) +
                " tones" + (atStamps ? "" : " (NOT at their stamps)"),
            Fixed(Quantile(latencies, 0.5), 1) + " ms / " + Fixed(Quantile(latencies, 1), 1) + " ms", "", command});
}

// The first tone after the device slept waits for it to be opened again.
void PrintReopeningRow(const SoundRun& sound, const std::string& command) {
  const Trace& trace = sound.trace;
  std::vector<double> openings;
  for (size_t at = 0; at < trace.size(); ++at) {
    if (trace[at].what != "asleep") continue;
    if (const auto woken = FindEvent(trace, "speaker", at)) openings.push_back(static_cast<double>(trace[*woken].Number(2)) / 1000);
  }
  PrintRow({"the first tone after the speaker slept starts later by the device's opening, median / max over " +
                std::to_string(openings.size()) + " (disk driver)",
            Fixed(Quantile(openings, 0.5), 2) + " ms / " + Fixed(Quantile(openings, 1), 2) + " ms", "", command});
}

void MeasureSound(const std::string& command) {
  const std::optional<SoundRun> sound = RecordTheSound();
  if (!sound || !PrintBeepRows(*sound, command) || !PrintMelodyRows(*sound, command)) return;
  PrintLatencyRow(*sound, command);
  PrintReopeningRow(*sound, command);
}

}  // namespace

int main(int argc, char** argv) { return RunFigures(argc, argv, {{"sound", MeasureSound}}); }
