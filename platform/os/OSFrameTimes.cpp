/*
 * Times frames and their phases on the steady clock, and turns the result into text, back again,
 * and into a summary. OSHostFrameBegins closes the open frame and starts the next; between two
 * such calls, OSHostFramePhaseEnds charges elapsed time to a phase and OSHostFrameFirstUse counts
 * events. Nothing is recorded until OSHostRecordFrameTimes switches it on. The text functions and
 * the summary work only on the frames they are given and do not touch the recorder.
 */
#include "platform/os/OSFrameTimes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <sstream>

namespace
{

using Steady = std::chrono::steady_clock;

constexpr int kPhases = static_cast<int>(OSFramePhase::kCount);
constexpr int kUses = static_cast<int>(OSFrameFirstUse::kCount);
// Name i heads the column of phases[i]. The names are part of the header, so after a rename
// OSParseFrameTimes rejects text written before it.
constexpr const char* kPhaseNames[kPhases] = {"draw_wait", "loads",     "present", "movie", "ui",
                                              "game",      "streaming", "audio",   "draw",  "end"};
constexpr const char* kUseNames[kUses] = {"programs", "textures"};

// The switch and the counters are atomic, so they can be used without the mutex; the other fields
// are touched only while it is held.
struct Record
{
    std::atomic<bool> on{false};
    std::mutex mutex;
    std::vector<OSFrameTime> closed;
    bool open = false;
    OSFrameTime current;
    Steady::time_point began;
    // End of the last charged phase, or the frame's start if none has ended yet.
    Steady::time_point mark;
    std::atomic<std::uint32_t> uses[kUses] = {};
};

Record& State()
{
    static Record record;
    return record;
}

double Seconds(Steady::time_point from, Steady::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

std::string Header()
{
    std::string header = "# frame ms";
    for (const char* name : kPhaseNames)
        header += std::string(" ") + name;
    for (const char* name : kUseNames)
        header += std::string(" ") + name;
    return header;
}

} // namespace

void OSHostRecordFrameTimes(bool on)
{
    Record& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Switching off discards the record as well, so fetch OSHostFrameTimes first.
    r.closed.clear();
    r.open = false;
    for (auto& use : r.uses)
        use.store(0);
    r.on.store(on);
}

void OSHostFrameBegins(std::uint32_t frame)
{
    Record& r = State();
    if (!r.on.load(std::memory_order_relaxed))
        return;
    // Read before taking the lock, so waiting for the mutex does not lengthen the frame being
    // closed.
    const Steady::time_point now = Steady::now();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.open)
    {
        r.current.seconds = Seconds(r.began, now);
        // Fetches and clears in one step: a use counted at this moment falls into this frame or
        // the next and is not lost.
        for (int i = 0; i < kUses; ++i)
            r.current.firstUses[i] = r.uses[i].exchange(0);
        r.closed.push_back(r.current);
    }
    r.current = OSFrameTime{};
    r.current.frame = frame;
    // The instant that ended the last frame starts this one, leaving no gap between them.
    r.began = r.mark = now;
    r.open = true;
}

void OSHostFramePhaseEnds(OSFramePhase phase)
{
    Record& r = State();
    if (!r.on.load(std::memory_order_relaxed))
        return;
    const Steady::time_point now = Steady::now();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (!r.open || phase >= OSFramePhase::kCount)
        return;
    // Charges everything since the previous mark. If phases end 2 ms and 5 ms into a frame, the
    // second gets 3 ms. A phase that ends twice adds up, and time after the last phase end counts
    // in the frame's total alone.
    r.current.phases[static_cast<int>(phase)] += Seconds(r.mark, now);
    r.mark = now;
}

void OSHostFrameFirstUse(OSFrameFirstUse use)
{
    Record& r = State();
    if (r.on.load(std::memory_order_relaxed) && use < OSFrameFirstUse::kCount)
        r.uses[static_cast<int>(use)].fetch_add(1);
}

std::vector<OSFrameTime> OSHostFrameTimes()
{
    Record& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A copy of the finished frames; the one still open is not in it.
    return r.closed;
}

std::string OSFrameTimesText(const std::vector<OSFrameTime>& frames)
{
    std::string text = Header() + "\n";
    char field[32];
    for (const OSFrameTime& f : frames)
    {
        text += std::to_string(f.frame);
        // Milliseconds to three decimals, so reading the text back loses anything finer than a
        // microsecond.
        std::snprintf(field, sizeof field, " %.3f", f.seconds * 1e3);
        text += field;
        for (double phase : f.phases)
        {
            std::snprintf(field, sizeof field, " %.3f", phase * 1e3);
            text += field;
        }
        for (std::uint32_t use : f.firstUses)
            text += " " + std::to_string(use);
        text += "\n";
    }
    return text;
}

// On failure frames is left empty and error names the line; on success error is not touched.
bool OSParseFrameTimes(const std::string& text, std::vector<OSFrameTime>& frames, std::string& error)
{
    frames.clear();
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != Header())
    {
        error = "line 1 is '" + line.substr(0, 80) + "', not the frame times' header '" + Header() + "'";
        return false;
    }
    constexpr int kFields = 2 + kPhases + kUses;
    for (int number = 2; std::getline(in, line); ++number)
    {
        std::istringstream fields(line);
        OSFrameTime f;
        double ms = 0.0;
        int read = 0;
        // Frame numbers and counts are whole and not negative; times are
        // not negative.
        long long whole = -1;
        // Read as a wider signed number so that -1 or 4294967296 is seen and refused instead of
        // being forced into 32 bits.
        const auto count = [&](std::uint32_t& out) {
            if (!(fields >> whole) || whole < 0 || whole > 0xFFFFFFFFLL)
                return false;
            out = static_cast<std::uint32_t>(whole);
            ++read;
            return true;
        };
        const auto time = [&](double& out) {
            // Phrased as not at least zero so that a NaN fails as well.
            if (!(fields >> ms) || !(ms >= 0.0))
                return false;
            out = ms * 1e-3;
            ++read;
            return true;
        };
        // Stops at the first bad field, so read holds the number of good ones for the message.
        bool ok = count(f.frame) && time(f.seconds);
        for (int i = 0; ok && i < kPhases; ++i)
            ok = time(f.phases[i]);
        for (int i = 0; ok && i < kUses; ++i)
            ok = count(f.firstUses[i]);
        std::string rest;
        if (!ok || (fields >> rest))
        {
            error = "line " + std::to_string(number) + " holds " + (ok ? "more than " : "") + std::to_string(read) +
                    " good fields of the " + std::to_string(kFields) + " a frame has: '" + line.substr(0, 80) + "'";
            frames.clear();
            return false;
        }
        frames.push_back(f);
    }
    return true;
}

OSFrameTimeSummary OSSummariseFrameTimes(const std::vector<OSFrameTime>& frames, double settleSeconds)
{
    OSFrameTimeSummary s;
    s.frames = frames.size();
    // The percentile and worst lookups below need at least one frame.
    if (frames.empty())
        return s;
    std::vector<double> sorted;
    sorted.reserve(frames.size());
    for (const OSFrameTime& f : frames)
        sorted.push_back(f.seconds);
    std::sort(sorted.begin(), sorted.end());
    // Takes the element at the rounded-down position without interpolating. With 10 frames the
    // median is sorted[5], the upper of the middle two, and 0.99 gives sorted[9], the longest. The
    // cap keeps the index inside the list.
    const auto at = [&](double fraction) {
        return sorted[std::min(sorted.size() - 1,
                               static_cast<std::size_t>(fraction * static_cast<double>(sorted.size())))];
    };
    s.median = at(0.5);
    s.p99 = at(0.99);
    s.worst = sorted.back();
    double played = 0.0;
    // Skips whole frames, including the one that crosses the limit: with frames of 0.5 s and a
    // limit of 1.2 s, three are skipped. If the recording is shorter than the limit, none remain
    // and settledWorst keeps its initial value.
    while (s.settledFrom < frames.size() && played < settleSeconds)
        played += frames[s.settledFrom++].seconds;
    for (std::size_t i = s.settledFrom; i < frames.size(); ++i)
        s.settledWorst = std::max(s.settledWorst, frames[i].seconds);
    return s;
}
