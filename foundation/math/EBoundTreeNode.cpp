/*
 * Saves and loads a box tree node as its base part, its box, its parent and its two children, and
 * gives streams and files typed operators for node pointers.
 */
#include "foundation/math/EBoundTreeNode.h"

ESTORABLE_DEFINE(EBoundTreeNode, EStorable, 0);

void EBoundTreeNode::Write(EStream& stream)
{
    EStorable::Write(stream);
    stream << m_bound << static_cast<EStorable*>(m_pParent) << m_pChildren[0] << m_pChildren[1];
}

void EBoundTreeNode::Read(EStream& stream)
{
    EStorable::Read(stream);
    if (m_typeInfo.GetReadVersion() != 0)
        return;
    stream >> m_bound;
    // The parent must itself be a node, so it goes through the typed reader; a child may be any
    // storable.
    ReadReference(stream, m_pParent);
    stream >> m_pChildren[0] >> m_pChildren[1];
}

bool IsBoundTreeNode(const EStorable* object)
{
    return EStorable::IsExactType(object, &EBoundTreeNode::m_typeInfo);
}

EStream& operator<<(EStream& stream, EBoundTreeNode* node)
{
    return stream << static_cast<EStorable*>(node);
}

EStream& operator>>(EStream& stream, EBoundTreeNode*& node)
{
    return ReadReference(stream, node);
}

EFile& operator>>(EFile& file, EBoundTreeNode*& node)
{
    return ReadReference(file, node);
}
