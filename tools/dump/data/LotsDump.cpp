/*
 * Builds the lot layout from the world tables and prints each stage as it is reached: the table
 * rows, the rows left out, the lots by id, then the tree of nodes. Each stage feeds the next, and
 * a failure returns early with what was printed before it still in the text. The two that can fail
 * are reading the table and building the layout.
 */
#include "tools/dump/data/LotsDump.h"

#include "engine/formats/data/ERQuickdata.h"
#include "level/lots/LotTables.h"
#include "level/lots/WorldLayout.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace lotsdump
{
namespace
{

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    return line;
}

// Names bits 0 to 5 only; higher bits are not shown. Flags 0x9 print "public,lot".
std::string Flags(const AbstractLot& node)
{
    std::string out;
    const char* names[] = {"public", "empty", "editable", "lot", "rabbit-hole", "editable-for-player"};
    for (int bit = 0; bit < 6; ++bit)
        if (node.GetFlags() & (1u << bit))
            out += std::string(out.empty() ? "" : ",") + names[bit];
    return out.empty() ? "-" : out;
}

// Prints a node before its children, so the nesting shows by indent alone. The empty string padded
// to depth * 2 makes that indent: depth 2 gives four spaces after the two fixed ones.
void Tree(const AbstractLot& node, int depth, std::string& out)
{
    const EBound3& b = node.GetBounds();
    out += Format("  %*snode %u%s \"%s\" x %g..%g y %g..%g kind %d flags %s", depth * 2, "", node.GetAbstractLotID(),
                  node.IsRoot() ? " (root)" : "", node.GetName(), static_cast<double>(b.min.x),
                  static_cast<double>(b.max.x), static_cast<double>(b.min.y), static_cast<double>(b.max.y),
                  node.GetLotKind(), Flags(node).c_str());
    // An id of zero or less means that the node stands for no logical lot, so nothing is added.
    if (node.GetLogicalLotID() > 0)
        out += Format(" lot %d", node.GetLogicalLotID());
    out += "\n";
    for (const AbstractLot* child : node.GetChildren())
        Tree(*child, depth + 1, out);
}

} // namespace

bool DescribeLots(const EQTableSet& world, std::string& out)
{
    std::vector<LotTableRow> rows;
    std::string reason;
    if (!ReadLotTable(world, WorldLayout::GetInstance(), rows, reason))
    {
        out += "lots: " + reason + "\n";
        return false;
    }
    out += Format("\"%s\": %zu rows\n", LotDataLayout::kTable, rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const LotTableRow& r = rows[i];
        out += Format("  row %zu \"%s\" chunk \"%s\"", i, r.name.c_str(), r.chunk.c_str());
        // The rectangle is the chunk's corner plus the row's offset, then plus its size. Chunk x
        // 100, offset 20 and width 30 print x 120..150. Without a chunk there is no corner to add
        // to.
        if (r.hasChunk)
            out += Format(" at %u %u: x %u..%llu y %u..%llu", r.chunkX, r.chunkY, r.chunkX + r.offsetX,
                          static_cast<unsigned long long>(r.chunkX) + r.offsetX + r.width, r.chunkY + r.offsetY,
                          static_cast<unsigned long long>(r.chunkY) + r.offsetY + r.height);
        // The price is printed at ten times the stored value: 250 shows as 2500. An empty access
        // or edit word shows as "-" to keep the columns countable.
        out += Format(" %s %s %s kind %d origin %u %u price %d\n", r.kind.c_str(),
                      r.access.empty() ? "-" : r.access.c_str(), r.edit.empty() ? "-" : r.edit.c_str(), r.lotKind,
                      r.originX, r.originY, r.terrainPrice * 10);
    }
    std::vector<std::string> skipped;
    // Turns the table rows into the form the layout takes, and collects a line for each row it
    // leaves out.
    const std::vector<LotsLayout::LotRow> layoutRows = ToLayoutRows(rows, &skipped);
    for (const std::string& line : skipped)
        out += "  skipped " + line + "\n";
    // Only one layout is built at a time: the dump's own is the instance
    // while it lives.
    LotsLayout layout;
    const WorldLayout& chunks = WorldLayout::GetInstance();
    if (!layout.InitializeLayout(nullptr, chunks.GetRowExtent(), chunks.GetColExtent(), layoutRows, 1))
    {
        out += Format("lots: the %zu rows make no lot\n", rows.size());
        return false;
    }
    out += Format("lots: %d\n", layout.GetNumLogicalLots());
    // Logical lot ids start at 1, so the count itself is the last valid id.
    for (int id = 1; id <= layout.GetNumLogicalLots(); ++id)
    {
        const LogicalLot* lot = layout.GetLogicalLotFromID(id);
        // A lot may have no owner node; it is then printed as a plain "lot" with node 0.
        const AbstractLot* node = lot->GetOwner();
        out += Format("  lot %d \"%s\" x %g..%g y %g..%g %s node %u\n", id, lot->GetName().c_str(),
                      static_cast<double>(lot->GetMinX()), static_cast<double>(lot->GetMaxX()),
                      static_cast<double>(lot->GetMinY()), static_cast<double>(lot->GetMaxY()),
                      node && node->IsRabbitHole() ? "rabbit-hole" : "lot", node ? node->GetAbstractLotID() : 0u);
    }
    out += "tree:\n";
    Tree(*layout.GetRoot(), 0, out);
    return true;
}

} // namespace lotsdump
