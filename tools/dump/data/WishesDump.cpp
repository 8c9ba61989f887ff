/*
 * Loads a wishes resource through WishesDatabase and prints it as text, or returns the database's
 * reason for not loading. Events, lifetime wishes and trees come from the database's accessors,
 * while the icon tables are decoded from the raw bytes with offsets out of the header. All text
 * goes through Line, which ends each piece with a newline.
 */
#include "tools/dump/data/WishesDump.h"

#include "foundation/io/ByteOrder.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "simulation/life/wishes/WishesFormat.h"

#include <cstdarg>
#include <cstdio>

namespace wishesdump
{

namespace
{

// Declared apart from its definition to carry the attribute: the compiler then checks the
// arguments from the third on against the format, which is the second.
void Line(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Line(std::string& out, const char* format, ...)
{
    // Text past 255 characters is cut by vsnprintf. The newline is added outside the buffer, so a
    // cut line still ends properly.
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    out += line;
    out += '\n';
}

// Serves both ordinary events and lifetime wishes, with `what` as the leading word. The flags are
// read straight from the event's raw record, at offset kFlags.
void DescribeEvent(std::string& out, const char* what, const Wishes::Event& e)
{
    Line(out, "%s %u: type %u, target type %d, number type %d, strings %d, icon 0x%08X, score %u, flags 0x%02X", what,
         e.GetEventId(), e.GetWishType(), e.GetTargetType(), e.GetNumberType(), e.GetStringSetId(), e.GetIconShaderId(),
         e.GetScore(), e.GetRecord()[wishesformat::event::kFlags]);
}

} // namespace

bool DescribeWishes(const std::vector<unsigned char>& bytes, std::string& out, std::string& error)
{
    const WishesDatabase db(bytes.data(), bytes.size());
    if (!db.IsLoaded())
    {
        error = db.GetLoadReason().GetText();
        return false;
    }
    // Cleared only once the load has succeeded, so a refused resource leaves the caller's text
    // alone.
    out.clear();
    Line(out, "version %u: %d events, %d lifetime wishes, %d trees, %d icon tables", db.GetStoredVersion(),
         db.GetNumEvents(), db.GetNumLifetimeWish(), db.GetNumTrees(), db.GetNumCategoryTables());
    for (int i = 0; i < db.GetNumEvents(); ++i)
        DescribeEvent(out, "event", *db.GetEventByIndex(i));
    for (int i = 0; i < db.GetNumLifetimeWish(); ++i)
        DescribeEvent(out, "lifetime", *db.GetLifetimeWishByIndex(i));
    for (int t = 0; t < db.GetNumTrees(); ++t)
    {
        const Wishes::Tree& tree = *db.GetTreeByIndex(t);
        Line(out, "tree %u: %d nodes", tree.GetTreeId(), tree.GetNodeCount());
        for (short n = 0; n < tree.GetNodeCount(); ++n)
        {
            const Wishes::Node& node = *tree.GetNodeById(n);
            std::string children;
            // A child is shown by its index in the tree, found as its distance from the root node.
            // Children at indices 3 and 4 print as " ->3,4", and a node without branches adds
            // nothing.
            for (short k = 0; k < node.GetNumBranches(); ++k)
                children += (k ? "," : " ->") + std::to_string(tree.GetNthChildOfNode(&node, k) - tree.GetRoot());
            const unsigned flags = node.GetRecord()[wishesformat::node::kFlags];
            // A node whose event pointer is null keeps its event id in the text, marked
            // "(unknown)". The timeout is divided down to whole hours, so 7200 prints as 2h and
            // 5400 as 1h.
            Line(out,
                 "  node %d (id %u): event %u%s, target %d, number %u, happiness %d, timeout %dh, compare %d, "
                 "flags 0x%02X%s",
                 n, node.GetNodeId(), node.GetEventID(), node.GetEvent() ? "" : " (unknown)", node.GetDefaultTarget(),
                 node.GetDefaultNumber(), node.GetHappinessPoints(), node.GetTimeOut() / 3600, node.GetCompareMode(),
                 flags, children.c_str());
        }
    }
    // The icon tables are not indexed by the database beyond their lookup:
    // read them again from the header, which the load checked.
    const std::uint32_t count = db.GetHeaderWord(wishesformat::kCategoryIconCountWord);
    const std::uint32_t table = db.GetHeaderWord(wishesformat::kCategoryIconTableOffsetWord);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // The table offset counts from the start of the resource, and the index is widened to
        // size_t before it is multiplied.
        const unsigned char* entry = bytes.data() + table + std::size_t{i} * wishesformat::icons::kEntrySize;
        const std::uint32_t keys = ReadU32BE(entry + wishesformat::icons::kKeyCount);
        const std::uint32_t at = ReadU32BE(entry + wishesformat::icons::kKeysOffset);
        Line(out, "icons of type %u: %u keys", ReadU32BE(entry + wishesformat::icons::kType), keys);
        for (std::uint32_t k = 0; k < keys; ++k)
        {
            // The keys' offset also counts from the start of the resource, not from the entry that
            // names it.
            const unsigned char* key = bytes.data() + at + std::size_t{k} * wishesformat::icons::kKeySize;
            Line(out, "  key %d: icon 0x%08X", ReadS16BE(key + wishesformat::icons::kKey),
                 ReadU32BE(key + wishesformat::icons::kIcon));
        }
    }
    return true;
}

} // namespace wishesdump
