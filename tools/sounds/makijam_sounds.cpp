// makijam-sounds: synthesises every sound effect and music loop of the game as WAV files, with their manifest.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "tools/sounds/levels.h"
#include "tools/sounds/manifest.h"
#include "tools/sounds/wav.h"

namespace fs = std::filesystem;
using namespace sounds;

namespace {

constexpr const char* kHelp = R"(usage: makijam-sounds OUTDIR [--report]

Writes every sound the game plays into OUTDIR as 16-bit mono WAV (effects at 44.1 kHz,
music loops at 22.05 kHz), then OUTDIR/manifest.json naming each sound's files, category,
duration and loop flag. The same program always writes the same bytes. Each file is
measured after it is made; a sound that clips, carries an offset, or clicks at its edges
or its loop point stops the run with an error.

  --report   print each file's peak, RMS, loudness, offset and seam as a table
)";

struct Rendered {
    std::vector<std::int16_t> samples;
    int rate = 0;
    Levels levels;
};

// One output file: an index into the recipe's renders. The recipe is borrowed, so it must outlive
// the jobs and the manifest entries made from them.
struct Job {
    const SoundRecipe* recipe;
    std::size_t file;
};

// Loudness is set before quantising so the samples are rounded once, at their final level.
// Measuring comes last, so Faults judges the 16-bit samples that will be written and not the
// buffer they came from.
Rendered Render(const Job& job) {
    Buffer sound = job.recipe->renders[job.file]();
    SetLoudness(sound, job.recipe->Loop(), job.recipe->loudnessDb, job.recipe->CeilingDb());
    Rendered r;
    r.samples = Quantise(sound);
    r.rate = sound.rate;
    r.levels = Measure(r.samples, r.rate, job.recipe->Loop());
    return r;
}

// Every file is independent and seeded by itself, so they can be made on all cores and
// still come out the same.
std::vector<Rendered> RenderAll(const std::vector<Job>& jobs) {
    // Full size from the start: each worker fills its own slots, with no lock and no reallocation
    // under another thread.
    std::vector<Rendered> results(jobs.size());
    std::atomic<std::size_t> next{0};
    // hardware_concurrency may return 0 when the count is unknown, so at least one worker is
    // forced; eight is the upper limit.
    const unsigned workers = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), 8));
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            // fetch_add hands out each index once, so a slow render holds up only its own worker.
            // With 3 jobs and 2 workers, the indices 3 and 4 are what tell the workers to stop.
            for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) results[i] = Render(jobs[i]);
        });
    // The threads use next, results and jobs by reference, so all must finish before this function
    // returns.
    for (std::thread& t : threads) t.join();
    return results;
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so testing the stream afterwards also catches a disk
    // that fills up at the last moment. A failed open shows up in the same test.
    out.close();
    if (!out) {
        std::fprintf(stderr, "makijam-sounds: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

void PrintReport(const std::vector<Job>& jobs, const std::vector<Rendered>& results) {
    std::printf("%-24s %4s %6s %8s %8s %8s %8s %9s %21s\n", "file", "cat", "rate", "seconds", "peak dB", "rms dB",
                "loud dB", "dc", "seam: step bend /max");
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const Levels& m = results[i].levels;
        char seam[48] = "-";
        // Converts a level to 16-bit steps, rounded to nearest: 0.001 becomes 33. Adding 0.5 works
        // because the seam values are never negative.
        auto lsb = [](double v) { return static_cast<int>(v * 32767 + 0.5); };
        if (jobs[i].recipe->Loop())
            std::snprintf(seam, sizeof seam, "%d/%d %d/%d", lsb(m.seamStep), lsb(m.seamLimit), lsb(m.seamBend),
                          lsb(m.bendLimit));
        std::printf("%-24s %4s %6d %8.3f %8.2f %8.2f %8.2f %9.6f %21s\n", FileName(*jobs[i].recipe, jobs[i].file).c_str(),
                    jobs[i].recipe->Loop() ? "BGM" : "SFX", results[i].rate,
                    static_cast<double>(results[i].samples.size()) / results[i].rate, ToDb(m.peak), ToDb(m.rms),
                    ToDb(m.loudness), m.dc, seam);
    }
}

}  // namespace

// Everything is rendered and checked in memory before the first file is written. The exit code is
// 0 on success, 1 for bad arguments or a failed write, and 2 when a sound has a fault.
int main(int argc, char** argv) {
    std::string outDir;
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (arg == "--report") {
            report = true;
        } else if (arg.starts_with("-") || !outDir.empty()) {
            std::fprintf(stderr, "makijam-sounds: unexpected argument '%s'\n%s", argv[i], kHelp);
            return 1;
        } else {
            outDir = arg;
        }
    }
    if (outDir.empty()) {
        std::fprintf(stderr, "makijam-sounds: no output folder given\n%s", kHelp);
        return 1;
    }
    std::error_code error;
    // The return value is also false for a folder that already exists, so the error code and the
    // is_directory test decide instead.
    fs::create_directories(outDir, error);
    if (error || !fs::is_directory(outDir)) {
        std::fprintf(stderr, "makijam-sounds: cannot make the folder %s: %s\n", outDir.c_str(),
                     error ? error.message().c_str() : "a file of that name is in the way");
        return 1;
    }

    // Results come back in the same order as the jobs, and the code below pairs the two by index.
    std::vector<Job> jobs;
    for (const SoundRecipe& recipe : Manifest())
        for (std::size_t f = 0; f < recipe.renders.size(); ++f) jobs.push_back({&recipe, f});
    const std::vector<Rendered> results = RenderAll(jobs);
    // Printed before the fault check, so the table is there to explain a run that fails.
    if (report) PrintReport(jobs, results);

    // Faults are counted across all files before stopping, so one run reports every bad sound and
    // leaves earlier sound files as they were.
    int faults = 0;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const std::string fault = Faults(results[i].levels, jobs[i].recipe->Loop(), jobs[i].recipe->CeilingDb());
        if (fault.empty()) continue;
        std::fprintf(stderr, "makijam-sounds: %s: %s\n", FileName(*jobs[i].recipe, jobs[i].file).c_str(), fault.c_str());
        ++faults;
    }
    if (faults > 0) return 2;

    std::vector<Written> written;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (!WriteFile(fs::path(outDir) / FileName(*jobs[i].recipe, jobs[i].file),
                       WavBytes(results[i].samples, results[i].rate)))
            return 1;
        // One manifest entry per recipe, taking its sample count and rate from the first file. A
        // recipe with four variants writes four WAV files but adds a single entry.
        if (jobs[i].file == 0) written.push_back({jobs[i].recipe, results[i].samples.size(), results[i].rate});
    }
    // The manifest goes last: the build takes it as the sign that every file is in place.
    return WriteFile(fs::path(outDir) / "manifest.json", ManifestJson(written)) ? 0 : 1;
}
