/*
 * Turns the text of one ambient score into an AmbientScoreSource. Each line's first word is its
 * key; the words after it go through ReadByte, ReadFloats or a sample loop, and AtEnd refuses
 * leftovers where the count is fixed. A pointer to the current sound splits the parse: while it is
 * null, keys set the score's own fields, and from the first "sound" line on they set the newest
 * sound's. The first bad line ends the parse with its reason in `error`, and the score then holds
 * whatever was read before it.
 */
#include "tools/disc/media/AmbientScoreText.h"

#include "tools/disc/LineReader.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace tavsdisc
{

namespace
{

// The record's bytes in file order.
enum Byte
{
    // The values index AmbientSoundSource::bytes, from 0 here to 9 for kSpeed. AmbientScoreData
    // copies that array out unchanged, so a new order here changes the files.
    kVolume,
    kFlags,
    kKind,
    kProbability,
    kDistance,
    kStart,
    kEnd,
    kDirection,
    kSpread,
    kSpeed,
};

struct ByteField
{
    const char* key;
    Byte byte;
};

// Keys that set exactly one byte. The start and end bytes are not here because one "hours" line
// fills both.
const ByteField kByteFields[] = {
    {"kind", kKind},         {"flags", kFlags},         {"volume", kVolume}, {"probability", kProbability},
    {"distance", kDistance}, {"direction", kDirection}, {"spread", kSpread}, {"speed", kSpeed},
};

// Decimal, or hexadecimal after "0x" (the flags read best so).
bool ReadByte(std::istringstream& words, int most, std::uint8_t& out)
{
    std::string word;
    if (!(words >> word))
        return false;
    long long value = 0;
    std::size_t used = 0;
    try
    {
        // Base 0 picks the base from the prefix: "0x1F" is 31, but a leading zero means octal, so
        // "010" is 8. stoll throws on words without a number or beyond long long.
        value = std::stoll(word, &used, 0);
    }
    catch (...)
    {
        return false;
    }
    // stoll stops at the first character it can't use, so "12abc" gives 12 with `used` at 2 of 5;
    // comparing the lengths refuses it. The range check must come before the narrowing cast, which
    // would turn 256 into 0.
    if (used != word.size() || value < 0 || value > most)
        return false;
    out = static_cast<std::uint8_t>(value);
    return true;
}

bool ReadFloats(std::istringstream& words, float* out, int count)
{
    for (int i = 0; i < count; ++i)
        if (!(words >> out[i]))
            return false;
    return true;
}

// The test takes a word from the stream when there is one, so it has to come after the line's
// values are read.
bool AtEnd(std::istringstream& words)
{
    std::string more;
    return !(words >> more);
}

} // namespace

bool CompileAmbientScoreText(const std::string& name, const std::string& text, AmbientScoreSource& score,
                             std::string& error)
{
    score = AmbientScoreSource{};
    score.name = name;
    // Values for a score that doesn't name these fields: two slots and volume 100. The minimum
    // stays 0.
    score.maxSounds = 2;
    score.thirdByte = 100;
    LineReader lines(text, LineReader::Comments::kFromHash);
    // Points into score.sounds. Growing that vector may move its elements, so the pointer is set
    // again straight after each emplace_back.
    AmbientSoundSource* sound = nullptr;
    while (lines.Next())
    {
        const std::string& key = lines.First();
        std::istringstream& words = lines.Words();
        if (key == "sound")
        {
            if (!AtEnd(words))
                return lines.Fail(error, "sound takes nothing; its fields follow on lines of their own");
            score.sounds.emplace_back();
            sound = &score.sounds.back();
            sound->bytes[kVolume] = 100;
            continue;
        }
        if (!sound)
        {
            // The key selects the byte to fill; null means that it is no score field. A sound's
            // field placed before the first "sound" line therefore ends here as unknown.
            std::uint8_t* field = key == "minimum"  ? &score.targetCount
                                  : key == "slots"  ? &score.maxSounds
                                  : key == "volume" ? &score.thirdByte
                                                    : nullptr;
            if (!field)
                return lines.Fail(error, "unknown score field '" + key + "' (minimum, slots, volume, sound)");
            if (!ReadByte(words, 255, *field) || !AtEnd(words))
                return lines.Fail(error, key + " takes a number 0 to 255");
            continue;
        }
        if (key == "hours")
        {
            // The two hours are checked separately and not against each other, so "hours 22 6" is
            // accepted.
            if (!ReadByte(words, 24, sound->bytes[kStart]) || !ReadByte(words, 24, sound->bytes[kEnd]) || !AtEnd(words))
                return lines.Fail(error, "hours takes a start and an end hour 0 to 24");
            continue;
        }
        if (key == "at")
        {
            // Sets the first corner alone; the second keeps its value, which is all zeros in a new
            // sound.
            if (!ReadFloats(words, sound->first.data(), 3) || !AtEnd(words))
                return lines.Fail(error, "at takes x, y and z");
            continue;
        }
        if (key == "box")
        {
            float lo[3] = {};
            float hi[3] = {};
            if (!ReadFloats(words, lo, 3) || !ReadFloats(words, hi, 3) || !AtEnd(words))
                return lines.Fail(error, "box takes the lowest corner's x, y, z and the highest's");
            // Equal coordinates pass, so a box may be flat on an axis.
            if (lo[0] > hi[0] || lo[1] > hi[1] || lo[2] > hi[2])
                return lines.Fail(error, "box: the first corner must be the lowest on every axis");
            // The score keeps the lowest x with the highest y and z, and the
            // other three.
            sound->first = {lo[0], hi[1], hi[2]};
            // For "box 0 0 0 4 2 6" the first corner becomes (0, 2, 6) and the second (4, 0, 0).
            sound->second = {hi[0], lo[1], lo[2]};
            continue;
        }
        if (key == "samples")
        {
            std::string sample;
            // Ids are appended, so several "samples" lines in one sound add up to a single list.
            while (words >> sample)
                sound->sampleIds.push_back(ResourceId(sample));
            if (sound->sampleIds.empty())
                return lines.Fail(error, "samples takes one or more sample names");
            continue;
        }
        const ByteField* field = std::find_if(std::begin(kByteFields), std::end(kByteFields),
                                              [&](const ByteField& f) { return key == f.key; });
        if (field == std::end(kByteFields))
            return lines.Fail(error, "unknown sound field '" + key + "'");
        if (!ReadByte(words, 255, sound->bytes[field->byte]) || !AtEnd(words))
            return lines.Fail(error, key + " takes a number 0 to 255");
    }
    return true;
}

} // namespace tavsdisc
