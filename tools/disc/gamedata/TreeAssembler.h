// The tree assembler: behaviour trees in a readable text form to the tree
// records of 'BHAV' chunks, and a set of them to the payload of a tree-set
// resource.
//
//   # a comment
//   tree 4096 Main params 1 locals 2            id, name, then optional
//                                               params, locals, type, version, struct
//   tree 4100 "Skill Levelup TNS" params 2      a name in quotes may hold spaces
//     0: 1 1 true 3 5                           node: opcode, true target, false
//     1: 9 true false                           target, up to eight 16-bit operands
//     2: 1 true false b=3 b=-1 7                or bytes ("b=N") and words mixed,
//                                               sixteen bytes at most
//     3: expr temp:0 ++< literal:100 3 true     an expression: operand, operator,
//                                               operand, then the targets
//
// Expression operands are "scope:index" with the scope by number or by one of
// the names attr, stack-attr, semi, data, stack-data, global, literal, temp,
// param, stack-id, local and const. Operators, in their numbering from 0:
// > < == += -= = *= /= flag? flag+ flag- ++< %= &= >= <= != --> |=
//
// Targets are node numbers or "true", "false" and "error". Nodes are numbered
// from 0 in order. The structure version defaults to -32766, which keeps the
// counts as written.
#pragma once

#include "tools/disc/DiscWriter.h"

#include <string>
#include <vector>

namespace tavsdisc
{

struct AssembledTree
{
    std::int16_t id = 0;
    std::string name;
    Bytes record; // the tree record: 12-byte header and 20-byte nodes
};

bool AssembleTrees(const std::string& text, std::vector<AssembledTree>& trees, std::string& error);
// The chunk file of the trees: the payload of a tree-set resource.
bool AssembleTreeSet(const std::string& text, Bytes& payload, std::string& error);

} // namespace tavsdisc
