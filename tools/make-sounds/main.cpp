// make-sounds TABLE OUTDIR WORKDIR [STAMP]: synthesises every effect and music
// row of the sound table (name<TAB>kind<TAB>text) as a WAV in WORKDIR and turns
// it into OUTDIR/<name> with lame, several at a time. A sound whose file is
// there already is kept. The same name always gives the same sound. STAMP is
// touched once every row has its file.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tools/make-sounds/SoundTable.h"

// Turns rows of a sound table into encoded audio in two stages. First the table is parsed, and
// each effect or music row without an output file is synthesised from its name into a float
// buffer, scaled to 16-bit and written as a temporary WAV. Then child lame processes encode the
// queued WAVs, and the main loop reaps them and renames each good result into place. The
// generators build on a few additive primitives that mix into a buffer already sized by silence,
// so the buffer has to be made before anything is drawn into it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// A small deterministic noise source, seeded from the name.
struct Noise {
    std::uint32_t state;
    explicit Noise(const std::string& seed) : state(2166136261u) {
        for (unsigned char c : seed) state = (state ^ c) * 16777619u;
        // Xorshift maps zero to zero, so a zero hash would give a constant -1 instead of noise.
        if (state == 0) state = 1;
    }
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 puts the 32-bit state in 0 to 2, and subtracting 1 centres it on zero.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// The length fixed here is final: the mixing functions stop at the buffer's end and do not grow
// it. Two seconds gives 44100 samples.
Samples silence(double seconds) { return Samples(static_cast<std::size_t>(seconds * kRate), 0.0f); }

// Adds a tone whose frequency slides from f0 to f1, with an attack and an exponential decay.
void tone(Samples& s, double start, double length, double f0, double f1, double amp, double decay = 6,
          double attack = 0.005) {
    auto first = static_cast<std::size_t>(start * kRate);
    auto n = static_cast<std::size_t>(length * kRate);
    // Phase is summed sample by sample because the frequency moves. Computing sin(2*pi*f*t) from
    // the current f would overshoot the slide: 2200 to 400 Hz would end near -1400 Hz instead of
    // 400.
    double phase = 0;
    for (std::size_t i = 0; i < n && first + i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = f0 + (f1 - f0) * (t / length);
        phase += 2 * kPi * f / kRate;
        // Decay is relative to the tone's length, not to seconds: the default 6 leaves exp(-6),
        // about 0.25% of the level, at the end however long the tone is. The attack is in seconds
        // and must be above zero, since t is divided by it.
        double env = std::min(1.0, t / attack) * std::exp(-decay * t / length);
        s[first + i] += static_cast<float>(amp * env * std::sin(phase));
    }
}

// Adds noise through a one-pole low-pass (cutoff 0..1), shaped by an envelope function of 0..1.
void noise(Samples& s, Noise& rng, double start, double length, double amp, double cutoff,
           const std::function<double(double)>& envelope) {
    auto first = static_cast<std::size_t>(start * kRate);
    auto n = static_cast<std::size_t>(length * kRate);
    float low = 0;
    for (std::size_t i = 0; i < n && first + i < s.size(); ++i) {
        // Each step moves low by the cutoff's share of the way to the new random value. A cutoff
        // of 1 would pass the noise unchanged, while 0.1 smooths it into a dull rustle.
        low += static_cast<float>(cutoff) * (rng.next() - low);
        // The envelope sees i/n, so it starts at 0 and stays just below 1 whatever the length.
        s[first + i] += static_cast<float>(amp * envelope(static_cast<double>(i) / static_cast<double>(n))) * low;
    }
}

double fadeOut(double x) { return (1 - x) * (1 - x); }
double swell(double x) { return std::sin(kPi * x); }

// Mixes a rough sawtooth with 30% noise from the start of the buffer. It draws from the caller's
// generator, so the order of calls sharing one generator affects the result.
void buzz(Samples& s, Noise& rng, double length, double hz, double amp) {
    for (std::size_t i = 0; i < s.size() && i < static_cast<std::size_t>(length * kRate); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The fraction of the cycle count, 0 to 1, is stretched to -1 to 1 for the saw. The inner
        // sine shifts that count seven times a second, which makes the pitch waver.
        double saw = 2 * std::fmod(t * hz * (1 + 0.02 * std::sin(2 * kPi * 7 * t)), 1.0) - 1;
        // Ramps up over 30 ms and down over the last 80 ms, reaching zero at length, so the buzz
        // neither starts nor stops with a click.
        double env = std::min(1.0, t / 0.03) * std::min(1.0, (length - t) / 0.08);
        s[i] += static_cast<float>(amp * env * (0.7 * saw + 0.3 * rng.next()));
    }
}

Samples click(double hz) {
    Samples s = silence(0.08);
    tone(s, 0, 0.06, hz, hz * 0.8, 0.8, 9, 0.001);
    return s;
}

// Picks a recipe by searching the lowercased name for words. The first match wins, so the order of
// branches matters: a name holding both "cotton" and "put" gets the cotton sound. Levels only
// matter relative to each other within one recipe, because writeWav rescales the result.
Samples effectFor(const std::string& name) {
    std::string n = name;
    // The parameter is unsigned char because tolower is undefined for negative values, which bytes
    // above 127 become where char is signed.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto has = [&](const char* word) { return n.find(word) != std::string::npos; };
    // Seeded from the name as given, not the lowercased copy, so changing only the case keeps the
    // recipe but changes its noise.
    Noise rng(name);
    Samples s;
    if (has("ambulance")) {  // two-tone siren
        s = silence(2.0);
        for (int k = 0; k < 4; ++k) tone(s, k * 0.5, 0.5, k % 2 ? 770 : 960, k % 2 ? 770 : 960, 0.35, 0.5, 0.02);
    } else if (has("baby")) {  // a wail rising and falling
        s = silence(1.4);
        for (int k = 0; k < 2; ++k) {
            tone(s, k * 0.7, 0.65, 420, 560, 0.35, 1.5, 0.05);
            tone(s, k * 0.7, 0.65, 840, 1120, 0.15, 1.5, 0.05);
        }
    } else if (has("particle")) {  // a rising sparkle
        s = silence(0.7);
        const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
        for (int k = 0; k < 4; ++k) tone(s, k * 0.08, 0.45, notes[k], notes[k], 0.3, 5);
    } else if (has("heart beat")) {  // lub-dub
        s = silence(0.8);
        tone(s, 0.0, 0.15, 90, 50, 0.9, 5);
        tone(s, 0.22, 0.15, 80, 45, 0.7, 5);
    } else if (has("electric")) {  // zap and crackle
        s = silence(0.5);
        tone(s, 0, 0.4, 1800, 200, 0.35, 3);
        // The factor 23 splits the sound into 23 short cycles, each at full level for its first
        // half and a fifth of it for the second, which gives the crackle.
        noise(s, rng, 0, 0.5, 0.6, 0.9, [](double x) { return fadeOut(x) * (std::fmod(x * 23, 1.0) < 0.5 ? 1 : 0.2); });
    } else if (has("laser")) {
        s = silence(0.35);
        tone(s, 0, 0.3, 2200, 400, 0.5, 2);
    } else if (has("drill") || has("cutter") || has("trimmer")) {
        s = silence(0.8);
        buzz(s, rng, 0.8, has("trimmer") ? 180 : 120, 0.35);
    } else if (has("panel entry") || has("spray") || has("air pump")) {  // whoosh and hiss
        double len = has("panel") ? 0.35 : 0.6;
        s = silence(len);
        // Doubling x and keeping the fraction runs the swell twice, so the 0.6 s pump makes two
        // strokes of 0.3 s.
        if (has("air pump")) noise(s, rng, 0, len, 0.8, 0.3, [](double x) { return swell(std::fmod(x * 2, 1.0)); });
        else noise(s, rng, 0, len, 0.8, has("spray") ? 0.8 : 0.25, swell);
    } else if (has("liquid drop")) {
        s = silence(0.15);
        tone(s, 0, 0.12, 1300, 400, 0.6, 4, 0.002);
    } else if (has("suck")) {
        s = silence(0.5);
        tone(s, 0, 0.45, 300, 700, 0.3, 1, 0.05);
        noise(s, rng, 0, 0.5, 0.3, 0.2, swell);
    } else if (has("knife") || has("scissor cut")) {  // snip
        s = silence(0.12);
        noise(s, rng, 0, 0.03, 0.8, 0.9, fadeOut);
        noise(s, rng, 0.05, 0.03, 0.8, 0.9, fadeOut);
    } else if (has("hammer")) {
        s = silence(0.25);
        tone(s, 0, 0.2, 110, 60, 0.9, 6, 0.001);
        noise(s, rng, 0, 0.05, 0.6, 0.5, fadeOut);
    } else if (has("injection")) {
        s = silence(0.4);
        noise(s, rng, 0, 0.35, 0.4, 0.7, swell);
        tone(s, 0, 0.1, 1500, 1500, 0.2, 4);
    } else if (has("cotton")) {
        s = silence(0.4);
        noise(s, rng, 0, 0.4, 0.6, 0.1, swell);
    } else if (has("marker")) {  // a squeak
        s = silence(0.25);
        tone(s, 0, 0.22, 1900, 2300, 0.3, 1, 0.02);
    } else if (has("stitch") || has("stapler") || has("plier") || has("skin pull") || has("tube joint")) {
        s = silence(0.18);
        tone(s, 0, 0.05, 900, 700, 0.6, 8, 0.001);
        tone(s, 0.08, 0.05, 1200, 900, 0.6, 8, 0.001);
    } else if (has("put")) {  // a soft thunk
        s = silence(0.15);
        tone(s, 0, 0.12, 220, 120, 0.8, 6, 0.002);
        noise(s, rng, 0, 0.03, 0.3, 0.4, fadeOut);
    } else if (has("pick")) {
        s = click(2400);
    } else if (has("play button")) {
        s = silence(0.25);
        tone(s, 0, 0.1, 660, 660, 0.5, 5);
        tone(s, 0.1, 0.12, 990, 990, 0.5, 5);
    } else {
        s = click(has("other") ? 1100 : 1500);
    }
    return s;
}

// A gentle loop: a soft pad on four chords and a simple tune; everything dies away by the loop's end.
Samples musicFor(const std::string& name) {
    // The match is case-sensitive, unlike the effect names.
    bool main = name.find("MAIN") != std::string::npos;
    const double bar = main ? 2.0 : 2.4;
    // Chord roots and tunes in Hz: C Am F G for the title, F Dm Bb C for the level screens.
    const double chords[2][4][3] = {{{261.6, 329.6, 392.0}, {220.0, 261.6, 329.6}, {174.6, 220.0, 261.6}, {196.0, 246.9, 293.7}},
                                    {{174.6, 220.0, 261.6}, {146.8, 174.6, 220.0}, {233.1, 293.7, 349.2}, {261.6, 329.6, 392.0}}};
    const double tunes[2][16] = {{523, 659, 784, 659, 440, 523, 659, 523, 349, 440, 523, 440, 392, 494, 587, 494},
                                 {349, 440, 523, 440, 294, 349, 440, 349, 466, 587, 698, 587, 523, 659, 784, 659}};
    const int which = main ? 0 : 1;
    // Four chords played twice make eight bars: 16 s for the title, 19.2 s otherwise.
    Samples s = silence(bar * 8);
    for (int rep = 0; rep < 2; ++rep)
        for (int c = 0; c < 4; ++c) {
            // In the second pass the third chord is bar 1 * 4 + 2 = 6, which starts at 12 s in the
            // title tune.
            double start = (rep * 4 + c) * bar;
            for (double f : chords[which][c]) tone(s, start, bar, f, f, 0.07, 2.0, 0.15);
            // Half the chord's first frequency is the same note an octave lower, such as 130.8 Hz
            // under C, and serves as the bass.
            tone(s, start, bar, chords[which][c][0] / 2, chords[which][c][0] / 2, 0.12, 2.5, 0.05);
            for (int k = 0; k < 4; ++k) {
                // Each chord owns four consecutive tune notes, one per quarter of the bar; the
                // second pass plays them slightly louder.
                double f = tunes[which][c * 4 + k];
                tone(s, start + k * bar / 4, bar / 4, f, f, rep == 0 ? 0.10 : 0.13, 4, 0.01);
            }
        }
    return s;
}

// Writes a mono 16-bit PCM WAV with a 44-byte header.
bool writeWav(const std::string& path, Samples s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // Scaling the loudest sample to 0.7 of full range, about 22937, keeps summed tones from
    // overflowing 16 bits and evens out peak levels between sounds. An all-silent or empty buffer
    // gets gain 0, which avoids dividing by zero.
    float gain = peak > 0 ? 0.7f / peak : 0;
    std::vector<std::int16_t> pcm(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) pcm[i] = static_cast<std::int16_t>(std::lround(s[i] * gain * 32767));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Both helpers write the machine's own byte order, which fits WAV's little-endian fields on a
    // little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, hence 36 rather than 44. The 16 s title has
    // 352800 samples, so 705600 data bytes and 705636 here.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format chunk: 16 bytes long, PCM, one channel, sample rate, bytes per second, bytes per
    // frame and bits per sample. Changing the sample width or channel count means changing these
    // together.
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
    return static_cast<bool>(out);
}

// One sound waiting to be encoded. The part file sits in the output directory beside the target,
// so the final rename stays within one directory. The pid is -1 whenever no encoder is running for
// the job.
struct Job {
    std::string name, wav, part, target;
    pid_t pid = -1;
};

// Looks for an executable file without running it, so main can stop before it spawns anything.
bool lameAvailable() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (::access((std::string(dir) + "/lame").c_str(), X_OK) == 0) return true;
    return false;
}

// Starts one encoder without waiting for it and returns its pid, or -1 if it could not be spawned.
// The caller has to reap the child.
pid_t startLame(const Job& job) {
    std::vector<std::string> args = {"lame", "--quiet", "-V", "5", job.wav, job.part};
    std::vector<char*> argv;
    // The pointers lead into the strings in args, so args must be complete before this loop and
    // outlive the spawn call.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "lame", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: make-sounds TABLE OUTDIR WORKDIR [STAMP]\n");
        return 2;
    }
    const fs::path out = argv[2], work = argv[3];
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make-sounds: cannot read %s\n", argv[1]);
        return 1;
    }
    const sounds::SoundTable table =
        sounds::parseSoundTable(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    for (const std::string& problem : table.problems)
        std::fprintf(stderr, "make-sounds: %s %s; skipped\n", argv[1], problem.c_str());
    fs::create_directories(out);
    fs::create_directories(work);

    std::vector<Job> jobs;
    for (const sounds::SoundRow& row : table.rows) {
        if (row.kind != "effect" && row.kind != "music") continue;
        // Only existence is checked, so a changed recipe takes effect for a sound once its old
        // file is deleted.
        if (fs::exists(out / row.name)) continue;
        Job job;
        job.name = row.name;
        // Temporary files are numbered by queue position, which is unique within a run and keeps
        // the sound's name out of the path. All WAVs are written before the first encoder starts.
        job.wav = (work / ("sound-" + std::to_string(jobs.size()) + ".wav")).string();
        job.part = (out / (".sound-" + std::to_string(jobs.size()) + ".part")).string();
        job.target = (out / row.name).string();
        if (!writeWav(job.wav, row.kind == "music" ? musicFor(row.name) : effectFor(row.name))) {
            std::fprintf(stderr, "make-sounds: cannot write %s\n", job.wav.c_str());
            return 1;
        }
        jobs.push_back(job);
    }
    if (!jobs.empty() && !lameAvailable()) {
        std::fprintf(stderr, "make-sounds: lame is missing (scripts/setup installs it); %zu sounds not made\n", jobs.size());
        // Returns success but leaves the stamp alone, and since no targets were made, a later run
        // queues the same sounds again.
        return 0;
    }

    // Up to eight encoders at once; a finished part is renamed, so a broken run leaves no half file.
    const std::size_t parallel = 8;
    std::size_t next = 0, running = 0, failed = 0;
    std::vector<Job*> active;
    while (next < jobs.size() || running > 0) {
        // Refills free slots before each wait. With ten jobs, eight start at once, and the ninth
        // starts when any one of them ends.
        while (running < parallel && next < jobs.size()) {
            Job& job = jobs[next++];
            job.pid = startLame(job);
            // A job that failed to start is counted but not added to running, so the loop does not
            // wait for a child that does not exist.
            if (job.pid < 0) {
                ++failed;
                continue;
            }
            ++running;
        }
        // Reached with nothing running only when the last remaining jobs all failed to start, so
        // there is no child to wait for.
        if (running == 0) break;
        int status = 0;
        pid_t done = ::wait(&status);
        if (done < 0) break;
        // Children finish in any order, so the pid is what ties an exit status back to its job.
        for (Job& job : jobs) {
            if (job.pid != done) continue;
            --running;
            // The system may reuse a reaped pid for a later encoder; clearing it keeps this
            // finished job from matching again.
            job.pid = -1;
            std::error_code ec;
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) fs::rename(job.part, job.target, ec);
            // An encoder that exits cleanly still counts as failed if the rename set ec.
            if (ec || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::fprintf(stderr, "make-sounds: lame failed on \"%s\"\n", job.name.c_str());
                fs::remove(job.part, ec);
                ++failed;
            }
            // The WAV goes whether encoding worked or not; the error code form keeps a failed
            // removal from throwing.
            fs::remove(job.wav, ec);
        }
    }
    std::printf("make-sounds: %zu sounds made, %zu failed\n", jobs.size() - failed, failed);
    if (failed) return 1;
    // Reached with no failures, including when nothing was queued because every wanted file
    // already existed. Truncating and writing renews the stamp's modification time.
    if (argc > 4) std::ofstream(argv[4], std::ios::trunc) << "sounds made\n";
    return 0;
}
