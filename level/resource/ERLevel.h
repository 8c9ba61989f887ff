// The level resource: every instance and light placed in the 3-D world
// outside the simulated lots, the update tree, the level's instance lists,
// the mid-lot objects and three masks. It is stored as one object structure
// whose root is the level; the file form (Load) and the stream form
// (Read/Write) share the level record's layout.
#pragma once

#include "engine/resource/EResource.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/containers/ERedBlackTree.h"
#include "level/resource/BitArray2D.h"
#include "level/resource/LevelLayout.h"
#include "level/resource/MidLotObject.h"

#include <vector>

class EInstance;
class ELightQueries;

class ERLevel : public EResource
{
    ESTORABLE_DECLARE(ERLevel)

public:
    using UpdateTree = TRedBlackTree<unsigned int, EInstance*>;

    ERLevel();
    // Destroys every object the level file brought or the level was given,
    // its mid-lot objects and its masks.
    ~ERLevel() override;
    ERLevel(const ERLevel&) = delete;
    ERLevel& operator=(const ERLevel&) = delete;

    // The resource body: a lead word, the level's structure and a trail
    // word. Null, with the file's reason set, when the structure gives no
    // level or is refused.
    static ERLevel* AllocAndLoadLevel(EFile& file);
    // The stream form: the structure alone.
    static ERLevel* ReadLevel(EStream& stream);
    // The two forms as the writer makes them (the file form with the words
    // around it).
    static void WriteLevelFile(EStream& stream, ERLevel& level);
    static void WriteLevelStream(EStream& stream, ERLevel& level);

    void Read(EStream& stream) override;
    void Write(EStream& stream) override;
    void Load(EFile& file) override;

    // Building a level in memory (the level compiler). Each takes the
    // instance into the level's charge; false when its list is full.
    bool AppendInstance(EInstance* instance);
    bool AddFadeInstance(EInstance* instance);
    bool AddLegacyInstanceB(EInstance* instance);
    bool AddRaycastInstance(EInstance* instance);
    void SetUpdateEntry(unsigned int key, EInstance* instance);
    void SetNumSkydomes(int count) { m_numSkydomes = count; }
    void SetNumSpecialInstances(int count) { m_numSpecialInstances = count; }
    void SetReserved(int count) { m_reserved = count; }
    void AddMidLotObject(MidLotObject* object) { m_midLotObjects.push_back(object); }
    // Takes the mask; null leaves the slot empty.
    void SetMask(int index, BitArray2D* mask);

    // What instances ask of their level.
    void SetBounds(EInstance* instance, const EBound3& box);
    // Takes the instance out of every list; it is no longer the level's.
    void RemoveInstance(EInstance* instance);
    ELightQueries* GetLightQueries() const { return m_lightQueries; }
    void SetLightQueries(ELightQueries* queries) { m_lightQueries = queries; }

    unsigned short GetClassVersion() const { return m_classVersion; }
    unsigned int GetFileVersion() const { return m_fileVersion; }
    const UpdateTree& GetUpdateTree() const { return m_updateTree; }
    int GetNumInstances() const { return m_numInstances; }
    int GetMaxInstances() const { return m_maxInstances; }
    EInstance* GetInstance(int i) const { return i >= 0 && i < m_numInstances ? m_instances[i] : nullptr; }
    int GetNumFadeInstances() const { return m_numFadeInstances; }
    EInstance* GetFadeInstance(int i) const { return m_fadeInstances[i]; }
    int GetNumLegacyInstancesB() const { return m_numLegacyInstancesB; }
    EInstance* GetLegacyInstanceB(int i) const { return m_legacyInstancesB[i]; }
    int GetNumLegacyInstancesD() const { return m_numLegacyInstancesD; }
    EInstance* GetLegacyInstanceD(int i) const { return m_legacyInstancesD[i]; }
    int GetNumRaycastInstances() const { return m_numRaycastInstances; }
    EInstance* GetRaycastInstance(int i) const { return m_raycastInstances[i]; }
    int GetNumSkydomes() const { return m_numSkydomes; }
    int GetNumSpecialInstances() const { return m_numSpecialInstances; }
    int GetReserved() const { return m_reserved; }
    int GetNumOuterLotInstances() const { return m_numOuterLotInstances; }
    const std::vector<MidLotObject*>& GetMidLotObjects() const { return m_midLotObjects; }
    // Null when the level has no such mask.
    BitArray2D* GetMask(int index) const { return m_masks[index]; }

private:
    template <typename Source>
    void ReadLevelRecord(Source& source, bool fileForm);
    template <typename Source>
    void ReadList(Source& source, EInstance** slots, int& count, int capacity, const char* name);
    template <typename Source>
    void ReadNodeList(Source& source, std::vector<EStorable*>& list, const char* name);
    template <typename Source>
    void ReadMidLotObjects(Source& source);
    template <typename Source>
    void ReadMasks(Source& source);
    template <typename Source>
    static ERLevel* Finish(Source& source, EStorable* root, std::vector<EStorable*>& made);
    // Takes charge of the structure's objects once it is read whole, and
    // collects the instances of the oldest versions. False, with the
    // source refused, when the objects do not make a level.
    template <typename Source>
    bool Adopt(Source& source, std::vector<EStorable*>& made);
    template <typename Source>
    bool CollectBoundTree(Source& source, std::vector<EStorable*>& nodes);
    bool IncrementNumInstances(EInstance* instance);
    void Take(EInstance* instance);

    unsigned short m_classVersion = LevelLayout::kClassVersion;
    unsigned int m_fileVersion = LevelLayout::kWrittenFileVersion;
    UpdateTree m_updateTree;
    EInstance* m_fadeInstances[LevelLayout::kMaxFadeInstances] = {};
    int m_numFadeInstances = 0;
    EInstance* m_legacyInstancesB[LevelLayout::kMaxLegacyInstancesB] = {};
    int m_numLegacyInstancesB = 0;
    EInstance* m_legacyInstancesD[LevelLayout::kMaxLegacyInstancesD] = {};
    int m_numLegacyInstancesD = 0;
    EInstance* m_raycastInstances[LevelLayout::kMaxRaycastInstances] = {};
    int m_numRaycastInstances = 0;
    EInstance* m_instances[LevelLayout::kMaxInstances] = {};
    int m_numInstances = 0;
    int m_maxInstances = 0;
    int m_numSkydomes = 0;
    int m_numSpecialInstances = 0;
    int m_reserved = 0;
    int m_numOuterLotInstances = 0;
    std::vector<MidLotObject*> m_midLotObjects;
    BitArray2D* m_masks[LevelLayout::kMaskCount] = {};
    ELightQueries* m_lightQueries = nullptr;
    // Every object in the level's charge but itself.
    std::vector<EStorable*> m_owned;
    // The oldest versions' bound tree and node lists, collected after reading.
    EStorable* m_pendingBoundTree = nullptr;
    std::vector<EStorable*> m_pendingL1;
    std::vector<EStorable*> m_pendingL2;
};

extern ETypeInfo* gpTypeInfo_ERLevel;

// The update tree as the level record stores it: a count, then (key,
// instance) pairs, written in ascending key order. Reading empties the tree
// first; a repeated key keeps its last instance. A count the bytes left
// cannot hold, or a reference to anything but an instance, refuses the
// input.
EStream& operator<<(EStream& stream, const ERLevel::UpdateTree& tree);
EStream& operator>>(EStream& stream, ERLevel::UpdateTree& tree);
EFile& operator>>(EFile& file, ERLevel::UpdateTree& tree);

// The game's level resources (the folder "levels").
class ELevelManager : public EResourceManager
{
public:
    EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;
};

extern ELevelManager _levelman;
