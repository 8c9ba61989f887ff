// Up to eight resource files presented as one: lookups ask the members in
// order and the first that has the resource answers; operations on a handle
// go to the member that knows it; new resources go to the first writable
// member whose type list allows them. The chain owns neither the member files
// nor anything on disc; the files that derive from it open the members.
#pragma once

#include "simulation/base/chunk/iResFile.h"

#include <vector>

struct ChainMemberFile
{
    iResFile* file = nullptr;
    std::vector<unsigned int> prohibitedTypes;
    // Set: the list names prohibited types. Clear: it names the only allowed
    // ones. Every path of the game sets it.
    bool prohibitedListFlag = true;
};

class ChainResFile : public iResFile
{
public:
    static constexpr SCID kClassID = 15;
    static constexpr int kMaxMembers = 8;

    ChainResFile() = default;
    ~ChainResFile() override = default;

    // Into the first empty slot; nothing when all eight are taken.
    void AddFile(iResFile* file);
    // Every occurrence; later members move down.
    void RemoveFile(const iResFile* file);
    short CountFiles() const;
    iResFile* GetFile(short n) const;
    void AddProhibitedType(const iResFile* member, unsigned int type);
    virtual bool TypeWritable(unsigned int type);
    // The distinct types of all members.
    void BuildTypeVector(std::vector<int>& types);

    iResFile* _dyncastimpl(SCID id) override;
    int CloseForReopen() override;
    int Reopen() override;
    int Close() override;
    void Update() override;
    bool Writable() override;
    bool ValidFile() override;
    short CountTypes() override;
    int GetIndType(short index) override;
    short Count(int type) override;
    Memory::HandleNode* GetByID(int type, short id, ResConvertCallback callback) override;
    Memory::HandleNode* GetByName(int type, const StringBuffer& name, ResConvertCallback callback) override;
    Memory::HandleNode* GetByIndex(int type, short index, ResConvertCallback callback) override;
    Memory::HandleNode* GetByIDAndLanguage(int type, short id, char language, ResConvertCallback callback) override;
    void GetName(Memory::HandleNode* handle, StringBuffer& out) override;
    int GetResType(Memory::HandleNode* handle) override;
    void GetID(Memory::HandleNode* handle, short* id) override;
    void GetIndex(Memory::HandleNode* handle, short* index) override;
    char GetLanguage(Memory::HandleNode* handle) override;
    void FindUniqueName(int type, StringBuffer& name) override;
    short FindUniqueID(int type) override;
    void Detach(Memory::HandleNode* handle) override;
    void Load(Memory::HandleNode* handle) override;
    bool IsLittleEndian(Memory::HandleNode* handle) override;
    void SetID(Memory::HandleNode* handle, short id) override;
    void Add(Memory::HandleNode* handle, int type, short id, const StringBuffer& name, bool littleEndian) override;
    void AddWithLanguage(Memory::HandleNode* handle, int type, short id, const StringBuffer& name, char language,
                         bool littleEndian) override;
    void Write(Memory::HandleNode* handle) override;
    void Remove(Memory::HandleNode* handle) override;
    void SetInfo(Memory::HandleNode* handle, short id, const StringBuffer& name, char language) override;

protected:
    static bool Allows(const ChainMemberFile& member, unsigned int type);
    // Asks the members in slot order (only writable ones when asked) until
    // one knows the handle; the chain's error is the last member's, or -99
    // when there was none to ask.
    template <class Call>
    bool ForHandle(bool writableOnly, Call call);

    ChainMemberFile mMembers[kMaxMembers];
};
