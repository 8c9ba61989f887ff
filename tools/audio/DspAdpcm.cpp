/*
 * Converts sound between 16-bit PCM and 4-bit ADPCM, reads and writes WAV files, and computes a
 * set of synthetic sounds. Encoding picks eight predictors for the whole sound, then tries each of
 * them with each scale on every 14-sample frame and keeps the pair with the smallest error. The
 * two last decoded samples pass from frame to frame, so frames must be processed in order.
 * Decoding validates the header first and then runs the frames through the AX decoder. Pcm, which
 * holds one channel, is the form in which all these steps meet.
 */
#include "tools/audio/DspAdpcm.h"

#include "platform/ax/AX.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tavsaudio
{

namespace
{

// Predictor and scale share a frame's header byte, four bits each, and every predictor owns two of
// the 16 coefficients. Raising either limit has to respect both.
constexpr int kPredictors = 8;
constexpr int kMaxScale = 12;

// Reads the highest byte first and shifts it up, so the bytes 44 AC give 0xAC44. There is no
// bounds check: callers make sure that `at + width` lies inside the data.
std::uint32_t GetLE(const Bytes& in, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | in[at + static_cast<std::size_t>(i)];
    return value;
}

std::int16_t Clamp16(std::int64_t value)
{
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32768, 32767));
}

// Fixed point with 11 fraction bits, where 1.0 is 2048 and 1.796875 becomes 3680. The limit of
// 15.99 keeps the product within 16 bits.
std::int16_t ToFixed(double coefficient)
{
    return Clamp16(std::llround(std::clamp(coefficient, -15.99, 15.99) * 2048.0));
}

// Seven predictors that suit most sounds, and an eighth fitted to this one:
// x[n] ~ a x[n-1] + b x[n-2] by least squares.
void ChooseCoefficients(const std::vector<std::int16_t>& x, std::int16_t out[16])
{
    static const double kFixed[7][2] = {{0.0, 0.0},           {0.9375, 0.0},      {1.796875, -0.8125},
                                        {1.53125, -0.859375}, {1.90625, -0.9375}, {1.21875, -0.4375},
                                        {0.46875, 0.0}};
    for (int i = 0; i < 7; ++i)
    {
        out[2 * i] = ToFixed(kFixed[i][0]);
        out[2 * i + 1] = ToFixed(kFixed[i][1]);
    }
    // Sums for the two normal equations of the fit. They start at the third sample, the first with
    // two predecessors, so a shorter sound leaves them all 0.
    double r11 = 0, r12 = 0, r22 = 0, r1 = 0, r2 = 0;
    for (std::size_t n = 2; n < x.size(); ++n)
    {
        double x0 = x[n], x1 = x[n - 1], x2 = x[n - 2];
        r11 += x1 * x1;
        r12 += x1 * x2;
        r22 += x2 * x2;
        r1 += x0 * x1;
        r2 += x0 * x2;
    }
    double det = r11 * r22 - r12 * r12;
    // Used when the equations have no usable solution: predict that the previous sample repeats. A
    // constant signal is such a case, since r11, r12 and r22 come out equal and the determinant is
    // 0.
    double a = 1.0, b = 0.0;
    // The threshold grows with r11 * r22, so that the loudness of the sound does not decide
    // whether the fit counts as solvable.
    if (std::fabs(det) > 1e-9 * (r11 * r22 + 1.0))
    {
        a = (r1 * r22 - r2 * r12) / det;
        b = (r2 * r11 - r1 * r12) / det;
    }
    out[14] = ToFixed(a);
    out[15] = ToFixed(b);
}

// Encodes 14 samples with one predictor and scale; answers the squared
// error (stopping early past `limit`) and, when asked, the nibbles and the
// history after them.
double TryFrame(const std::int16_t* x, const std::int16_t* coefficients, int predictor, int scale, std::int16_t h1,
                std::int16_t h2, double limit, std::uint8_t* nibbles, std::int16_t* outH1, std::int16_t* outH2)
{
    // 64 bits, because two products of 16-bit numbers plus the scaled nibble can pass the range of
    // 32.
    const std::int64_t c1 = coefficients[2 * predictor];
    const std::int64_t c2 = coefficients[2 * predictor + 1];
    // The worth of one nibble unit in the fixed-point scale. At scale 4 a unit is 16 sample steps,
    // so the step is 16 * 2048.
    const double step = static_cast<double>(1 << scale) * 2048.0;
    double error = 0.0;
    for (std::size_t i = 0; i < kFrameSamples; ++i)
    {
        // 1024 is half of 2048 and makes the later shift by 11 round to nearest. Example with zero
        // coefficients, scale 4 and a sample of 100: wanted is 6.2, the nibble 6, the output 96
        // and the squared error 16.
        std::int64_t prediction = 1024 + c1 * h1 + c2 * h2;
        double wanted = (static_cast<double>(x[i]) * 2048.0 - static_cast<double>(prediction)) / step;
        int nibble = static_cast<int>(std::clamp(std::lround(wanted), -8L, 7L));
        // Rebuilds the sample as a decoder will hear it. The next prediction has to start from
        // this value and not from the original, or encoder and decoder would drift apart.
        std::int16_t out = Clamp16((static_cast<std::int64_t>(nibble) * (1 << scale) * 2048 + prediction) >> 11);
        double d = static_cast<double>(x[i]) - out;
        error += d * d;
        // Leaves the nibbles incomplete and the history unwritten. A caller that wants those
        // results passes infinity as the limit.
        if (error > limit)
            return error;
        // Keeps the low four bits of the two's complement form: -3 is stored as 13.
        if (nibbles)
            nibbles[i] = static_cast<std::uint8_t>(nibble & 0xF);
        // The older sample must be moved before h1 is overwritten.
        h2 = h1;
        h1 = out;
    }
    if (outH1)
        *outH1 = h1;
    if (outH2)
        *outH2 = h2;
    return error;
}

} // namespace

// A full frame takes 16 nibbles, two of them for its header. A partial frame costs its samples
// plus the same two: 30 samples make 2 * 16 + 2 + 2 = 36, and 0 samples make 0.
std::uint32_t NibblesOf(std::uint32_t samples)
{
    std::uint32_t frames = samples / kFrameSamples;
    std::uint32_t rest = samples % kFrameSamples;
    return frames * 16 + (rest ? rest + 2 : 0);
}

// Storage is rounded up to whole frames, so 30 samples occupy three frames although their nibble
// count ends early in the third.
std::uint32_t DataBytesOf(std::uint32_t samples)
{
    return static_cast<std::uint32_t>((samples + kFrameSamples - 1) / kFrameSamples * kFrameBytes);
}

// The choice is made frame by frame and never revisited: a frame's best pair fixes the history
// with which the next frame starts. An empty sound yields a header and no data.
Bytes Encode(const Pcm& pcm, bool loop)
{
    const auto count = static_cast<std::uint32_t>(pcm.samples.size());
    Bytes out(kHeaderSize + DataBytesOf(count), 0);
    std::int16_t coefficients[16];
    ChooseCoefficients(pcm.samples, coefficients);

    std::int16_t h1 = 0, h2 = 0;
    std::uint8_t firstHeader = 0;
    for (std::uint32_t frame = 0; frame * kFrameSamples < count; ++frame)
    {
        // The zeros pad a short last frame. They are encoded like samples, and the sample count in
        // the header lets Decode drop them again.
        std::int16_t x[kFrameSamples] = {};
        std::size_t begin = frame * kFrameSamples;
        std::size_t n = std::min<std::size_t>(kFrameSamples, count - begin);
        std::copy_n(pcm.samples.begin() + static_cast<std::ptrdiff_t>(begin), n, x);
        int bestPredictor = 0, bestScale = 0;
        double best = std::numeric_limits<double>::infinity();
        for (int p = 0; p < kPredictors; ++p)
        {
            for (int s = 0; s <= kMaxScale; ++s)
            {
                // Passing the best error so far as the limit ends hopeless attempts early; there
                // are 8 * 13 of them for each frame.
                double error = TryFrame(x, coefficients, p, s, h1, h2, best, nullptr, nullptr, nullptr);
                // Strictly smaller, so that on a tie the lower predictor and then the lower scale
                // wins and the output stays the same from run to run.
                if (error < best)
                {
                    best = error;
                    bestPredictor = p;
                    bestScale = s;
                }
            }
        }
        std::uint8_t nibbles[kFrameSamples];
        // Repeats the winner without a limit, this time to collect its nibbles and to move h1 and
        // h2 on to the next frame. During the search they had to stay unchanged.
        TryFrame(x, coefficients, bestPredictor, bestScale, h1, h2, std::numeric_limits<double>::infinity(), nibbles,
                 &h1, &h2);
        std::size_t at = kHeaderSize + frame * kFrameBytes;
        // Predictor in the high half and scale in the low half: predictor 7 with scale 5 gives
        // 0x75.
        auto header = static_cast<std::uint8_t>((bestPredictor << 4) | bestScale);
        if (frame == 0)
            firstHeader = header;
        out[at] = header;
        // The earlier sample of each pair goes into the high half of the byte.
        for (std::size_t i = 0; i < kFrameSamples; i += 2)
            out[at + 1 + i / 2] = static_cast<std::uint8_t>((nibbles[i] << 4) | nibbles[i + 1]);
    }

    EAdpcmHeaderFields header;
    header.sampleCount = count;
    header.nibbleCount = NibblesOf(count);
    header.sampleRate = pcm.sampleRate;
    header.loopFlag = loop ? 1 : 0;
    // Positions count nibbles. Nibbles 0 and 1 are the first frame's header, so the first sample
    // sits at 2.
    header.loopStart = loop ? 2 : 0;
    // The end is the last nibble itself, 35 for a count of 36. The test for 0 keeps the unsigned
    // subtraction from wrapping on an empty sound.
    header.loopEnd = header.nibbleCount ? header.nibbleCount - 1 : 0;
    header.currentAddress = 2;
    std::memcpy(header.coefficients, coefficients, sizeof header.coefficients);
    header.predScale = firstHeader;
    // The loop returns to the first frame, so its predictor and scale are the same as at the
    // start.
    header.loopPredScale = firstHeader;
    header.loopMarker = loop ? 1 : 0;
    EAdpcmFormat::Write(out.data(), header);
    return out;
}

bool ParseHeader(const Bytes& data, Header& header, std::string& error)
{
    if (data.size() < kHeaderSize)
    {
        error = "a sound needs a 96-byte header; this has " + std::to_string(data.size()) + " bytes";
        return false;
    }
    EAdpcmFormat::Read(data.data(), header);
    // The marker decides whether the sound loops, not loopFlag; Encode sets the two alike.
    header.loop = header.loopMarker != 0;
    // An odd nibble still needs a whole byte. The sum is made in 64 bits because the largest
    // 32-bit count plus 1 would wrap to 0 and pass the check.
    std::uint64_t needed = (static_cast<std::uint64_t>(header.nibbleCount) + 1) / 2;
    if (needed > data.size() - kHeaderSize)
    {
        error = "the header counts " + std::to_string(header.nibbleCount) + " nibbles but " +
                std::to_string(data.size() - kHeaderSize) + " bytes of data follow";
        return false;
    }
    if (NibblesOf(header.sampleCount) > header.nibbleCount)
    {
        error = std::to_string(header.sampleCount) + " samples do not fit " + std::to_string(header.nibbleCount) +
                " nibbles";
        return false;
    }
    return true;
}

bool Decode(const Bytes& data, Pcm& out, std::string& error)
{
    Header header;
    if (!ParseHeader(data, header, error))
        return false;
    out.sampleRate = header.sampleRate;
    out.samples.clear();
    out.samples.reserve(header.sampleCount);
    std::int16_t h1 = header.history1, h2 = header.history2;
    for (std::size_t at = kHeaderSize; out.samples.size() < header.sampleCount; at += kFrameBytes)
    {
        // The data may stop inside the last frame, as 30 samples need only 18 bytes. The decoder
        // takes whole frames, so the missing bytes are read as zeros from this copy.
        std::uint8_t frame[kFrameBytes] = {};
        std::memcpy(frame, data.data() + at, std::min(kFrameBytes, data.size() - at));
        std::int16_t pcm[kFrameSamples];
        AXHostDecodeAdpcmFrame(frame, header.coefficients, h1, h2, pcm);
        // The last frame decodes to 14 samples like the others; those beyond the header's count
        // are padding and are cut off.
        std::size_t n = std::min<std::size_t>(kFrameSamples, header.sampleCount - out.samples.size());
        out.samples.insert(out.samples.end(), pcm, pcm + n);
    }
    return true;
}

// Walks the chunks, skips unknown ones and returns at the first data chunk, which must follow the
// format chunk. Two channels are averaged into one.
bool ReadWav(const Bytes& file, Pcm& out, std::string& error)
{
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
    {
        error = "not a RIFF WAVE file";
        return false;
    }
    std::uint32_t channels = 0, rate = 0, bits = 0, format = 0;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= file.size();)
    {
        std::uint32_t size = GetLE(file, at + 4, 4);
        std::size_t body = at + 8;
        // Compares with what is left instead of adding to the position, so a huge size cannot
        // overflow the test. The loop condition guarantees that `body` does not pass the end.
        if (size > file.size() - body)
        {
            error = "a chunk of " + std::to_string(size) + " bytes at " + std::to_string(at) + " runs past the end (" +
                    std::to_string(file.size()) + " bytes)";
            return false;
        }
        if (std::memcmp(file.data() + at, "fmt ", 4) == 0)
        {
            if (size < 16)
            {
                error = "the format chunk has " + std::to_string(size) + " bytes, not 16";
                return false;
            }
            format = GetLE(file, body, 2);
            channels = GetLE(file, body + 2, 2);
            rate = GetLE(file, body + 4, 4);
            bits = GetLE(file, body + 14, 2);
            haveFormat = true;
        }
        else if (std::memcmp(file.data() + at, "data", 4) == 0)
        {
            if (!haveFormat)
            {
                error = "the data chunk comes before the format chunk";
                return false;
            }
            // Also protects the arithmetic below: with these channel and bit counts a frame is 1,
            // 2 or 4 bytes, so the division by its size is defined.
            if (format != 1 || (bits != 8 && bits != 16) || (channels != 1 && channels != 2) || rate == 0 ||
                rate > 65535)
            {
                error = "only 8- or 16-bit integer PCM of one or two channels up to 65535 Hz is read (format " +
                        std::to_string(format) + ", " + std::to_string(bits) + " bits, " + std::to_string(channels) +
                        " channels, " + std::to_string(rate) + " Hz)";
                return false;
            }
            std::size_t frameBytes = channels * bits / 8;
            // An incomplete frame at the end of the chunk is dropped by the division.
            std::size_t frames = size / frameBytes;
            out.sampleRate = rate;
            out.samples.resize(frames);
            for (std::size_t f = 0; f < frames; ++f)
            {
                std::int32_t sum = 0;
                for (std::uint32_t c = 0; c < channels; ++c)
                {
                    std::size_t p = body + f * frameBytes + c * bits / 8;
                    // 8-bit samples are unsigned around 128, 16-bit ones are signed. So 128
                    // becomes 0, 0 becomes -32768 and 255 becomes 32512.
                    sum += bits == 8 ? (static_cast<std::int32_t>(file[p]) - 128) * 256
                                     : static_cast<std::int16_t>(GetLE(file, p, 2));
                }
                // The channel count is cast to signed because dividing by an unsigned number would
                // turn a negative sum into a huge positive one. Channels of 1000 and -500 give
                // 250.
                out.samples[f] = static_cast<std::int16_t>(sum / static_cast<std::int32_t>(channels));
            }
            return true;
        }
        // Chunks start at even offsets: after one of 5 bytes a padding byte is skipped, though its
        // size does not count it.
        at = body + size + (size & 1);
    }
    error = "no data chunk";
    return false;
}

// The channel count only describes the data: the samples must already be interleaved to match it.
Bytes WriteWav(const std::vector<std::int16_t>& interleaved, std::uint32_t sampleRate, int channels)
{
    auto bytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    Bytes out(44 + bytes);
    auto le = [&](std::size_t at, std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i)
            out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    std::memcpy(out.data(), "RIFF", 4);
    // The RIFF size leaves out its own tag and size field: 44 header bytes minus 8, plus the
    // samples.
    le(4, 36 + bytes, 4);
    std::memcpy(out.data() + 8, "WAVEfmt ", 8);
    le(16, 16, 4);
    le(20, 1, 2);
    le(22, static_cast<std::uint32_t>(channels), 2);
    le(24, sampleRate, 4);
    le(28, sampleRate * 2 * static_cast<std::uint32_t>(channels), 4);
    le(32, 2 * static_cast<std::uint32_t>(channels), 2);
    le(34, 16, 2);
    std::memcpy(out.data() + 36, "data", 4);
    le(40, bytes, 4);
    for (std::size_t i = 0; i < interleaved.size(); ++i)
        le(44 + 2 * i, static_cast<std::uint16_t>(interleaved[i]), 2);
    return out;
}

// Each branch sets the sample rate before it makes samples, because `tone` reads it from `out` and
// appends there; calls in a row therefore play one after another. The noise starts from fixed
// seeds, so a name gives the same sound every time. An unknown name returns false with no samples.
bool Synthesise(const std::string& kind, Pcm& out, std::string& error)
{
    constexpr double kTwoPi = 6.283185307179586;
    out.samples.clear();
    auto tone = [&](double frequency, double seconds, double amplitude, double decay) {
        auto n = static_cast<std::size_t>(seconds * out.sampleRate);
        for (std::size_t i = 0; i < n; ++i)
        {
            double t = static_cast<double>(i) / out.sampleRate;
            // A rise over 10 ms and a fall over the last 20 ms bring both ends near zero, so that
            // notes joined together do not click.
            double attack = std::min(1.0, t / 0.01);
            double release = std::min(1.0, (seconds - t) / 0.02);
            double v = std::sin(kTwoPi * frequency * t) + 0.3 * std::sin(kTwoPi * 2 * frequency * t);
            out.samples.push_back(Clamp16(std::llround(amplitude * attack * release * std::exp(-decay * t) * v)));
        }
    };
    if (kind == "music")
    {
        // Twelve half-second notes: long enough to need refills of the
        // stream's ring, short enough for a demo disc.
        out.sampleRate = 16000;
        static const double kNotes[] = {261.63, 329.63, 392.00, 523.25, 392.00, 329.63,
                                        293.66, 349.23, 440.00, 349.23, 293.66, 246.94};
        for (double note : kNotes)
            tone(note, 0.5, 9000.0, 2.0);
    }
    else if (kind == "chime")
    {
        out.sampleRate = 22050;
        tone(880.0, 0.6, 12000.0, 5.0);
    }
    else if (kind == "pop")
    {
        out.sampleRate = 32000;
        tone(220.0, 0.1, 14000.0, 30.0);
    }
    else if (kind == "click")
    {
        out.sampleRate = 32000;
        std::uint32_t seed = 12345;
        for (int i = 0; i < 640; ++i)
        {
            // The unsigned product wraps at 32 bits by design. Only the upper 16 bits serve as
            // noise, since the low bits of such a generator repeat after short periods.
            seed = seed * 1664525u + 1013904223u;
            double envelope = 1.0 - i / 640.0;
            // Subtracting 32768 centres the noise on zero, and the factor 0.4 limits its peak to
            // about 13107. The 640 samples last 20 ms and fade in a straight line.
            out.samples.push_back(Clamp16(std::llround(envelope * (static_cast<int>(seed >> 16) - 32768) * 0.4)));
        }
    }
    else if (kind == "rise" || kind == "fall")
    {
        // Two short notes a fifth apart: up for an opening, down for a
        // closing or a removal.
        out.sampleRate = 32000;
        const bool up = kind == "rise";
        tone(up ? 523.25 : 783.99, 0.07, 10000.0, 12.0);
        tone(up ? 783.99 : 523.25, 0.09, 10000.0, 12.0);
    }
    else if (kind == "blip")
    {
        out.sampleRate = 32000;
        tone(1318.5, 0.04, 8000.0, 40.0);
    }
    else if (kind == "buzz")
    {
        // A low square wave that says no.
        out.sampleRate = 32000;
        const std::size_t n = 32000 / 4;
        for (std::size_t i = 0; i < n; ++i)
        {
            double t = static_cast<double>(i) / out.sampleRate;
            // The fraction of the current 110 Hz period: high for its first half, low for the
            // second.
            double v = std::fmod(t * 110.0, 1.0) < 0.5 ? 1.0 : -1.0;
            double envelope = std::min(1.0, (0.25 - t) / 0.03);
            out.samples.push_back(Clamp16(std::llround(6000.0 * envelope * v)));
        }
    }
    else if (kind == "wind" || kind == "wave")
    {
        // Noise smoothed by a one-pole filter under a slow swell: wind is
        // long and soft, a wave shorter with a sharper crest.
        out.sampleRate = 22050;
        const bool wave = kind == "wave";
        const double seconds = wave ? 1.6 : 2.4;
        const double smoothing = wave ? 0.18 : 0.05;
        const auto n = static_cast<std::size_t>(seconds * out.sampleRate);
        std::uint32_t seed = wave ? 777u : 4242u;
        double state = 0.0;
        for (std::size_t i = 0; i < n; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            double noise = (static_cast<int>(seed >> 16) - 32768) / 32768.0;
            // Moves a share of the way towards the new noise value. The smaller share, for wind,
            // follows more slowly and so removes more of the high tones.
            state += smoothing * (noise - state);
            double x = static_cast<double>(i) / static_cast<double>(n);
            // The third power narrows the crest: a quarter of the way in, the sine stands at 0.71
            // but its cube at 0.35.
            double swell = wave ? std::pow(std::sin(3.14159265358979 * x), 3.0) : std::sin(3.14159265358979 * x);
            // Wind gets the larger factor because its stronger smoothing leaves a weaker signal.
            // 40000 exceeds the 16-bit range, and Clamp16 cuts any peak that gets there.
            out.samples.push_back(Clamp16(std::llround((wave ? 26000.0 : 40000.0) * swell * state)));
        }
    }
    else if (kind == "bird" || kind == "gull")
    {
        // A bird's chirps glide up; a gull's cry falls.
        out.sampleRate = 22050;
        const bool gull = kind == "gull";
        const int calls = gull ? 2 : 3;
        const double length = gull ? 0.28 : 0.09;
        double phase = 0.0;
        for (int c = 0; c < calls; ++c)
        {
            const auto n = static_cast<std::size_t>(length * out.sampleRate);
            for (std::size_t i = 0; i < n; ++i)
            {
                double x = static_cast<double>(i) / static_cast<double>(n);
                double frequency = gull ? 1400.0 - 600.0 * x : 2600.0 + 1400.0 * x;
                // The phase is summed up step by step because the frequency changes from sample to
                // sample; multiplying the current frequency by the time would bend the glide.
                phase += kTwoPi * frequency / out.sampleRate;
                double envelope = std::sin(3.14159265358979 * x);
                out.samples.push_back(Clamp16(std::llround(7000.0 * envelope * std::sin(phase))));
            }
            // 60 ms of silence follow each call, the last one included.
            out.samples.insert(out.samples.end(), static_cast<std::size_t>(0.06 * out.sampleRate), 0);
        }
    }
    else if (kind == "creak")
    {
        // Wood under strain: a slow train of low pulses whose pitch wanders.
        out.sampleRate = 22050;
        const auto n = static_cast<std::size_t>(0.8 * out.sampleRate);
        double phase = 0.0;
        for (std::size_t i = 0; i < n; ++i)
        {
            double x = static_cast<double>(i) / static_cast<double>(n);
            // The pitch swings between 35 and 85 Hz, one and a half times over the sound.
            phase += kTwoPi * (60.0 + 25.0 * std::sin(kTwoPi * 1.5 * x)) / out.sampleRate;
            // The eighth power leaves short pulses of the sine: halfway up, 0.5 shrinks to about
            // 0.004.
            double pulse = std::pow(0.5 + 0.5 * std::sin(phase), 8.0);
            double envelope = std::sin(3.14159265358979 * x);
            out.samples.push_back(Clamp16(std::llround(12000.0 * envelope * (pulse - 0.1))));
        }
    }
    else
    {
        // The list is written out by hand, so a new branch above needs its name added here.
        error = "no synthesised sound is called '" + kind +
                "' (music, chime, click, pop, rise, fall, blip, buzz, wind, wave, bird, gull, creak)";
        return false;
    }
    return true;
}

} // namespace tavsaudio
