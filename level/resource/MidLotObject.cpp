/*
 * Holds a mid-lot object's model and dataset ids per progression level, owns its one live
 * instance, and converts the record to and from the level data. The two id tables are resized
 * together and share one index, the current level, which reading and writing both use as a cursor
 * to step through the levels. Reading takes the older single-level layout as well as the levelled
 * one, while writing produces only the latter.
 */
#include "level/resource/MidLotObject.h"

#include "foundation/io/EFile.h"
#include "foundation/io/EStream.h"
#include "level/resource/EMidLotInstance.h"
#include "level/resource/LevelSource.h"

namespace
{

constexpr unsigned long long kIdsPerLevel = 4;

} // namespace

// Starts with one level of zero ids, so level 0 can be selected and filled without a resize;
// records before class version 8 rely on this.
MidLotObject::MidLotObject() : m_models(1, IdPair(0, 0)), m_datasets(1, IdPair(0, 0)) {}

MidLotObject::~MidLotObject()
{
    DestroyMidLotInstance();
}

void MidLotObject::SetNbProgressionLevel(unsigned int count)
{
    m_models.resize(count, IdPair(0, 0));
    m_datasets.resize(count, IdPair(0, 0));
    // Keeps the current level inside a shrunken table: at level 4, a resize to 3 moves it to 2.
    if (m_currentLevel > count - 1)
        m_currentLevel = count - 1;
}

unsigned int MidLotObject::IncreaseCurrentProgressionLevel()
{
    // With zero levels the subtraction wraps to the largest unsigned value, so the second test is
    // what stops the increment.
    if (m_currentLevel < GetNbProgressionLevel() - 1 && GetNbProgressionLevel() > 0)
        ++m_currentLevel;
    return m_currentLevel;
}

void MidLotObject::SetLowResModelId(unsigned int id, unsigned int level)
{
    if (level < m_models.size())
        m_models[level].first = id;
}

void MidLotObject::SetHiResModelId(unsigned int id, unsigned int level)
{
    if (level < m_models.size())
        m_models[level].second = id;
}

void MidLotObject::SetLowResDatasetsId(unsigned int id, unsigned int level)
{
    if (level < m_datasets.size())
        m_datasets[level].first = id;
}

void MidLotObject::SetHiResDatasetsId(unsigned int id, unsigned int level)
{
    if (level < m_datasets.size())
        m_datasets[level].second = id;
}

void MidLotObject::SetAnimId(unsigned int id)
{
    // Compared before the overwrite, and stored before the instance sets up its animation, so that
    // the instance can already find the new id here.
    const bool changed = id != m_animationId;
    m_animationId = id;
    if (changed && m_instance)
        m_instance->SetupAnimation();
}

EMidLotInstance* MidLotObject::AllocMidLotInstance(MidLotObject& object, eMidLotLOD lod)
{
    // Without a registered factory the result is null, and the member overload then just drops the
    // instance it held.
    MidLotInstanceAllocFn factory = GetMidLotInstanceAllocator();
    return factory ? factory(object, static_cast<int>(lod)) : nullptr;
}

EMidLotInstance* MidLotObject::AllocMidLotInstance(eMidLotLOD lod)
{
    // A second allocation must not leave the first instance behind.
    SetInstance(AllocMidLotInstance(*this, lod));
    return m_instance;
}

void MidLotObject::SetInstance(EMidLotInstance* instance)
{
    // Setting the same pointer again must do nothing, or the instance being kept would be deleted.
    if (instance == m_instance)
        return;
    DestroyMidLotInstance();
    m_instance = instance;
}

void MidLotObject::DestroyMidLotInstance()
{
    EMidLotInstance* instance = m_instance;
    // Cleared before the delete, so code reached from SafeDelete no longer finds the dying
    // instance through this object.
    m_instance = nullptr;
    if (instance)
        instance->SafeDelete();
}

void MidLotObject::SetCurrentProgressionLevel(unsigned int level)
{
    if (level < m_models.size())
        m_currentLevel = level;
}

void MidLotObject::SetIds(unsigned int lowModel, unsigned int highModel, unsigned int lowDataset,
                          unsigned int highDataset)
{
    if (m_currentLevel >= m_models.size())
        return;
    m_models[m_currentLevel] = IdPair(lowModel, highModel);
    m_datasets[m_currentLevel] = IdPair(lowDataset, highDataset);
}

template <typename Source>
bool MidLotObject::ReadRecord(Source& source, unsigned short classVersion)
{
    source >> m_position >> m_rotation >> m_scale;
    if (classVersion < 8)
    {
        unsigned int ids[4] = {};
        source >> ids[0] >> ids[1] >> ids[2] >> ids[3] >> m_characterId >> m_animationId >> m_streamingRadius >>
            m_extra;
        SetCurrentProgressionLevel(0);
        SetIds(ids[0], ids[1], ids[2], ids[3]);
        return !LevelSource::Failed(source);
    }
    unsigned int word = 0;
    unsigned int levels = 0;
    source >> m_characterId >> m_animationId >> m_streamingRadius >> m_extra >> word >> levels;
    SetStreamingPriorityAndType(word);
    if (LevelSource::Failed(source))
        return false;
    // Checked before the resize, so a corrupt count cannot force a huge allocation. Each level
    // takes 16 bytes, so 3 levels need 48 bytes left.
    if (!LevelSource::CountFits(source, levels, kIdsPerLevel * 4))
    {
        LevelSource::Refuse(source, EReadCode::kBadCount, "level: mid-lot object with %u progression levels", levels);
        return false;
    }
    SetNbProgressionLevel(levels);
    for (unsigned int i = 0; i < levels; ++i)
    {
        unsigned int ids[4] = {};
        source >> ids[0] >> ids[1] >> ids[2] >> ids[3];
        SetCurrentProgressionLevel(i);
        SetIds(ids[0], ids[1], ids[2], ids[3]);
    }
    SetCurrentProgressionLevel(0);
    return !LevelSource::Failed(source);
}

// The template's body lives in this source file, so other files can link only against the forms
// instantiated here.
template bool MidLotObject::ReadRecord<EStream>(EStream&, unsigned short);
template bool MidLotObject::ReadRecord<EFile>(EFile&, unsigned short);

// Field order must match the class version 8 branch of ReadRecord.
void MidLotObject::WriteRecord(EStream& stream)
{
    const unsigned int current = m_currentLevel;
    stream << m_position << m_rotation << m_scale << m_characterId << m_animationId << m_streamingRadius << m_extra
           << GetStreamingPriorityAndType() << GetNbProgressionLevel();
    for (unsigned int i = 0; i < GetNbProgressionLevel(); ++i)
    {
        SetCurrentProgressionLevel(i);
        stream << GetLowResModelId() << GetHiResModelId() << GetLowResDatasetsId() << GetHiResDatasetsId();
    }
    // The loop moved the current level, so it is put back and saving leaves the object's state
    // unchanged.
    m_currentLevel = current;
}
