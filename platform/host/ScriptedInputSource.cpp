/*
 * Plays remote and pad input from a text script in which each line gives a frame, a controller and
 * the state it holds from then on. Parse builds everything in a local Parser and installs it under
 * mMutex only when the whole text is good, so a bad script leaves the former input in place.
 * ReadRemote and ReadPad then pick the line in force by counting the reads of each channel: the
 * script's frame numbers are compared with that count, not with a clock.
 */
#include "platform/host/InputSource.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{

struct ButtonName
{
    const char* name;
    std::uint32_t bit;
};

constexpr ButtonName kRemoteButtons[] = {
    {"A", WPAD_BUTTON_A},       {"B", WPAD_BUTTON_B},         {"1", WPAD_BUTTON_1},         {"2", WPAD_BUTTON_2},
    {"PLUS", WPAD_BUTTON_PLUS}, {"MINUS", WPAD_BUTTON_MINUS}, {"HOME", WPAD_BUTTON_HOME},   {"UP", WPAD_BUTTON_UP},
    {"DOWN", WPAD_BUTTON_DOWN}, {"LEFT", WPAD_BUTTON_LEFT},   {"RIGHT", WPAD_BUTTON_RIGHT}, {"C", WPAD_BUTTON_C},
    {"Z", WPAD_BUTTON_Z},
};

constexpr ButtonName kPadButtons[] = {
    {"A", PAD_BUTTON_A},   {"B", PAD_BUTTON_B},       {"X", PAD_BUTTON_X},       {"Y", PAD_BUTTON_Y},
    {"Z", PAD_TRIGGER_Z},  {"L", PAD_TRIGGER_L},      {"R", PAD_TRIGGER_R},      {"START", PAD_BUTTON_START},
    {"UP", PAD_BUTTON_UP}, {"DOWN", PAD_BUTTON_DOWN}, {"LEFT", PAD_BUTTON_LEFT}, {"RIGHT", PAD_BUTTON_RIGHT},
};

// Names must match whole and in upper case. On a miss bit is left alone and the caller tries the
// word as another kind of item.
template <std::size_t N>
bool FindButton(const ButtonName (&table)[N], const std::string& word, std::uint32_t& bit)
{
    for (const ButtonName& button : table)
    {
        if (word == button.name)
        {
            bit = button.bit;
            return true;
        }
    }
    return false;
}

bool ParseFloat(const std::string& word, float low, float high, float& out)
{
    errno = 0;
    char* end = nullptr;
    float value = std::strtof(word.c_str(), &end);
    // The end test refuses a word that is only partly a number, such as 0.5x. isfinite is needed
    // for NaN, which would pass both range comparisons.
    if (word.empty() || errno != 0 || *end != 0 || !std::isfinite(value) || value < low || value > high)
        return false;
    out = value;
    return true;
}

bool ParseInt(const std::string& word, long low, long high, long& out)
{
    errno = 0;
    char* end = nullptr;
    // Base 10 is fixed, so 010 reads as ten and 0x10 is refused at the x.
    long value = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || errno != 0 || *end != 0 || value < low || value > high)
        return false;
    out = value;
    return true;
}

// Collects the script's lines by channel. A method that returns false has set error through Fail,
// so its callers only pass the false up, and parsing stops at the first bad line.
struct Parser
{
    std::vector<ScriptedInputSource::RemoteLine> remotes[WPAD_MAX_CONTROLLERS];
    std::vector<ScriptedInputSource::PadLine> pads[PAD_MAX_CONTROLLERS];
    std::string error;
    // Parse raises this before each line, blank ones included, so the first line is reported as 1.
    int lineNumber = 0;

    bool Fail(const std::string& why)
    {
        error = "input script line " + std::to_string(lineNumber) + ": " + why;
        return false;
    }

    bool TakeFloats(std::istringstream& words, const std::string& item, float low, float high, float& x, float& y)
    {
        std::string a;
        std::string b;
        // x may already be overwritten when the second number fails; that does not matter, as the
        // caller then drops the whole entry.
        if (!(words >> a >> b) || !ParseFloat(a, low, high, x) || !ParseFloat(b, low, high, y))
            return Fail("'" + item + "' needs two numbers from " + std::to_string(low) + " to " + std::to_string(high));
        return true;
    }

    bool TakeInts(std::istringstream& words, const std::string& item, long low, long high, long& x, long& y)
    {
        std::string a;
        std::string b;
        if (!(words >> a >> b) || !ParseInt(a, low, high, x) || !ParseInt(b, low, high, y))
            return Fail("'" + item + "' needs two whole numbers from " + std::to_string(low) + " to " +
                        std::to_string(high));
        return true;
    }

    bool Remote(std::uint32_t frame, int channel, std::istringstream& words)
    {
        // Each line starts from a fresh state, connected and with battery 4. Nothing carries over
        // from the line before, so a button held across two lines must be named on both.
        ScriptedInputSource::RemoteLine entry{frame, true, {}, 4};
        bool attached = false;
        std::string item;
        while (words >> item)
        {
            std::uint32_t bit = 0;
            // Tested before the word is handled, so naming the same attachment twice fails as
            // well.
            if ((item == "nunchuk" || item == "classic") && attached)
                return Fail("a remote holds one attachment: '" + item + "' follows another");
            if (FindButton(kRemoteButtons, item, bit))
                entry.state.hold |= bit;
            else if (item == "classic")
            {
                entry.state.devType = WPAD_DEV_CLASSIC;
                attached = true;
            }
            else if (item == "battery")
            {
                std::string word;
                long level = 0;
                if (!(words >> word) || !ParseInt(word, 0, 4, level))
                    return Fail("'battery' needs a whole number from 0 to 4");
                entry.battery = static_cast<std::int32_t>(level);
            }
            else if (item == "nunchuk")
            {
                attached = true;
                entry.state.devType = WPAD_DEV_NUNCHUK;
                if (!TakeFloats(words, item, -1.0f, 1.0f, entry.state.stickX, entry.state.stickY))
                    return false;
            }
            else if (item == "pointer")
            {
                entry.state.dpdValid = 1;
                if (!TakeFloats(words, item, -1.0f, 1.0f, entry.state.posX, entry.state.posY))
                    return false;
            }
            else if (item == "off")
                entry.connected = false;
            else
                return Fail("unknown remote item '" + item + "'");
        }
        auto& list = remotes[channel];
        // Compared with this channel's last line only, and an equal frame fails too: remote0 at
        // 100 may be followed by remote1 at 5, but not by remote0 at 100. LineAt relies on this
        // rising order.
        if (!list.empty() && list.back().frame >= frame)
            return Fail("frame " + std::to_string(frame) + " does not follow the remote's frame " +
                        std::to_string(list.back().frame));
        list.push_back(entry);
        return true;
    }

    bool Pad(std::uint32_t frame, int channel, std::istringstream& words)
    {
        ScriptedInputSource::PadLine entry{frame, {}};
        // Marks the pad as connected; an "off" anywhere on the line replaces this, while the
        // line's other items stay in the state.
        entry.state.err = PAD_ERR_NONE;
        std::string item;
        while (words >> item)
        {
            std::uint32_t bit = 0;
            long x = 0;
            long y = 0;
            if (FindButton(kPadButtons, item, bit))
                entry.state.button = static_cast<std::uint16_t>(entry.state.button | bit);
            else if (item == "stick" || item == "cstick")
            {
                // This is the range of int8_t, so the casts below lose nothing; the triggers' 0 to
                // 255 fits uint8_t in the same way.
                if (!TakeInts(words, item, -128, 127, x, y))
                    return false;
                std::int8_t& outX = item == "stick" ? entry.state.stickX : entry.state.substickX;
                std::int8_t& outY = item == "stick" ? entry.state.stickY : entry.state.substickY;
                outX = static_cast<std::int8_t>(x);
                outY = static_cast<std::int8_t>(y);
            }
            else if (item == "triggers")
            {
                if (!TakeInts(words, item, 0, 255, x, y))
                    return false;
                entry.state.triggerLeft = static_cast<std::uint8_t>(x);
                entry.state.triggerRight = static_cast<std::uint8_t>(y);
            }
            else if (item == "off")
                entry.state.err = PAD_ERR_NO_CONTROLLER;
            else
                return Fail("unknown pad item '" + item + "'");
        }
        auto& list = pads[channel];
        if (!list.empty() && list.back().frame >= frame)
            return Fail("frame " + std::to_string(frame) + " does not follow the pad's frame " +
                        std::to_string(list.back().frame));
        list.push_back(entry);
        return true;
    }

    bool Line(const std::string& line)
    {
        // Without a '#', find gives npos and substr takes the whole line. A comment may also
        // follow items: "10 pad0 A # jump" keeps the first three words.
        std::string text = line.substr(0, line.find('#'));
        // Extraction skips all white space, which includes the carriage return that a CRLF file
        // keeps because Load opens it in binary.
        std::istringstream words(text);
        std::string frameWord;
        if (!(words >> frameWord))
            return true; // blank or comment
        long frame = 0;
        // The upper bound also fits std::uint32_t, so the casts of frame below are exact.
        if (!ParseInt(frameWord, 0, 100000000, frame))
            return Fail("'" + frameWord + "' is not a frame number");
        std::string controller;
        if (!(words >> controller))
            return Fail("a controller (remote0..remote3, pad0..pad3) must follow the frame");
        auto channelOf = [&](const char* prefix, int& channel) {
            std::size_t length = std::char_traits<char>::length(prefix);
            // Exactly one character may follow the prefix: remote0 has 7 characters, 6 + 1, while
            // remote10 has 8 and fails. A character other than 0 to 3 fails the range test below.
            if (controller.size() != length + 1 || controller.compare(0, length, prefix) != 0)
                return false;
            channel = controller[length] - '0';
            return channel >= 0 && channel <= 3;
        };
        int channel = 0;
        if (channelOf("remote", channel))
            return Remote(static_cast<std::uint32_t>(frame), channel, words);
        if (channelOf("pad", channel))
            return Pad(static_cast<std::uint32_t>(frame), channel, words);
        return Fail("unknown controller '" + controller + "'");
    }
};

// The line in force at the read (-1: none yet).
template <typename Line>
long LineAt(const std::vector<Line>& lines, std::uint32_t read)
{
    // With lines at frames 0, 10 and 20, read 9 gives index 0, read 10 gives 1 and read 500 gives
    // 2. The loop stops at the first later frame, which is right only because the frames rise.
    long line = -1;
    for (std::size_t i = 0; i < lines.size() && lines[i].frame <= read; ++i)
        line = static_cast<long>(i);
    return line;
}

} // namespace

bool ScriptedInputSource::Parse(const std::string& text, std::string& error)
{
    Parser parser;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        ++parser.lineNumber;
        if (!parser.Line(line))
        {
            error = parser.error;
            return false;
        }
    }
    std::lock_guard<std::mutex> lock(mMutex);
    // The whole Remote is replaced, not just its lines, so the read count and the cut of the
    // former script do not carry over. The pads are replaced in the same way.
    for (int i = 0; i < WPAD_MAX_CONTROLLERS; ++i)
        mRemotes[i] = Remote{std::move(parser.remotes[i])};
    for (int i = 0; i < PAD_MAX_CONTROLLERS; ++i)
        mPads[i] = Pad{std::move(parser.pads[i])};
    return true;
}

bool ScriptedInputSource::Load(const char* path, std::string& error)
{
    // A folder opens as a stream that reads nothing, which would pass for
    // an empty script.
    std::error_code ignored;
    // The overload with an error code does not throw; a path that cannot be examined counts as no
    // folder and is left to the open below.
    if (path && std::filesystem::is_directory(path, ignored))
    {
        error = std::string("the input script '") + path + "' is a folder, not a file";
        return false;
    }
    std::ifstream file(path ? path : "", std::ios::binary);
    if (!file)
    {
        error = std::string("cannot read the input script '") + (path ? path : "") + "'";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // An empty file sets the fail bit on text, not on file, so it still reaches Parse, which
    // accepts a script without lines.
    if (file.bad())
    {
        error = std::string("cannot read the input script '") + path + "'";
        return false;
    }
    return Parse(text.str(), error);
}

bool ScriptedInputSource::ReadRemote(std::int32_t channel, KPADStatus& state)
{
    if (channel < 0 || channel >= WPAD_MAX_CONTROLLERS)
        return false;
    std::lock_guard<std::mutex> lock(mMutex);
    Remote& remote = mRemotes[channel];
    // The first call is read 0. The count rises even when this returns false, so the script moves
    // on while the remote is absent.
    const long line = LineAt(remote.lines, remote.reads++);
    // Cleared first, so that RemoteBattery gives -1 after a read that found no remote.
    remote.battery = -1;
    // The test for -1 must come first, since line is used as an index after it. A line equal to
    // cutLine reads as disconnected.
    if (line < 0 || line == remote.cutLine || !remote.lines[static_cast<std::size_t>(line)].connected)
        return false;
    state = remote.lines[static_cast<std::size_t>(line)].state;
    remote.battery = remote.lines[static_cast<std::size_t>(line)].battery;
    return true;
}

std::int32_t ScriptedInputSource::RemoteBattery(std::int32_t channel)
{
    if (channel < 0 || channel >= WPAD_MAX_CONTROLLERS)
        return -1;
    std::lock_guard<std::mutex> lock(mMutex);
    // The value left by the channel's last ReadRemote. Asking for it does not count as a read, so
    // it does not move the script on.
    return mRemotes[channel].battery;
}

void ScriptedInputSource::DisconnectRemote(std::int32_t channel)
{
    if (channel < 0 || channel >= WPAD_MAX_CONTROLLERS)
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    Remote& remote = mRemotes[channel];
    // reads already stands one past the last read: after reads 0 to 9 it is 10, and the line cut
    // is the one read 9 saw. The cut ends when the script reaches its next line, which may connect
    // the remote again.
    remote.cutLine = LineAt(remote.lines, remote.reads > 0 ? remote.reads - 1 : 0);
}

void ScriptedInputSource::ReadPad(std::int32_t channel, PADStatus& state)
{
    state = PADStatus{}; // not connected before the first line
    if (channel < 0 || channel >= PAD_MAX_CONTROLLERS)
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    Pad& pad = mPads[channel];
    // Pads count their own reads, apart from the remotes. A line with "off" still fills state, and
    // the caller learns of it through err.
    const long line = LineAt(pad.lines, pad.reads++);
    if (line >= 0)
        state = pad.lines[static_cast<std::size_t>(line)].state;
}

std::vector<ScriptedInputSource::RemoteLine> ScriptedInputSource::RemoteLines(std::int32_t channel)
{
    if (channel < 0 || channel >= WPAD_MAX_CONTROLLERS)
        return {};
    std::lock_guard<std::mutex> lock(mMutex);
    // A copy, so the caller can go through the lines without holding mMutex.
    return mRemotes[channel].lines;
}

bool ScriptedInputSource::HasPadLines()
{
    std::lock_guard<std::mutex> lock(mMutex);
    // A pad line that only says "off" counts as well.
    for (const Pad& pad : mPads)
        if (!pad.lines.empty())
            return true;
    return false;
}
