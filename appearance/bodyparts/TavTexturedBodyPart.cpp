/*
 * Streams the indices of a texture-only part, resets them to the first texture of its clothing set
 * and lists its sets through ListSets.
 */
#include "appearance/bodyparts/TavTexturedBodyPart.h"

void TavTexturedBodyPart::DoStream(ReconBuffer* buffer, int version)
{
    if (version < 8)
        return;
    StreamIndices(buffer, false);
}

void TavTexturedBodyPart::SwitchToFirstAvailableStyle()
{
    // When this check fails, the indices and flags stay as they were and OnIndicesChanged is not
    // called.
    if (!IsValidClothingSetIndex(false, true))
        return;
    m_clothingFlags = CurrentRow().flags();
    m_modelCodeIndex = 0;
    m_modelIndex = 0;
    m_styleIndex = 0;
    m_textureIndex = 0;
    m_degradationState = 0;
    OnIndicesChanged();
}

int TavTexturedBodyPart::GetValidClothingSetIndexes(std::vector<Tav::ClothingSetIndexInfo>& list, int flag, bool)
{
    // A skin layer is never a one-piece outfit.
    return ListSets(list, flag, false, false);
}
