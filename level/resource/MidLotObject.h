// A thing of the town seen between the detailed lot and the far scenery:
// its placement, its animation, and for each progression level a
// low-detail and a high-detail model with their data sets. The level file
// holds the records; showing them comes with the mid-lot instances.
#pragma once

#include "foundation/math/EVector.h"

#include <utility>
#include <vector>

class EStream;
class EFile;

class MidLotObject
{
public:
    using IdPair = std::pair<unsigned int, unsigned int>;

    MidLotObject();

    // Each record form of the level file; the class version of the level
    // chooses between them.
    // False, with the source refused, when the progression levels it
    // announces are more than the bytes left can hold.
    template <typename Source>
    bool ReadRecord(Source& source, unsigned short classVersion);
    // The newest form, each progression level selected in turn for its ids.
    void WriteRecord(EStream& stream);

    void SetStreamingPriorityAndType(unsigned int word)
    {
        m_streamingPriority = word >> 5;
        m_streamingType = word & ~0x1FE0u;
    }
    unsigned int GetStreamingPriorityAndType() const { return (m_streamingPriority << 5) + m_streamingType; }

    // Sizes both id lists; ids of kept levels stay.
    void SetNbProgressionLevel(unsigned int count);
    unsigned int GetNbProgressionLevel() const { return static_cast<unsigned int>(m_models.size()); }
    // Ignored for a level the object does not have.
    void SetCurrentProgressionLevel(unsigned int level);
    unsigned int GetCurrentProgressionLevel() const { return m_currentLevel; }
    // The ids of the current progression level.
    void SetIds(unsigned int lowModel, unsigned int highModel, unsigned int lowDataset, unsigned int highDataset);
    // 0 for an object without progression levels.
    unsigned int GetLowModelId() const { return Current(m_models).first; }
    unsigned int GetHighModelId() const { return Current(m_models).second; }
    unsigned int GetLowDatasetId() const { return Current(m_datasets).first; }
    unsigned int GetHighDatasetId() const { return Current(m_datasets).second; }
    bool HasMultipleLODs() const { return GetHighModelId() != 0; }

    EVec3 m_position;
    EVec3 m_rotation;
    EVec3 m_scale;
    unsigned int m_characterId = 0;
    unsigned int m_animationId = 0;
    float m_streamingRadius = 0.0f;
    float m_extra = 0.0f;

private:
    IdPair Current(const std::vector<IdPair>& ids) const
    {
        return m_currentLevel < ids.size() ? ids[m_currentLevel] : IdPair(0, 0);
    }

    unsigned int m_streamingPriority = 0;
    unsigned int m_streamingType = 0;
    std::vector<IdPair> m_models;
    std::vector<IdPair> m_datasets;
    unsigned int m_currentLevel = 0;
};
