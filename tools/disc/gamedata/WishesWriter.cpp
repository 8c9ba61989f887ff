/*
 * Turns a text of events, trees and icon tables into a WishesDesc, and lays such a description out
 * as the big-endian bytes of the wishes resource. CompileWishesText takes statements in order, so
 * a node joins the tree last opened and a key the icon table last opened; child numbers are
 * checked once the whole text is read. WriteWishes appends section after section to one buffer and
 * notes where each starts. Values known only later are patched into space reserved earlier, the
 * header last of all. Positions are kept as offsets, not pointers, because growing the buffer may
 * move its bytes.
 */
#include "tools/disc/gamedata/WishesWriter.h"

#include "foundation/io/ByteOrder.h"
#include "simulation/life/wishes/WishesFormat.h"
#include "tools/disc/DiscWriter.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace tavsdisc
{

namespace
{

using namespace wishesformat;

// Overwrites bytes that already exist: none of the three Put functions enlarges the buffer, so
// Grow must have made room at `at` first.
void PutU8(std::vector<std::uint8_t>& out, std::size_t at, std::uint8_t v)
{
    out[at] = v;
}
void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v)
{
    WriteU16BE(out.data() + at, v);
}
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    WriteU32BE(out.data() + at, v);
}

// Appends zero bytes and returns the offset where they begin, which is the old size. Fields a
// caller doesn't fill therefore read as 0, and the offset stays good after later growth.
std::size_t Grow(std::vector<std::uint8_t>& out, std::size_t bytes)
{
    const std::size_t at = out.size();
    out.resize(at + bytes, 0);
    return at;
}

// Ordinary events and lifetime wishes share this one record layout, so a change here alters both
// sections.
void PutEvent(std::vector<std::uint8_t>& out, const WishEventDesc& e)
{
    const std::size_t at = Grow(out, event::kSize);
    PutU16(out, at + event::kId, e.id);
    PutU8(out, at + event::kWishType, e.wishType);
    PutU8(out, at + event::kFlags, e.flags);
    // The signed fields keep their two's complement bits through the unsigned cast: a string set
    // of -1 is stored as 0xFFFF.
    PutU16(out, at + event::kStringSet, static_cast<std::uint16_t>(e.stringSet));
    PutU8(out, at + event::kTargetType, static_cast<std::uint8_t>(e.targetType));
    PutU8(out, at + event::kNumberType, static_cast<std::uint8_t>(e.numberType));
    PutU32(out, at + event::kIcon, e.icon);
    PutU16(out, at + event::kScore, e.score);
}

// The engine names no resource by "UNDEFINED": its id is 0.
std::uint32_t IconId(const std::string& name)
{
    // Only the comparison uses the lower-case copy, so "Undefined" and "UNDEFINED" both give 0,
    // while any other name reaches ResourceId as it was spelled.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "undefined" ? 0 : ResourceId(name);
}

// Works on its own copy, so the description keeps its order. The sort is stable: entries with the
// same id are all kept, in the order they were given.
template <typename T>
std::vector<T> ById(std::vector<T> list)
{
    std::stable_sort(list.begin(), list.end(), [](const T& a, const T& b) { return a.id < b.id; });
    return list;
}

} // namespace

std::vector<std::uint8_t> WriteWishes(const WishesDesc& desc)
{
    return WriteWishes(desc, desc.version);
}

// `version` decides the layout and overrides desc.version. For anything but version 3 the lifetime
// wishes and icon tables are replaced by empty lists, so their counts become 0 while the code
// below runs unchanged.
std::vector<std::uint8_t> WriteWishes(const WishesDesc& desc, std::uint32_t version)
{
    const bool current = version == kVersion3;
    std::uint32_t header[kHeaderWords] = {};
    // The header's room is taken first, so out.size() is from here on an offset from the start of
    // the resource. The words themselves are gathered in `header` and stored at the end.
    std::vector<std::uint8_t> out(HeaderSize(version), 0);
    const auto events = ById(desc.events);
    const auto lifetime = current ? ById(desc.lifetimeWishes) : std::vector<WishEventDesc>();
    const auto trees = ById(desc.trees);
    const auto iconTables = current ? desc.iconTables : std::vector<WishIconTableDesc>();

    header[kVersionWord] = version;
    header[kEventCountWord] = static_cast<std::uint32_t>(events.size());
    header[kLifetimeWishCountWord] = static_cast<std::uint32_t>(lifetime.size());
    header[kTreeCountWord] = static_cast<std::uint32_t>(trees.size());
    header[kReserved4Word] = desc.reserved4;
    header[kReserved5Word] = desc.reserved5;

    header[kEventsOffsetWord] = static_cast<std::uint32_t>(out.size());
    for (const WishEventDesc& e : events)
        PutEvent(out, e);
    header[kLifetimeWishesOffsetWord] = static_cast<std::uint32_t>(out.size());
    for (const WishEventDesc& e : lifetime)
        PutEvent(out, e);

    header[kTreeTableOffsetWord] = static_cast<std::uint32_t>(out.size());
    // One 4-byte offset per tree, reserved before the tree records because each entry holds the
    // position of a record that doesn't exist yet.
    const std::size_t table = Grow(out, trees.size() * 4);
    std::uint32_t firstNode = 0;
    std::vector<std::size_t> treeAt;
    for (std::size_t t = 0; t < trees.size(); ++t)
    {
        const std::size_t at = Grow(out, tree::kSize);
        // Remembered because the tree's child index offset is filled in only after all the tree
        // records are down.
        treeAt.push_back(at);
        PutU32(out, table + t * 4, static_cast<std::uint32_t>(at));
        PutU16(out, at + tree::kId, trees[t].id);
        PutU16(out, at + tree::kNodeCount, static_cast<std::uint16_t>(trees[t].nodes.size()));
        // Nodes of all trees share one array, so this is a running total over the sorted trees:
        // trees of 3, 2 and 4 nodes start at 0, 3 and 5. The node loop at the end must walk
        // `trees` in the same order.
        PutU32(out, at + tree::kFirstNode, firstNode);
        firstNode += static_cast<std::uint32_t>(trees[t].nodes.size());
    }
    // Each tree's child index: the children of its nodes, node by node.
    std::vector<std::vector<std::int16_t>> firstChildren(trees.size());
    for (std::size_t t = 0; t < trees.size(); ++t)
    {
        PutU32(out, treeAt[t] + tree::kChildIndexOffset, static_cast<std::uint32_t>(out.size()));
        // Counts entries, not bytes, and restarts at 0 for each tree. With nodes whose children
        // are {1, 2}, {} and {3}, the index holds 1, 2, 3 and the first-child values are 0, 0 and
        // 2.
        std::int16_t entry = 0;
        for (const WishNodeDesc& n : trees[t].nodes)
        {
            // A leaf gets 0, which is also a valid position, so only a branch count of 0 tells
            // that a node has no children.
            firstChildren[t].push_back(n.children.empty() ? 0 : entry);
            for (std::int16_t child : n.children)
            {
                // Grow finishes before PutU16 begins, so PutU16 takes the buffer's address after
                // any move.
                PutU16(out, Grow(out, tree::kChildEntrySize), static_cast<std::uint16_t>(child));
                ++entry;
            }
        }
    }
    // Keep the icon tables and node array on 4-byte boundaries.
    Grow(out, (4 - out.size() % 4) % 4);

    header[kCategoryIconCountWord] = static_cast<std::uint32_t>(iconTables.size());
    header[kCategoryIconTableOffsetWord] = static_cast<std::uint32_t>(out.size());
    // All table entries come first and the key lists after them, which lets the entries be found
    // by index while the lists vary in length.
    const std::size_t iconsAt = Grow(out, iconTables.size() * icons::kEntrySize);
    for (std::size_t i = 0; i < iconTables.size(); ++i)
    {
        const std::size_t entry = iconsAt + i * icons::kEntrySize;
        PutU32(out, entry + icons::kType, iconTables[i].type);
        PutU32(out, entry + icons::kKeyCount, static_cast<std::uint32_t>(iconTables[i].keys.size()));
        // The list begins at the present end of the buffer. A table without keys still gets an
        // offset, with a key count of 0.
        PutU32(out, entry + icons::kKeysOffset, static_cast<std::uint32_t>(out.size()));
        for (const auto& [key, icon] : iconTables[i].keys)
        {
            // Keys stay in the order of the description; unlike events and trees they are not
            // sorted.
            const std::size_t k = Grow(out, icons::kKeySize);
            PutU16(out, k + icons::kKey, static_cast<std::uint16_t>(key));
            PutU32(out, k + icons::kIcon, icon);
        }
    }

    // Nothing is written between the two sections, so both words hold the same offset.
    header[kExtraOffsetWord] = static_cast<std::uint32_t>(out.size());
    header[kNodesOffsetWord] = static_cast<std::uint32_t>(out.size());
    for (std::size_t t = 0; t < trees.size(); ++t)
    {
        for (std::size_t i = 0; i < trees[t].nodes.size(); ++i)
        {
            const WishNodeDesc& n = trees[t].nodes[i];
            const std::size_t at = Grow(out, node::kSize);
            // The four weights fill the first four bytes of the record, before the masks.
            for (std::size_t w = 0; w < 4; ++w)
                PutU8(out, at + w, n.weights[w]);
            PutU32(out, at + node::kTraitMaskA, n.traitMaskA);
            PutU32(out, at + node::kTraitMaskB, n.traitMaskB);
            PutU32(out, at + node::kSkillMask, n.skillMask);
            PutU8(out, at + node::kAgeMask, n.ageMask);
            for (std::size_t r = 0; r < 8; ++r)
                PutU8(out, at + node::kRanges + r, static_cast<std::uint8_t>(n.ranges[r]));
            PutU16(out, at + node::kHappinessTenths, n.happinessTenths);
            // The node's number within its own tree, starting again at 0 for each, and so the
            // number that children lists refer to.
            PutU16(out, at + node::kNodeId, static_cast<std::uint16_t>(i));
            PutU16(out, at + node::kEventId, n.eventId);
            PutU16(out, at + node::kDefaultTarget, static_cast<std::uint16_t>(n.defaultTarget));
            PutU16(out, at + node::kDefaultNumber, n.defaultNumber);
            // A position in this tree's child index, not a node number. Together with the branch
            // count below it marks out the node's slice of that index.
            PutU16(out, at + node::kFirstChild, static_cast<std::uint16_t>(firstChildren[t][i]));
            PutU16(out, at + node::kBranchCount, static_cast<std::uint16_t>(n.children.size()));
            PutU16(out, at + node::kTimeoutHours, static_cast<std::uint16_t>(n.timeoutHours));
            PutU8(out, at + node::kRepeatDelayHours, n.repeatDelayHours);
            PutU8(out, at + node::kCompareMode, static_cast<std::uint8_t>(n.compareMode));
            PutU8(out, at + node::kFlags, n.flags);
        }
    }

    // The header in the stored version's word order.
    const int* words = StoredWords(version);
    // Without a map, word w is stored at position w. With one, words[w] gives its position, and a
    // negative entry means this version has no such word, so its value is dropped.
    for (std::size_t w = 0; w < kHeaderWords; ++w)
    {
        if (!words)
            PutU32(out, w * 4, header[w]);
        else if (words[w] >= 0)
            PutU32(out, static_cast<std::size_t>(words[w]) * 4, header[w]);
    }
    return out;
}

// `desc` is cleared first and filled as lines are read, so after a false return it holds whatever
// came before the bad statement.
bool CompileWishesText(const std::string& text, WishesDesc& desc, std::string& error)
{
    desc = WishesDesc();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Returning false lets a caller report and leave in one statement. `number` is captured by
    // reference, so the message names the line being read.
    const auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    // NAME=VALUE options and bare flags after the fixed words.
    const auto number16 = [](const std::string& value, long low, long high, long& out) {
        // The whole word must be one number: "12x" stops before the end and fails, as do an empty
        // word and a value too large for long. The bounds come from the caller, so despite its
        // name it also checks numbers wider than 16 bits.
        std::istringstream in(value);
        return static_cast<bool>(in >> out) && in.eof() && out >= low && out <= high;
    };
    while (std::getline(lines, line))
    {
        // Counted before blank and comment lines are skipped, to keep messages in step with the
        // text.
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word))
            continue;
        std::vector<std::string> rest;
        for (std::string w; in >> w;)
            rest.push_back(w);
        // Hands each word from index `from` on to `handle` as a name and a value. A word that
        // `handle` refuses ends the statement with an error, whether its name is unknown or its
        // value is bad.
        const auto option = [&](std::size_t from, const auto& handle) {
            for (std::size_t i = from; i < rest.size(); ++i)
            {
                // Splits at the first '='. A word without one is all name with an empty value,
                // which is how bare flags such as "hidden" arrive.
                const auto eq = rest[i].find('=');
                const std::string name = rest[i].substr(0, eq);
                const std::string value = eq == std::string::npos ? "" : rest[i].substr(eq + 1);
                if (!handle(name, value))
                    return fail("'" + rest[i] + "' is not an option of " + word);
            }
            return true;
        };
        // Reset for every line, so a lifetime wish, which gives only an ID, gets 0 for its type,
        // target type and number type.
        long a = 0, b = 0, c = 0, d = 0;
        if (word == "version")
        {
            if (rest.size() != 1 || !number16(rest[0], 1, 3, a))
                return fail("version takes 1, 2 or 3");
            desc.version = static_cast<std::uint32_t>(a);
        }
        else if (word == "event" || word == "lifetime")
        {
            const bool isEvent = word == "event";
            const std::size_t fixed = isEvent ? 4 : 1;
            // The size test must come first: it guards rest[0] to rest[3] through
            // short-circuiting.
            if (rest.size() < fixed || !number16(rest[0], 0, 65535, a) ||
                (isEvent && (!number16(rest[1], 0, 255, b) || !number16(rest[2], -128, 127, c) ||
                             !number16(rest[3], -128, 127, d))))
                return fail(isEvent ? "event takes ID TYPE TARGETTYPE NUMBERTYPE" : "lifetime takes ID");
            WishEventDesc e;
            e.id = static_cast<std::uint16_t>(a);
            e.wishType = static_cast<std::uint8_t>(b);
            e.targetType = static_cast<std::int8_t>(c);
            e.numberType = static_cast<std::int8_t>(d);
            if (!option(fixed, [&](const std::string& name, const std::string& value) {
                    long v = 0;
                    if (name == "strings" && number16(value, -32768, 32767, v))
                        e.stringSet = static_cast<std::int16_t>(v);
                    else if (name == "flags" && number16(value, 0, 255, v))
                        e.flags = static_cast<std::uint8_t>(v);
                    else if (name == "score" && number16(value, 0, 65535, v))
                        e.score = static_cast<std::uint16_t>(v);
                    else if (name == "icon" && !value.empty())
                        e.icon = IconId(value);
                    else
                        return false;
                    return true;
                }))
                return false;
            (isEvent ? desc.events : desc.lifetimeWishes).push_back(e);
        }
        else if (word == "tree")
        {
            if (rest.size() != 1 || !number16(rest[0], 0, 65535, a))
                return fail("tree takes ID");
            // Becomes the target of the node lines that follow, until the next tree statement.
            desc.trees.push_back(WishTreeDesc{static_cast<std::uint16_t>(a), {}});
        }
        else if (word == "node")
        {
            if (desc.trees.empty())
                return fail("a node belongs to a tree");
            if (rest.empty() || !number16(rest[0], 0, 65535, a))
                return fail("node takes EVENT");
            WishNodeDesc n;
            n.eventId = static_cast<std::uint16_t>(a);
            if (!option(1, [&](const std::string& name, const std::string& value) {
                    long v = 0;
                    static const std::pair<const char*, std::uint8_t> kFlags[] = {
                        {"hidden", node::kHidden},
                        {"inherit-target", node::kInheritsTarget},
                        {"inherit-number", node::kInheritsNumber},
                        {"repeatable", node::kRepeatable},
                        {"timer", node::kTimer}};
                    // A flag counts only without a value: "timer" sets its bit, while "timer=1"
                    // passes on to the tests below and is refused there.
                    for (const auto& [flag, bit] : kFlags)
                        if (name == flag && value.empty())
                        {
                            n.flags = static_cast<std::uint8_t>(n.flags | bit);
                            return true;
                        }
                    // A known name with a value out of range matches no branch and ends at the
                    // final return false. Happiness must be a multiple of 10 because tenths of it
                    // are stored: happiness=250 is kept as 25, and the limit 655350 gives 65535,
                    // the most the field holds.
                    if (name == "target" && number16(value, -32768, 32767, v))
                        n.defaultTarget = static_cast<std::int16_t>(v);
                    else if (name == "number" && number16(value, 0, 65535, v))
                        n.defaultNumber = static_cast<std::uint16_t>(v);
                    else if (name == "happiness" && number16(value, 0, 655350, v) && v % 10 == 0)
                        n.happinessTenths = static_cast<std::uint16_t>(v / 10);
                    else if (name == "timeout" && number16(value, -32768, 32767, v))
                        n.timeoutHours = static_cast<std::int16_t>(v);
                    else if (name == "repeat" && number16(value, 0, 255, v))
                        n.repeatDelayHours = static_cast<std::uint8_t>(v);
                    else if (name == "compare" && number16(value, -128, 127, v))
                        n.compareMode = static_cast<std::int8_t>(v);
                    else if (name == "age" && number16(value, 0, 63, v))
                        n.ageMask = static_cast<std::uint8_t>(v);
                    else if (name == "weight")
                    {
                        const auto comma = value.find(',');
                        long low = 0, high = 0;
                        if (comma == std::string::npos || !number16(value.substr(0, comma), -128, 127, low) ||
                            !number16(value.substr(comma + 1), -128, 127, high))
                            return false;
                        // Entries 6 and 7 are the last min and max pair of the ranges:
                        // weight=-5,20 stores -5 and 20.
                        n.ranges[6] = static_cast<std::int8_t>(low);
                        n.ranges[7] = static_cast<std::int8_t>(high);
                    }
                    else if (name == "children")
                    {
                        std::istringstream list(value);
                        for (std::string item; std::getline(list, item, ',');)
                        {
                            // An empty item, as in "1,,2", is refused, while an empty list gives
                            // no children. The upper limit is what a signed 16-bit child number
                            // can hold.
                            if (!number16(item, 0, 32767, v))
                                return false;
                            n.children.push_back(static_cast<std::int16_t>(v));
                        }
                    }
                    else
                        return false;
                    return true;
                }))
                return false;
            desc.trees.back().nodes.push_back(n);
        }
        else if (word == "icons")
        {
            if (rest.size() != 1 || !number16(rest[0], 0, 0x7FFFFFFF, a))
                return fail("icons takes TYPE");
            desc.iconTables.push_back(WishIconTableDesc{static_cast<std::uint32_t>(a), {}});
        }
        else if (word == "key")
        {
            if (desc.iconTables.empty())
                return fail("a key belongs to an icons table");
            if (rest.size() != 2 || !number16(rest[0], -32768, 32767, a))
                return fail("key takes KEY NAME");
            desc.iconTables.back().keys.emplace_back(static_cast<std::int16_t>(a), IconId(rest[1]));
        }
        else
            return fail("unknown statement '" + word + "'");
    }
    // Children name nodes of their own tree.
    for (const WishTreeDesc& t : desc.trees)
        for (std::size_t i = 0; i < t.nodes.size(); ++i)
            for (std::int16_t child : t.nodes[i].children)
                if (static_cast<std::size_t>(child) >= t.nodes.size())
                {
                    // Checked only now because a node may name children that are declared after
                    // it. No single line is at fault by then, so the message gives the tree's id
                    // and the node's number instead.
                    error = "tree " + std::to_string(t.id) + " node " + std::to_string(i) + " names child " +
                            std::to_string(child) + " of " + std::to_string(t.nodes.size()) + " nodes";
                    return false;
                }
    return true;
}

} // namespace tavsdisc
