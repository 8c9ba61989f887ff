// A storable binary tree of boxes, the form in which a level keeps its
// instances. A child is another node or a leaf object of any storable type;
// users walk the tree themselves.
#pragma once

#include "foundation/io/EStorable.h"
#include "foundation/math/EBound.h"

class EBoundTreeNode : public EStorable
{
    ESTORABLE_DECLARE(EBoundTreeNode)

public:
    EBoundTreeNode() = default;

    // Bound, parent, then the two children, the last three as references.
    void Write(EStream& stream) override;
    // The same four items for read version 0; nothing for any other.
    void Read(EStream& stream) override;
    void Load(EFile&) override {}

    EBound3 m_bound;
    EBoundTreeNode* m_pParent = nullptr;
    EStorable* m_pChildren[2] = {nullptr, nullptr};
};

extern ETypeInfo* gpTypeInfo_EBoundTreeNode;

// Whether the object's exact type is EBoundTreeNode.
bool IsBoundTreeNode(const EStorable* object);

EStream& operator<<(EStream& stream, EBoundTreeNode* node);
// A reference to an object of another type reads as null and marks the
// stream or file in error.
EStream& operator>>(EStream& stream, EBoundTreeNode*& node);
EFile& operator>>(EFile& file, EBoundTreeNode*& node);
