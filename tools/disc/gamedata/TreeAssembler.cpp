/*
 * Turns the text into tree records line by line. A "tree" line opens a record with a blank header,
 * and each node line after it appends 20 bytes to the newest record. The header is filled in when
 * the next tree begins or the text ends, as the node count is known only then. A last pass over
 * the finished records checks the node targets, because a node may point to a later one.
 * AssembleTreeSet wraps the resulting records as chunks of one file.
 */
#include "tools/disc/gamedata/TreeAssembler.h"

#include "tools/disc/LineReader.h"

#include <iterator>
#include <sstream>
#include <utility>

namespace tavsdisc
{

namespace
{

constexpr int kMaxNodes = 250;
constexpr int kMaxOperands = 8;

// Base 0 lets the prefix choose the base: "16" and "0x10" are both 16, and "010" is 8. std::stoll
// throws on a word without digits or a value too large, which is caught and returned as false. The
// comparison with the word's size refuses trailing characters, as in "12x". The out value may
// already be overwritten when the range check fails.
bool ParseNumber(const std::string& word, long long least, long long most, long long& out)
{
    std::size_t used = 0;
    try
    {
        out = std::stoll(word, &used, 0);
    }
    catch (...)
    {
        return false;
    }
    return used == word.size() && out >= least && out <= most;
}

// Node numbers end at 249, so they can't collide with the codes 253 to 255 of the named exits, and
// one byte holds either.
bool ParseTarget(const std::string& word, int& out)
{
    if (word == "true")
        out = 254;
    else if (word == "false")
        out = 255;
    else if (word == "error")
        out = 253;
    else
    {
        long long n = 0;
        if (!ParseNumber(word, 0, kMaxNodes - 1, n))
            return false;
        out = static_cast<int>(n);
    }
    return true;
}

// Writes high byte first and drops all but the low 16 bits, so a negative number is stored in
// two's complement: -32766 becomes 80 02. Both bytes must already exist in the buffer.
void PutU16(Bytes& out, std::size_t at, std::uint32_t value)
{
    out[at] = static_cast<std::uint8_t>(value >> 8);
    out[at + 1] = static_cast<std::uint8_t>(value);
}

constexpr int kExpressionOpcode = 2;

// Operand scopes by name; any other scope is written as its number.
const std::pair<const char*, int> kScopeNames[] = {
    {"attr", 0},    {"stack-attr", 1}, {"semi", 2},  {"data", 3},      {"stack-data", 4}, {"global", 6},
    {"literal", 7}, {"temp", 8},       {"param", 9}, {"stack-id", 10}, {"local", 25},     {"const", 26},
};

// Operators by their sign, in operator order.
const char* const kOperatorNames[] = {">",     "<",   "==", "+=", "-=", "=",  "*=", "/=",  "flag?", "flag+",
                                      "flag-", "++<", "%=", "&=", ">=", "<=", "!=", "-->", "|="};

// "scope:index", the scope by name or number.
bool ParseOperand(const std::string& word, int& scope, int& index)
{
    const std::size_t colon = word.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string name = word.substr(0, colon);
    long long n = 0;
    // -1 marks a name not found in the table; only then is the word before the colon read as a
    // number.
    scope = -1;
    for (const auto& [known, number] : kScopeNames)
    {
        if (name == known)
            scope = number;
    }
    if (scope < 0)
    {
        if (!ParseNumber(name, 0, 127, n))
            return false;
        scope = static_cast<int>(n);
    }
    // An index is required: in "temp:" the rest is empty and ParseNumber refuses it. Negative
    // indexes are allowed.
    if (!ParseNumber(word.substr(colon + 1), -32768, 32767, n))
        return false;
    index = static_cast<int>(n);
    return true;
}

// The attributes of the tree being read. They are long long so that ParseNumber can write straight
// into them; the ranges checked there make the later narrowing lossless.
struct Header
{
    long long params = 0, locals = 0, type = 0, version = 0, structure = -32766;
};

// Overwrites the 12 zero bytes the record was opened with, so it must run once for each tree,
// while the header and the node count still belong to that tree.
void Finish(AssembledTree& tree, const Header& h, int nodes)
{
    Bytes& r = tree.record;
    PutU16(r, 0, static_cast<std::uint32_t>(h.structure));
    PutU16(r, 2, static_cast<std::uint32_t>(nodes));
    r[4] = static_cast<std::uint8_t>(h.type);
    r[5] = static_cast<std::uint8_t>(h.params);
    r[6] = static_cast<std::uint8_t>(h.locals);
    r[7] = 0;
    PutU16(r, 8, 0);
    PutU16(r, 10, static_cast<std::uint32_t>(h.version));
}

} // namespace

// Stops at the first error with false, and the list may then hold trees whose headers are still
// blank, so it should be used only after true. Text without trees succeeds with an empty list.
bool AssembleTrees(const std::string& text, std::vector<AssembledTree>& trees, std::string& error)
{
    trees.clear();
    LineReader lines(text, LineReader::Comments::kFromHash);
    Header header;
    int nodes = 0;
    auto fail = [&](const std::string& why) { return lines.Fail(error, why); };
    while (lines.Next())
    {
        std::vector<std::string> w{lines.First()};
        for (std::string word; lines.Words() >> word;)
            w.push_back(word);
        if (w[0] == "tree")
        {
            // This has to come before the header is reset and the count set to 0 below, or the
            // previous tree would get the new one's values.
            if (!trees.empty())
                Finish(trees.back(), header, nodes);
            long long id = 0;
            if (w.size() < 3 || !ParseNumber(w[1], -32768, 32767, id))
                return fail("a tree wants an id and a name");
            for (const AssembledTree& other : trees)
            {
                if (other.id == id)
                    return fail("two trees with the id " + w[1]);
            }
            // A name with spaces goes in double quotes.
            std::string name = w[2];
            std::size_t next = 3;
            if (name.front() == '"')
            {
                // The line was already split at white space, so a quoted name is joined again word
                // by word with single spaces; a run of spaces inside the quotes shrinks to one.
                // The size test keeps a lone quote mark from counting as its own closing mark.
                while ((name.size() < 2 || name.back() != '"') && next < w.size())
                    name += " " + w[next++];
                if (name.size() < 2 || name.back() != '"')
                    return fail("a quoted tree name is not closed");
                if (name.size() < 3)
                    return fail("a quoted tree name is empty");
                name = name.substr(1, name.size() - 2);
            }
            header = Header();
            // Attributes come as pairs of a word and a number in any order. When one is repeated,
            // the last value wins. An unknown word leaves the pointer null, which is tested before
            // it is dereferenced.
            for (std::size_t i = next; i < w.size(); i += 2)
            {
                long long* field = w[i] == "params"    ? &header.params
                                   : w[i] == "locals"  ? &header.locals
                                   : w[i] == "type"    ? &header.type
                                   : w[i] == "version" ? &header.version
                                   : w[i] == "struct"  ? &header.structure
                                                       : nullptr;
                const long long least = w[i] == "struct" ? -32768 : 0;
                const long long most = w[i] == "struct" ? 32767 : 255;
                if (!field || i + 1 >= w.size() || !ParseNumber(w[i + 1], least, most, *field))
                    return fail("bad tree attribute \"" + w[i] + "\"");
            }
            AssembledTree tree;
            tree.id = static_cast<std::int16_t>(id);
            tree.name = name;
            // Room for the header, so that node n always starts at byte 12 + 20 * n.
            tree.record.assign(12, 0);
            trees.push_back(std::move(tree));
            nodes = 0;
            continue;
        }
        if (trees.empty())
            return fail("a node before any tree");
        // "n:" numbers the node; it must be the next one.
        long long number = 0;
        // The number is only a check on the writer's counting, since nodes are placed by their
        // order. The upper bound also limits a tree to 250 nodes: "250:" is refused.
        if (w[0].back() != ':' || !ParseNumber(w[0].substr(0, w[0].size() - 1), 0, kMaxNodes - 1, number) ||
            number != nodes)
            return fail("node " + std::to_string(nodes) + " expected");
        if (w.size() > 1 && w[1] == "expr")
        {
            // "n: expr LEFT OP RIGHT true-target false-target"
            int leftScope = 0, left = 0, rightScope = 0, right = 0, t = 0, f = 0;
            int op = -1;
            // The position in the list is the operator's stored number, so "++<" gives 11. The
            // size test in the condition keeps w[3] from being read on a short line.
            for (int k = 0; w.size() > 3 && k < static_cast<int>(std::size(kOperatorNames)); ++k)
            {
                if (w[3] == kOperatorNames[k])
                    op = k;
            }
            if (w.size() != 7 || !ParseOperand(w[2], leftScope, left) || op < 0 ||
                !ParseOperand(w[4], rightScope, right) || !ParseTarget(w[5], t) || !ParseTarget(w[6], f))
                return fail("an expression wants an operand, an operator, an operand and two targets");
            Bytes& r = trees.back().record;
            const std::size_t at = r.size();
            r.resize(at + 20, 0);
            // Bytes 0-1 hold the opcode, 2 and 3 the targets, 4-7 the two indexes, 9 the operator,
            // 10 and 11 the scopes; the others stay zero. "3: expr temp:0 ++< literal:100 3 true"
            // gives 00 02 03 FE 00 00 00 64 00 0B 08 07 and eight zeros.
            PutU16(r, at, kExpressionOpcode);
            r[at + 2] = static_cast<std::uint8_t>(t);
            r[at + 3] = static_cast<std::uint8_t>(f);
            PutU16(r, at + 4, static_cast<std::uint32_t>(left));
            PutU16(r, at + 6, static_cast<std::uint32_t>(right));
            r[at + 9] = static_cast<std::uint8_t>(op);
            r[at + 10] = static_cast<std::uint8_t>(leftScope);
            r[at + 11] = static_cast<std::uint8_t>(rightScope);
            ++nodes;
            continue;
        }
        long long opcode = 0;
        int t = 0, f = 0;
        if (w.size() < 4 || !ParseNumber(w[1], 0, 0x7FFF, opcode) || !ParseTarget(w[2], t) || !ParseTarget(w[3], f))
            return fail("a node wants an opcode and two targets");
        Bytes& r = trees.back().record;
        const std::size_t at = r.size();
        r.resize(at + 20, 0);
        PutU16(r, at, static_cast<std::uint32_t>(opcode));
        r[at + 2] = static_cast<std::uint8_t>(t);
        r[at + 3] = static_cast<std::uint8_t>(f);
        // Operands fill the 16-byte block in order: a number takes two bytes,
        // "b=N" one.
        std::size_t used = 0;
        // Nothing is padded or aligned, so a word may start at an odd byte: "b=3 b=-1 7" gives 03
        // FF 00 07, and "b=3 7" gives 03 00 07. Unused bytes stay zero.
        for (std::size_t i = 4; i < w.size(); ++i)
        {
            long long value = 0;
            const bool byte = w[i].rfind("b=", 0) == 0;
            const std::size_t width = byte ? 1 : 2;
            // Tested before the write, as the block ends with the node: 4 bytes of opcode and
            // targets plus 16 of operands make up its 20.
            if (used + width > 2 * kMaxOperands)
                return fail("more than sixteen bytes of operands");
            // The ranges span the signed and the unsigned spelling of a value, so -1 and 65535
            // both store FF FF.
            if (byte ? !ParseNumber(w[i].substr(2), -128, 255, value) : !ParseNumber(w[i], -32768, 65535, value))
                return fail("bad operand \"" + w[i] + "\"");
            if (byte)
                r[at + 4 + used] = static_cast<std::uint8_t>(value);
            else
                PutU16(r, at + 4 + used, static_cast<std::uint32_t>(value));
            used += width;
        }
        ++nodes;
    }
    // No further "tree" line follows the last tree, so its header is completed here.
    if (!trees.empty())
        Finish(trees.back(), header, nodes);
    // Targets must name nodes of their own tree.
    for (const AssembledTree& tree : trees)
    {
        const int count = static_cast<int>((tree.record.size() - 12) / 20);
        for (int n = 0; n < count; ++n)
        {
            for (int k = 2; k < 4; ++k)
            {
                const int target = tree.record[12 + 20 * n + k];
                // Values from 253 up are the named exits and pass. In a tree of two nodes, targets
                // 0 and 1 pass and 2 is refused.
                if (target < 253 && target >= count)
                {
                    error = "tree " + std::to_string(tree.id) + " node " + std::to_string(n) + ": no node " +
                            std::to_string(target);
                    return false;
                }
            }
        }
    }
    return true;
}

// The payload is assigned only after the whole text has assembled, so a failure leaves it as it
// was. Chunks keep the order of the trees in the text.
bool AssembleTreeSet(const std::string& text, Bytes& payload, std::string& error)
{
    std::vector<AssembledTree> trees;
    if (!AssembleTrees(text, trees, error))
        return false;
    std::vector<Chunk> chunks;
    for (const AssembledTree& tree : trees)
        chunks.push_back(Chunk{kChunkTypeTree, tree.id, tree.name, tree.record});
    payload = MakeChunkFile(chunks);
    return true;
}

} // namespace tavsdisc
