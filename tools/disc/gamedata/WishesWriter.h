// The wishes resource: written at any of its three versions from a
// description, and compiled from a short text. One statement a line; '#'
// starts a comment; options are NAME=VALUE words after the fixed ones.
//
//   version N                          the header version to write (1 to 3; 3 by default)
//   event ID TYPE TARGETTYPE NUMBERTYPE [strings=N] [icon=NAME] [flags=N]
//   lifetime ID [score=N] [strings=N] [icon=NAME]
//   tree ID                            the nodes that follow are this tree's, numbered from 0
//   node EVENT [target=N] [number=N] [happiness=N] [timeout=HOURS] [repeat=HOURS]
//        [compare=MODE] [children=A,B,...] [age=MASK] [weight=MIN,MAX]
//        [hidden] [inherit-target] [inherit-number] [repeatable] [timer]
//   icons TYPE                         a category-icon table of a target type
//   key KEY NAME                       one key of it and its icon's name
//
// Events and trees are written in ascending id order whatever the order of
// the text; a version 1 or 2 resource leaves out the lifetime wishes and the
// icon tables.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavsdisc
{

struct WishEventDesc
{
    std::uint16_t id = 0;
    std::uint8_t wishType = 0;
    std::uint8_t flags = 0;
    std::int16_t stringSet = 0;
    std::int8_t targetType = 0;
    std::int8_t numberType = 0;
    std::uint32_t icon = 0;
    std::uint16_t score = 0;
};

struct WishNodeDesc
{
    // Skill, trait, relationship and mood weights.
    std::uint8_t weights[4] = {};
    std::uint32_t traitMaskA = 0;
    std::uint32_t traitMaskB = 0;
    std::uint32_t skillMask = 0;
    std::uint8_t ageMask = 0;
    // Relationship, mood, skill level and weight ranges, min then max.
    std::int8_t ranges[8] = {};
    std::uint16_t happinessTenths = 0;
    std::uint16_t eventId = 0;
    std::int16_t defaultTarget = 0;
    std::uint16_t defaultNumber = 0;
    std::int16_t timeoutHours = 0;
    std::uint8_t repeatDelayHours = 0;
    std::int8_t compareMode = 0;
    std::uint8_t flags = 0;
    // Node numbers within the tree.
    std::vector<std::int16_t> children;
};

struct WishTreeDesc
{
    std::uint16_t id = 0;
    std::vector<WishNodeDesc> nodes;
};

struct WishIconTableDesc
{
    std::uint32_t type = 0;
    std::vector<std::pair<std::int16_t, std::uint32_t>> keys;
};

struct WishesDesc
{
    std::uint32_t version = 3;
    std::uint32_t reserved4 = 0;
    std::uint32_t reserved5 = 0;
    std::vector<WishEventDesc> events;
    std::vector<WishEventDesc> lifetimeWishes;
    std::vector<WishTreeDesc> trees;
    std::vector<WishIconTableDesc> iconTables;
};

// The resource's bytes at `version` (1 to 3): the header, the events, the
// lifetime wishes, the tree table and trees, their child indexes, the icon
// tables and key lists, then the node array, which runs to the end.
std::vector<std::uint8_t> WriteWishes(const WishesDesc& desc, std::uint32_t version);
std::vector<std::uint8_t> WriteWishes(const WishesDesc& desc);
// False with a message naming the line.
bool CompileWishesText(const std::string& text, WishesDesc& desc, std::string& error);

} // namespace tavsdisc
