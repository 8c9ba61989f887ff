/*
 * Translates track programs between text and 32-bit instruction words. AssembleTrack works in two
 * passes: the first gathers labels and instruction lines, the second encodes them, since a jump
 * may name a label further down. DisassembleTrack marks jump targets first, then prints each word
 * by name, or as a raw "word" line when the name can't reproduce it. Both count jumps from the
 * instruction after the jump, and that rule must stay the same in both.
 */
#include "tools/disc/media/TrackAssembler.h"

#include "audio/tracks/TrackInstruction.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace tavsdisc
{

namespace
{

using namespace TrackInstruction;

// Blank and label-only lines are dropped, so an instruction's index differs from its line in the
// text; the number is kept for error messages.
struct Line
{
    int number;
    std::vector<std::string> tokens;
};

// A comma separates like a space, so "r1,r2" and "r1, r2" give the same two tokens, and a '#' ends
// the line.
std::vector<std::string> Tokens(const std::string& text)
{
    std::vector<std::string> out;
    std::string token;
    for (char ch : text)
    {
        if (ch == '#')
            break;
        if (std::isspace(static_cast<unsigned char>(ch)) || ch == ',')
        {
            if (!token.empty())
                out.push_back(token);
            token.clear();
        }
        else
            token += ch;
    }
    // A token that runs to the end of the line has no separator after it to store it.
    if (!token.empty())
        out.push_back(token);
    return out;
}

bool Number(const std::string& s, long long& out)
{
    if (s.empty())
        return false;
    std::size_t used = 0;
    try
    {
        out = std::stoll(s, &used, 0);
    }
    catch (...)
    {
        return false;
    }
    return used == s.size();
}

// The number after 'r' is signed and must fit a signed byte, so "r-3" is register -3.
bool Register(const std::string& s, int& out)
{
    long long n = 0;
    if (s.size() < 2 || s[0] != 'r' || !Number(s.substr(1), n) || n < -128 || n > 127)
        return false;
    out = static_cast<int>(n);
    return true;
}

} // namespace

bool AssembleTrack(const std::string& text, std::vector<std::uint32_t>& words, std::string& error)
{
    // First pass: labels and instruction lines.
    std::vector<Line> lines;
    // Maps a label to the index of the next instruction. A label after the last one gets
    // lines.size(), the program's end, which is a valid jump target.
    std::map<std::string, std::size_t> labels;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw))
    {
        ++number;
        std::vector<std::string> tokens = Tokens(raw);
        // A loop, because several labels may stand before one instruction. A lone ":" is not a
        // label and goes on as an instruction name.
        while (!tokens.empty() && tokens[0].size() > 1 && tokens[0].back() == ':')
        {
            std::string name = tokens[0].substr(0, tokens[0].size() - 1);
            // emplace doesn't overwrite, so a false `second` means the name was already there.
            if (!labels.emplace(name, lines.size()).second)
            {
                error = "line " + std::to_string(number) + ": label '" + name + "' defined twice";
                return false;
            }
            tokens.erase(tokens.begin());
        }
        if (!tokens.empty())
            lines.push_back(Line{number, tokens});
    }

    words.clear();
    // Every line that passes adds exactly one word, so an index in `lines` is also the index in
    // `words`. Label distances depend on this.
    for (std::size_t index = 0; index < lines.size(); ++index)
    {
        const Line& line = lines[index];
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(line.number) + ": " + why;
            return false;
        };
        const std::string& name = line.tokens[0];
        std::vector<std::string> args(line.tokens.begin() + 1, line.tokens.end());
        if (name == "word")
        {
            // Puts any 32-bit value in the program as it stands; the disassembler uses it for
            // words it can't name.
            long long w = 0;
            if (args.size() != 1 || !Number(args[0], w) || w < 0 || w > 0xFFFFFFFFll)
                return fail("'word' takes one 32-bit number");
            words.push_back(static_cast<std::uint32_t>(w));
            continue;
        }
        const Mnemonic* m = FindMnemonic(name);
        if (!m)
            return fail("unknown instruction '" + name + "'");
        // Registers that the instruction doesn't take stay 0 in the encoded word.
        int regs[3] = {0, 0, 0};
        std::size_t wantRegs = 0;
        bool immediate = false;
        switch (m->operands)
        {
        case Operands::kNone:
            break;
        case Operands::kA:
            wantRegs = 1;
            break;
        case Operands::kAB:
            wantRegs = 2;
            break;
        case Operands::kABC:
            wantRegs = 3;
            break;
        case Operands::kAImmediate:
            wantRegs = 1;
            immediate = true;
            break;
        case Operands::kJump:
            immediate = true;
            break;
        }
        // The immediate or jump target counts as one operand after the registers, so a register
        // with an immediate takes two.
        if (args.size() != wantRegs + (immediate ? 1 : 0))
            return fail("'" + name + "' takes " + std::to_string(wantRegs + (immediate ? 1 : 0)) + " operands, not " +
                        std::to_string(args.size()));
        for (std::size_t r = 0; r < wantRegs; ++r)
        {
            if (!Register(args[r], regs[r]))
                return fail("'" + args[r] + "' is not a register r-128 to r127");
        }
        if (!immediate)
        {
            words.push_back(Encode(m->opcode, regs[0], regs[1], regs[2]));
            continue;
        }
        const std::string& last = args.back();
        long long value = 0;
        if (m->operands == Operands::kJump)
        {
            // "+3" gives the distance directly. The body is empty because Number has already
            // stored the value in the condition.
            if (!last.empty() && last[0] == '+' && Number(last.substr(1), value))
            {
            }
            else if (auto it = labels.find(last); it != labels.end())
            {
                // A label on the jump itself or before it would give a negative distance, and this
                // subtraction is unsigned. A jump at index 2 to a label at 5 stores 5 - 2 - 1 = 2,
                // and one to the very next instruction stores 0.
                if (it->second <= index)
                    return fail("jumps go forward only: '" + last + "' is not after this line");
                value = static_cast<long long>(it->second - index - 1);
            }
            else
                return fail("no label '" + last + "'");
        }
        else if (!Number(last, value))
            return fail("'" + last + "' is not a number");
        // Both jumps and plain immediates come through here. Without it, 65536 would lose its top
        // bit or spill out of its field; negative numbers are refused, not wrapped.
        if (value < 0 || value > 0xFFFF)
            return fail(std::to_string(value) + " does not fit 16 bits");
        words.push_back(EncodeImmediate(m->opcode, regs[0], static_cast<unsigned int>(value)));
    }
    return true;
}

std::string DisassembleTrack(const std::vector<std::uint32_t>& words)
{
    // A jump's target gets a label when it lies inside the program.
    auto target = [&](std::size_t i) { return i + 1 + (words[i] & 0xFFFFu); };
    std::set<std::size_t> marked;
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        const Mnemonic* m = FindMnemonic(Decode(words[i]).opcode);
        // A jump with bits set in 16 to 23 is printed as a raw word, so it needs no label. A
        // target equal to the size is the program's end and still gets one.
        if (m && m->operands == Operands::kJump && ((words[i] >> 16) & 0xFF) == 0 && target(i) <= words.size())
            marked.insert(target(i));
    }
    std::ostringstream out;
    auto label = [](std::size_t i) { return "at" + std::to_string(i); };
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        if (marked.count(i))
            out << label(i) << ":\n";
        Word w = Decode(words[i]);
        const Mnemonic* m = FindMnemonic(w.opcode);
        std::ostringstream line;
        // The word encoded again from only the operands that the text shows. If it differs from
        // the original, the text would lose bits.
        std::uint32_t again = 0;
        if (m)
        {
            line << m->name;
            auto reg = [](int r) { return "r" + std::to_string(r); };
            switch (m->operands)
            {
            case Operands::kNone:
                again = Encode(w.opcode, 0, 0, 0);
                break;
            case Operands::kA:
                line << ' ' << reg(w.a);
                again = Encode(w.opcode, w.a, 0, 0);
                break;
            case Operands::kAB:
                line << ' ' << reg(w.a) << ", " << reg(w.b);
                again = Encode(w.opcode, w.a, w.b, 0);
                break;
            case Operands::kABC:
                line << ' ' << reg(w.a) << ", " << reg(w.b) << ", " << reg(w.c);
                again = Encode(w.opcode, w.a, w.b, w.c);
                break;
            case Operands::kAImmediate:
                line << ' ' << reg(w.a) << ", " << w.immediate;
                again = EncodeImmediate(w.opcode, w.a, w.immediate);
                break;
            case Operands::kJump:
                // A target past the end has no place for a label: at index 4 of 6 words, an
                // immediate of 9 leads to 14, so the line reads "+9", which the assembler also
                // accepts.
                if (target(i) <= words.size())
                    line << ' ' << label(target(i));
                else
                    line << " +" << w.immediate;
                again = EncodeImmediate(w.opcode, 0, w.immediate);
                break;
            }
        }
        // Bytes the name does not carry, and opcodes without a name, keep
        // the word as it stands.
        if (!m || again != words[i])
        {
            char hex[16];
            // Ten characters and the NUL fit the buffer, and the "0x" lets Number read the value
            // back as hexadecimal.
            std::snprintf(hex, sizeof hex, "0x%08X", words[i]);
            out << "word " << hex << '\n';
        }
        else
            out << line.str() << '\n';
    }
    // The loop stops before this index, so a label at the program's end has to be written here.
    if (marked.count(words.size()))
        out << label(words.size()) << ":\n";
    return out.str();
}

} // namespace tavsdisc
