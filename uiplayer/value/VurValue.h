// Every value a movie's script handles: one 32-bit word the pools may use,
// then one 32-bit header word that packs the type code, both counts and the
// flags of deferred deletion. The type code is also the index of the value's
// operations in `gVurValueOps`: values carry no dispatch pointer of their
// own, so a simple value takes 8 bytes plus its payload, and the header word
// is the second word of every block, where the collected pool keeps its live
// bit (bit 31, which the value code never touches).
//
// A value is born with count 0 and, for most kinds, queued on
// `gpValuesToRelease`, so a value nobody takes a reference to dies at the
// next release point. The list grows when it is full, so every new value is
// queued.
#pragma once

#include <cstdint>

class QZStringC;
class VurValue;
class VurValueVector;

// Type codes.
enum VurVirtualFunctionTable_Indices : int
{
    kVurTypeNone0 = 0,
    kVurString = 1,
    kVurNone = 3,
    kVurRegister = 4,
    kVurBoolean = 5,
    kVurFloat = 6,
    kVurInteger = 7,
    kVurLookup = 8,
    kVurNativeFunction = 9,
    kVurFrameStack = 10,
    kVurExtern = 11,
    kVurCIH = 12,
    kVurArray = 14,
    kVurMathObj = 15,
    kVurKey = 16,
    kVurGlobal = 17,
    kVurScriptColour = 18,
    kVurObject = 19,
    kVurPrototype = 20,
    kVurDate = 21,
    kVurMovieClip = 22,
    kVurMouse = 23,
    kVurXmlNode = 24,
    kVurXml = 25,
    kVurXmlAttributes = 26,
    kVurTextFormat = 28,
    kVurExtensionObject = 29,
    kVurGlobalExtensionObject = 30,
    kVurStage = 31,
    kVurError = 32,
    kVurStringObject = 33,
    kVurScriptFunction1 = 34,
    kVurScriptFunction2 = 35,
    kVurScriptFunctionByteCodeBlock = 36,
    kVurCIHNone = 37,
    kVurTypeCount = 39,
};

// The operations of one type code. An empty entry does what a plain value
// does: count references, find no member, take no assignment, hold nothing.
struct VurValueOps
{
    // Empty for a shared value that is never counted.
    bool counted = true;
    bool garbageCollected = false;
    bool containsNativeHash = false;
    // Destroys the value and gives its block back (or to its free list).
    void (*deleteThis)(VurValue* self) = nullptr;
    // Null: PreDestroy, DestroyGCPointers, then deleteThis.
    void (*forceDelete)(VurValue* self) = nullptr;
    void (*preDestroy)(VurValue* self) = nullptr;
    void (*destroyGCPointers)(VurValue* self) = nullptr;
    void (*registerReferences)(VurValue* self) = nullptr;
    VurValue* (*objectMemberLookup)(VurValue* self, VurValue* receiver, const QZStringC* name) = nullptr;
    bool (*objectMemberSet)(VurValue* self, VurValue* receiver, const QZStringC* name, VurValue* value) = nullptr;
    void* (*getNativeHash)(VurValue* self) = nullptr;
    int (*getHasClass)(const VurValue* self) = nullptr;
    void (*setHasClass)(VurValue* self, int hasClass) = nullptr;
    // A class that overrides the counted release (a movie-clip holder).
    void (*release)(VurValue* self) = nullptr;
};

// Installs the operations of a type code; the value classes do it at start-up.
void VurRegisterValueOps(int type, const VurValueOps& ops);
const VurValueOps& VurGetValueOps(int type);

// The deferred-release list.
extern VurValueVector* gpValuesToRelease;
// While set (the collector's destroy phase), a collected value whose count
// reaches 0 is left to the collector.
extern bool sbSuspendRefcountDeletions;

class VurValue
{
public:
    enum CIHOnlyTag
    {
        CIH_ONLY
    };

    static constexpr std::uint32_t kMaxRefCount = 4095;
    static constexpr std::uint32_t kMaxGCRoot = 63;

    explicit VurValue(int type);
    // A movie-clip holder: no delayed deletion, never on the release list.
    VurValue(int type, CIHOnlyTag);
    VurValue(const VurValue&) = delete;
    VurValue& operator=(const VurValue&) = delete;

    // Header fields.
    int getVtblIndex() const { return static_cast<std::int8_t>(static_cast<std::uint8_t>(mHeader << 1)) >> 1; }
    void setVtblIndex(int type) { mHeader = (mHeader & ~0x7fu) | (static_cast<std::uint32_t>(type) & 0x7fu); }
    std::uint32_t getRefCount() const { return (mHeader >> 14) & 0xfffu; }
    void setRefCount(std::uint32_t count);
    std::uint32_t getGCRoot() const { return (mHeader >> 8) & 0x3fu; }
    void setGCRoot(std::uint32_t count) { mHeader = (mHeader & ~(0x3fu << 8)) | ((count & 0x3fu) << 8); }
    void incGCRoot();
    void decGCRoot();
    bool getGCMark() const { return Bit(30); }
    void setGCMark(bool mark) { SetBit(30, mark); }
    bool getIsDefined() const { return Bit(27); }
    void setIsDefined(bool defined) { SetBit(27, defined); }
    bool isUndefined() const { return !Bit(27); }
    bool GetMaxRefCountHit() const { return Bit(7); }
    void SetMaxRefCountHit(bool hit) { SetBit(7, hit); }
    bool GetAllowDelayedDeletion() const { return Bit(26); }
    void SetAllowDelayedDeletion(bool allow) { SetBit(26, allow); }
    bool IsReleaseAtEnd() const { return Bit(29); }
    void SetReleaseAtEnd() { SetBit(29, true); }
    void ClearReleaseAtEnd() { SetBit(29, false); }
    std::uint32_t HeaderWord() const { return mHeader; }

    // Count + 1, saturating at 4095 with the max-ref bit. Returns the count.
    std::uint32_t IncrementVurValue();
    // Count - 1 in the 12-bit field; -1 when the count was 0 (it wraps).
    int DecrementVurValue();

    void AddRef();
    void Release();
    void DeleteThis();
    void ForceDelete();
    void PreDestroy();
    void DestroyGCPointers();
    void RegisterReferences();
    bool IsGarbageCollected() const;
    VurValue* objectMemberLookup(VurValue* receiver, const QZStringC* name);
    bool objectMemberSet(VurValue* receiver, const QZStringC* name, VurValue* value);
    void* GetNativeHashVirtual();
    bool ContainsNativeHashVirtual() const;
    int GetHasClass() const;
    void SetHasClass(int hasClass);

    // Type tests: they read the header only.
    bool isNone() const { return getVtblIndex() == kVurNone; }
    bool isString() const { return Defined(kVurString) || Defined(kVurStringObject); }
    bool isFloat() const { return Defined(kVurFloat); }
    bool isInteger() const { return Defined(kVurInteger); }
    bool isBoolean() const { return Defined(kVurBoolean); }
    bool isRegister() const { return Defined(kVurRegister); }
    bool isLookup() const { return Defined(kVurLookup); }
    bool isNativeFunction() const { return Defined(kVurNativeFunction); }
    bool isExtern() const { return Defined(kVurExtern); }
    bool isArray() const { return Defined(kVurArray); }
    bool isKey() const { return Defined(kVurKey); }
    bool isObject() const { return Defined(kVurObject); }
    bool isPrototype() const { return Defined(kVurPrototype); }
    bool isTextFormat() const { return Defined(kVurTextFormat); }
    bool isScriptFunction() const
    {
        const int type = getVtblIndex();
        return getIsDefined() && type >= kVurScriptFunction1 && type <= kVurScriptFunctionByteCodeBlock;
    }
    bool isXmlNode() const { return getVtblIndex() == kVurXmlNode; }
    bool isXml() const { return getVtblIndex() == kVurXml; }
    bool isXmlAttributes() const { return getVtblIndex() == kVurXmlAttributes; }
    bool isCIH(bool allowUndefined) const
    {
        const int type = getVtblIndex();
        return (type == kVurCIH && (allowUndefined || getIsDefined())) || type == kVurCIHNone;
    }
    bool CanCreateScriptObject() const;

protected:
    ~VurValue() = default;

private:
    bool Bit(int n) const { return (mHeader >> n) & 1u; }
    void SetBit(int n, bool on) { mHeader = on ? mHeader | (1u << n) : mHeader & ~(1u << n); }
    bool Defined(int type) const { return getVtblIndex() == type && getIsDefined(); }
    void Init(int type);

    // Where the console kept the dispatch pointer. Dispatch goes through the
    // type code here, so the word is free for the pools.
    [[maybe_unused]] std::uint32_t mPoolWord = 0;
    std::uint32_t mHeader;
};

static_assert(sizeof(VurValue) == 8, "two words: the pools' and the header");

// The two kinds of value: the ones freed by counting alone, which live in the
// non-collected pool, and the collected ones, which live in the collected
// pool and are also freed by the collector when nothing reaches them.
class VurValueNoGC : public VurValue
{
public:
    explicit VurValueNoGC(int type) : VurValue(type) {}

protected:
    ~VurValueNoGC() = default;
};

class VurValueGC : public VurValue
{
public:
    explicit VurValueGC(int type) : VurValue(type) {}
    VurValueGC(int type, CIHOnlyTag tag) : VurValue(type, tag) {}

protected:
    ~VurValueGC() = default;
};

// The types whose new values are not queued for release.
bool VurIsExemptFromRelease(int type);

// A growable list of value pointers in the non-collected pool. It starts
// with the capacity asked for and doubles when full.
class VurValueVector
{
public:
    static VurValueVector* Create(std::int32_t capacity);
    static void Destroy(VurValueVector* vector);

    // False only when the list is full and the pool has no memory to grow it.
    bool PushValue(VurValue* value);
    VurValue* PopValue();
    bool IsVectorFull() const { return mCount >= mCapacity; }
    // Pops every entry, last pushed first: an entry still referenced loses
    // its release-at-end mark, the others are destroyed.
    void ReleaseValues();

    std::int32_t Capacity() const { return mCapacity; }
    std::int32_t Count() const { return mCount; }
    VurValue* At(std::int32_t k) const { return mValues[k]; }

private:
    VurValueVector() = default;
    std::int32_t mCapacity = 0;
    std::int32_t mCount = 0;
    VurValue** mValues = nullptr;
};
