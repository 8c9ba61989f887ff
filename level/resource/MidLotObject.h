// A thing of the town seen between the detailed lot and the far scenery:
// its placement, its animation, and for each progression level a
// low-detail and a high-detail model with their data sets. The level file
// holds the records; each shows itself through one mid-lot instance, which
// it owns.
#pragma once

#include "engine/core/StreamFlaggedObject.h"
#include "foundation/math/EVector.h"

#include <utility>
#include <vector>

class EStream;
class EFile;
class EMidLotInstance;

class MidLotObject : public StreamFlaggedObject
{
public:
    using IdPair = std::pair<unsigned int, unsigned int>;
    enum eMidLotLOD
    {
        kLowLOD = 0,
        kHighLOD = 1,
    };

    MidLotObject();
    ~MidLotObject();
    MidLotObject(const MidLotObject&) = delete;
    MidLotObject& operator=(const MidLotObject&) = delete;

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
    // The town progression's building identifier of a town building.
    unsigned int GetStreamingPriority() const { return m_streamingPriority; }

    // Sizes both id lists; ids of kept levels stay and a current level past
    // the new count drops to the last one.
    void SetNbProgressionLevel(unsigned int count);
    unsigned int GetNbProgressionLevel() const { return static_cast<unsigned int>(m_models.size()); }
    // Ignored for a level the object does not have.
    void SetCurrentProgressionLevel(unsigned int level);
    unsigned int GetCurrentProgressionLevel() const { return m_currentLevel; }
    // One level up unless at the last; the level it is at afterwards.
    unsigned int IncreaseCurrentProgressionLevel();
    // The ids of one level; ignored for a level the object does not have.
    void SetLowResModelId(unsigned int id, unsigned int level);
    void SetHiResModelId(unsigned int id, unsigned int level);
    void SetLowResDatasetsId(unsigned int id, unsigned int level);
    void SetHiResDatasetsId(unsigned int id, unsigned int level);
    // All four ids of the current level.
    void SetIds(unsigned int lowModel, unsigned int highModel, unsigned int lowDataset, unsigned int highDataset);
    // The ids of the current level; 0 for an object without progression
    // levels.
    unsigned int GetLowResModelId() const { return Current(m_models).first; }
    unsigned int GetHiResModelId() const { return Current(m_models).second; }
    unsigned int GetLowResDatasetsId() const { return Current(m_datasets).first; }
    unsigned int GetHiResDatasetsId() const { return Current(m_datasets).second; }
    bool HasMultipleLODs() const { return GetHiResModelId() != 0; }

    void SetTransform(const EVec3& position) { m_position = position; }
    void SetRotation(const EVec3& rotation) { m_rotation = rotation; }
    void SetScale(const EVec3& scale) { m_scale = scale; }
    void SetCharId(unsigned int id) { m_characterId = id; }
    void SetStreamingRadius(float radius) { m_streamingRadius = radius; }
    void SetExtra(float value) { m_extra = value; }
    // A different animation restarts the instance's.
    void SetAnimId(unsigned int id);
    unsigned int GetAnimId() const { return m_animationId; }

    // A new instance of the record through the installed factory; null
    // without one or when it cannot be made.
    static EMidLotInstance* AllocMidLotInstance(MidLotObject& object, eMidLotLOD lod);
    // The same, kept as the record's instance; one it held before is freed.
    EMidLotInstance* AllocMidLotInstance(eMidLotLOD lod);
    // Frees the held instance, then holds this one.
    void SetInstance(EMidLotInstance* instance);
    void DestroyMidLotInstance();
    EMidLotInstance* GetInstance() const { return m_instance; }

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
    EMidLotInstance* m_instance = nullptr;
};
