// Typed readers of three small tables that each object file of the database
// carries: the buy-catalogue entry of a kind (its localised name, description
// and short name), named float tuning constants, and animation tables. None
// copies data: each binds to an entry of the loaded database, found by id.
#pragma once

#include "simulation/base/objectdata/ObjectData.h"
#include "simulation/base/objectdata/ObjectDataServices.h"

class ObjSelector;

// A catalogue entry (16 bytes).
struct CatalogData : ERQRow
{
    using ERQRow::ERQRow;
    using Layout = CatalogDataLayout;
    static constexpr unsigned int kSize = CatalogDataLayout::kSize;
    int Id() const { return I32(Layout::kIdAt); }
    ELocStringRef GetName() const { return Inline<ELocStringRef>(Layout::kNameAt); }
    ELocStringRef GetDescription() const { return Inline<ELocStringRef>(Layout::kDescriptionAt); }
    ELocStringRef GetShortName() const { return Inline<ELocStringRef>(Layout::kShortNameAt); }
};

// One named constant (8 bytes).
struct FloatConstantItem : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = FloatConstantItemLayout::kSize;
    float GetValue() const { return F32(FloatConstantItemLayout::kValueAt); }
    const char* GetName() const { return String(FloatConstantItemLayout::kNameAt); }
};

// A set of constants (8 bytes).
struct FloatConstantsData : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = FloatConstantsDataLayout::kSize;
    VECTOR<FloatConstantItem> Items() const
    {
        return VECTOR<FloatConstantItem>(*this, FloatConstantsDataLayout::kItemsAt);
    }
    int Id() const { return I32(FloatConstantsDataLayout::kIdAt); }
};

// An animation reference (4 bytes): the animation's resource id.
struct AnimRefName : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = AnimRefNameLayout::kSize;
    unsigned int GetAnimID() const { return U32(AnimRefNameLayout::kAnimAt); }
};

// An animation table (8 bytes).
struct AnimRefTable : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = AnimRefTableLayout::kSize;
    VECTOR<AnimRefName> Entries() const { return VECTOR<AnimRefName>(*this, AnimRefTableLayout::kEntriesAt); }
    int Id() const { return I16(AnimRefTableLayout::kIdAt); }
};

// The tables of a file record.
inline VECTOR<AnimRefTable> AnimTablesOf(const ResFile& record)
{
    return VECTOR<AnimRefTable>(record, ResFile::kAnimTablesAt);
}
inline VECTOR<CatalogData> CatalogEntriesOf(const ResFile& record)
{
    return VECTOR<CatalogData>(record, ResFile::kCatalogAt);
}
inline VECTOR<FloatConstantsData> FloatConstantSetsOf(const ResFile& record)
{
    return VECTOR<FloatConstantsData>(record, ResFile::kFloatConstantsAt);
}

class CatalogResource
{
public:
    static CatalogResource* CreateInstance();
    virtual ~CatalogResource();
    // 0 when the kind's file has the entry; -1, unbound, when not.
    virtual int Load(ObjSelector* selector, short id, bool) = 0;
    // Null while unbound.
    virtual const unsigned short* GetName(bool gender) = 0;
    virtual const unsigned short* GetDescription(bool gender) = 0;
    virtual const unsigned short* GetShortName(bool gender) = 0;
};

class CatalogResourceImpl : public CatalogResource
{
public:
    int Load(ObjSelector* selector, short id, bool) override;
    const unsigned short* GetName(bool gender) override;
    const unsigned short* GetDescription(bool gender) override;
    const unsigned short* GetShortName(bool gender) override;

private:
    CatalogData mEntry;
};

class FloatConstants : public IObjectDataResource
{
public:
    ~FloatConstants() override = default;
    virtual float Get(const char* name, float fallback, bool) const = 0;
    virtual bool Has(const char* name) const = 0;
    virtual int Load(unsigned int ns, short id) = 0;
};

class FloatConstantsQuickData : public ConsoleObject<FloatConstants, kIID_FloatConstants>
{
public:
    static constexpr int kNoFile = -98;

    static FloatConstantsQuickData* CreateInstance() { return new FloatConstantsQuickData; }

    ObjectDataID GetDataID() const override { return mDataID; }
    bool LoadFromDataID(const ObjectDataID& id) override { return Load(id.id, static_cast<short>(id.subId)) == 0; }
    // Binds the set at that position (from 0); the data id stays.
    bool LoadFromIndex(unsigned int ns, int index) override;
    bool GetResourceName(StringBuffer&) const override { return false; }
    bool SetResourceName(const StringBuffer&) override { return false; }
    int GetSourceKind() const override { return kSourceQuickData; }

    // Succeeds for a file that lacks the id, leaving nothing bound.
    int Load(unsigned int ns, short id) override;
    int Load(iResFile* file, short id);
    // The first item of that exact name, in stored order.
    FloatConstantItem Find(const char* name) const;
    float Get(const char* name, float fallback, bool) const override;
    bool Has(const char* name) const override { return Find(name).IsValid(); }

private:
    ObjectDataID mDataID{kNoObjectFile, 0};
    FloatConstantsData mSet;
};

class AnimTable
{
public:
    static AnimTable* CreateInstance();
    virtual ~AnimTable();
    // 0 when found; -1 when not, keeping what was bound.
    virtual int Load(unsigned int ns, short id) = 0;
    virtual short GetID() const = 0;
    // The animation's resource id; 0, the empty reference, outside the table.
    virtual unsigned int GetEntry(int index) const = 0;
    virtual int CountEntries() const = 0;
};

class AnimTableImpl : public AnimTable
{
public:
    int Load(unsigned int ns, short id) override;
    short GetID() const override { return static_cast<short>(mTable.Id()); }
    unsigned int GetEntry(int index) const override;
    int CountEntries() const override { return static_cast<int>(mTable.Entries().size()); }

private:
    AnimRefTable mTable;
};

// The object-data services of the object classes: they bring the float
// constants reader and the behaviours.
class ObjectClassDataServices : public ObjectDataServices
{
public:
    IObjectDataResource* CreateFloatConstants() override { return FloatConstantsQuickData::CreateInstance(); }
    IConsoleUnknown* CreateBehavior(int provider) override;
};
