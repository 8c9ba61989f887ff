// Ordered maps from unsigned keys to one-word values. Key and value slots are
// pointer-sized here, so that object addresses can be keys or values whole;
// keys compare as unsigned numbers, and keys that fit in 32 bits sort as
// they always did.
#pragma once

#include "foundation/containers/TRedBlackTreeCore.h"

#include <cstdint>
#include <type_traits>

template <typename Key, typename Value>
struct TRedBlackTreeNode
{
    TRedBlackTreeNode* mpLeft;
    TRedBlackTreeNode* mpRight;
    TRedBlackTreeNode* mpParent; // null for the root
    TRedBlackTreeNode* mpPrev;   // key order
    TRedBlackTreeNode* mpNext;
    int mColour; // 1 red, 0 black
    Key mKey;
    Value mValue;
};

// Integers, enumerations and pointers, compared as unsigned words.
template <typename Key>
struct TUnsignedKeyOrder
{
    static_assert(std::is_integral_v<Key> || std::is_enum_v<Key> || std::is_pointer_v<Key>,
                  "ordered tree keys are integers, enumerations or pointers");
    static_assert(sizeof(Key) <= sizeof(std::uintptr_t));

    static std::uintptr_t Word(Key key)
    {
        if constexpr (std::is_pointer_v<Key>)
            return reinterpret_cast<std::uintptr_t>(key);
        else
            return static_cast<std::uintptr_t>(key);
    }
    static bool Less(Key a, Key b) { return Word(a) < Word(b); }
    static bool Equal(Key a, Key b) { return a == b; }
};

template <typename Key, typename Value>
class TRedBlackTree : public TRedBlackTreeCore<TRedBlackTreeNode<Key, Value>, TUnsignedKeyOrder<Key>>
{
public:
    using RBIteratorPtrType = TRedBlackTreeNode<Key, Value>;

    TRedBlackTree() = default;
    TRedBlackTree& operator=(const TRedBlackTree& other)
    {
        TRedBlackTreeCore<TRedBlackTreeNode<Key, Value>, TUnsignedKeyOrder<Key>>::operator=(other);
        return *this;
    }
};

using ERedBlackTreeNode = TRedBlackTreeNode<std::uintptr_t, std::uintptr_t>;
using ERedBlackTree = TRedBlackTree<std::uintptr_t, std::uintptr_t>;
