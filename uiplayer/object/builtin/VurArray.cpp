#include "uiplayer/object/builtin/VurArray.h"

#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/object/VurMemberIndex.h"
#include "uiplayer/object/VurNativeArguments.h"
#include "uiplayer/object/builtin/VurNativeResults.h"
#include "uiplayer/value/VurConversions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace
{

enum ArrayMember
{
    kArrayLength = 1,
    kArrayConcat,
    kArrayJoin,
    kArrayPop,
    kArrayPush,
    kArrayShift,
    kArrayUnshift,
    kArrayReverse,
    kArraySort,
    kArraySplice,
    kArraySlice,
    kArraySortOn,
    kArrayToString,
};

constexpr VurMemberWord kArrayWords[] = {
    {"length", kArrayLength},     {"concat", kArrayConcat}, {"join", kArrayJoin},       {"pop", kArrayPop},
    {"push", kArrayPush},         {"shift", kArrayShift},   {"unshift", kArrayUnshift}, {"reverse", kArrayReverse},
    {"sort", kArraySort},         {"splice", kArraySplice}, {"slice", kArraySlice},     {"sortOn", kArraySortOn},
    {"toString", kArrayToString},
};
const VurMemberIndex ArrayMembersIndex(kArrayWords, static_cast<int>(std::size(kArrayWords)));

VurSortCompareCaller sCompareCaller = nullptr;

// Gives up a reference to a value the caller is about to hand back as a
// result: its last reference leaves it on the release list, so it lives
// until the interpreter has pushed it, whatever its class's deletion rule.
void ReleaseToResult(VurValue* value)
{
    if (!value)
        return;
    const VurValueOps& ops = VurGetValueOps(value->getVtblIndex());
    if (!ops.counted || ops.release || value->getRefCount() != 1 || value->GetMaxRefCountHit())
    {
        value->Release();
        return;
    }
    if (value->IsReleaseAtEnd())
    {
        value->DecrementVurValue();
        return;
    }
    value->SetReleaseAtEnd();
    if (gpValuesToRelease && gpValuesToRelease->PushValue(value))
    {
        value->DecrementVurValue();
        return;
    }
    // With no room on the list the reference is kept: a leak, not a
    // value freed under its caller.
    value->ClearReleaseAtEnd();
}

bool IsFunction(const VurValue* value)
{
    return value->isNativeFunction() || value->isScriptFunction();
}

int CompareTexts(const VurValue* a, const VurValue* b)
{
    return std::strcmp(VurTextOf(a).c_str(), VurTextOf(b).c_str());
}

// One sort's comparison: everything it needs travels with it, so a sort
// started from inside a compare function has its own.
struct SortOrder
{
    enum Kind
    {
        kTexts,
        kFunction,
        kField,
    } kind = kTexts;
    VurValue* function = nullptr;
    QZStringC field;

    int Compare(VurValue* a, VurValue* b) const
    {
        a = a ? a : gpUndefinedValue;
        b = b ? b : gpUndefinedValue;
        switch (kind)
        {
        case kTexts:
            return CompareTexts(a, b);
        case kFunction:
            return function && sCompareCaller ? sCompareCaller(function, a, b) : 0;
        case kField:
            return CompareFields(a, b);
        }
        return 0;
    }

    int CompareFields(VurValue* a, VurValue* b) const
    {
        if (a->isObject() && b->isObject())
        {
            VurValue* x = static_cast<VurObject*>(a)->Hash().Lookup(field);
            VurValue* y = static_cast<VurObject*>(b)->Hash().Lookup(field);
            return x && y ? CompareTexts(x, y) : 0;
        }
        if (a->isArray() && b->isArray())
        {
            const std::int32_t index = Vur_atoi(field.c_str());
            return CompareTexts(static_cast<VurArray*>(a)->get(index), static_cast<VurArray*>(b)->get(index));
        }
        return 0;
    }
};

// A stable merge sort of n slots through a scratch block: it asks each pair
// once per merge step and never assumes the answers agree, so a compare
// function that contradicts itself gives some order, never a broken one.
void MergeSort(VurValue** slots, VurValue** scratch, std::int32_t n, const SortOrder& order)
{
    for (std::int32_t width = 1; width < n; width *= 2)
    {
        for (std::int32_t left = 0; left < n; left += 2 * width)
        {
            const std::int32_t mid = left + width < n ? left + width : n;
            const std::int32_t right = left + 2 * width < n ? left + 2 * width : n;
            std::int32_t i = left;
            std::int32_t j = mid;
            std::int32_t k = left;
            while (i < mid && j < right)
                scratch[k++] = order.Compare(slots[i], slots[j]) > 0 ? slots[j++] : slots[i++];
            while (i < mid)
                scratch[k++] = slots[i++];
            while (j < right)
                scratch[k++] = slots[j++];
        }
        std::memcpy(slots, scratch, static_cast<std::size_t>(n) * sizeof(VurValue*));
    }
}

} // namespace

struct VurArrayMethods
{
    static VurArray* This(VurValue* value)
    {
        return value && value->isArray() ? static_cast<VurArray*>(value) : nullptr;
    }

    static VurArray* NewArray()
    {
        VurArray* array = VurArray::Create();
        return array;
    }

    static VurValue* Concat(VurValue* thisValue, int count)
    {
        VurArray* self = This(thisValue);
        if (!self)
            return gpUndefinedValue;
        VurArray* result = NewArray();
        if (!result)
            return gpUndefinedValue;
        for (std::int32_t i = 0; i < self->mLength; ++i)
            result->set(result->mLength, self->get(i));
        for (int k = 0; k < count; ++k)
        {
            VurValue* item = VurStackAt(k);
            if (VurArray* inner = This(item))
            {
                for (std::int32_t i = 0; i < inner->mLength; ++i)
                    result->set(result->mLength, inner->get(i));
            }
            else
                result->set(result->mLength, item);
        }
        return result;
    }

    static VurValue* Join(VurValue* thisValue, int count)
    {
        VurArray* self = This(thisValue);
        if (!self)
            return gpUndefinedValue;
        const QZStringC separator = count >= 1 ? VurTextOf(VurStackAt(0)) : QZStringC(",");
        QZStringC text;
        self->toString(text, separator.c_str());
        return VurNewString(text);
    }

    static VurValue* Pop(VurValue* thisValue, int)
    {
        VurArray* self = This(thisValue);
        if (!self || self->mLength == 0)
            return gpUndefinedValue;
        const std::int32_t last = self->mLength - 1;
        VurValue* result = self->get(last);
        VurValue* held = self->mStorage[last];
        self->mStorage[last] = nullptr;
        self->mLength = last;
        ReleaseToResult(held);
        return result;
    }

    static VurValue* Push(VurValue* thisValue, int count)
    {
        VurArray* self = This(thisValue);
        if (!self)
            return gpUndefinedValue;
        for (int k = 0; k < count; ++k)
            self->set(self->mLength, VurStackAt(k));
        return VurNewInteger(self->mLength);
    }

    static VurValue* Shift(VurValue* thisValue, int)
    {
        VurArray* self = This(thisValue);
        if (!self || self->mLength == 0)
            return gpUndefinedValue;
        VurValue* result = self->get(0);
        VurValue* held = self->mStorage[0];
        self->mLength -= 1;
        std::memmove(self->mStorage, self->mStorage + 1, static_cast<std::size_t>(self->mLength) * sizeof(VurValue*));
        self->mStorage[self->mLength] = nullptr;
        ReleaseToResult(held);
        return result;
    }

    static VurValue* Unshift(VurValue* thisValue, int count)
    {
        VurArray* self = This(thisValue);
        if (!self)
            return gpUndefinedValue;
        if (count > 0 && self->mLength <= VurArray::kMaxIndex - count && self->_reserve(self->mLength + count))
        {
            std::memmove(self->mStorage + count, self->mStorage,
                         static_cast<std::size_t>(self->mLength) * sizeof(VurValue*));
            self->mLength += count;
            for (int i = 0; i < count; ++i)
            {
                self->mStorage[i] = nullptr;
                self->set(i, VurStackAt(i));
            }
        }
        return VurNewInteger(self->mLength);
    }

    static VurValue* Reverse(VurValue* thisValue, int)
    {
        VurArray* self = This(thisValue);
        if (!self)
            return gpUndefinedValue;
        for (std::int32_t i = 0; i < self->mLength / 2; ++i)
        {
            VurValue*& a = self->mStorage[i];
            VurValue*& b = self->mStorage[self->mLength - 1 - i];
            VurValue* t = a;
            a = b;
            b = t;
        }
        return self;
    }

    // The slots are copied, each copy holding a reference, and sorted in
    // the copy: a compare function may change the array (or drop its
    // elements) while it runs, and the array is written back afterwards,
    // as far as it still reaches.
    static void SortSlots(VurArray* self, const SortOrder& order)
    {
        const std::int32_t n = self->mLength;
        if (n < 2)
            return;
        const auto bytes = static_cast<std::uint32_t>(n) * static_cast<std::uint32_t>(sizeof(VurValue*));
        auto* copy = static_cast<VurValue**>(VurNonGCAlloc(bytes));
        auto* scratch = static_cast<VurValue**>(VurNonGCAlloc(bytes));
        if (copy && scratch)
        {
            self->AddRef();
            for (std::int32_t i = 0; i < n; ++i)
            {
                copy[i] = self->mStorage[i];
                if (copy[i])
                    copy[i]->AddRef();
            }
            MergeSort(copy, scratch, n, order);
            const std::int32_t reach = n < self->mLength ? n : self->mLength;
            for (std::int32_t i = 0; i < reach; ++i)
                self->Replace(i, copy[i]);
            for (std::int32_t i = 0; i < n; ++i)
            {
                if (copy[i])
                    copy[i]->Release();
            }
            self->Release();
        }
        VurNonGCFree(copy, bytes);
        VurNonGCFree(scratch, bytes);
    }

    static VurValue* Sort(VurValue* thisValue, int count)
    {
        VurArray* self = This(thisValue);
        if (!self)
            return gpUndefinedValue;
        SortOrder order;
        if (count >= 1)
        {
            order.kind = SortOrder::kFunction;
            // Anything but a function compares every pair as equal.
            VurValue* function = VurStackAt(0);
            order.function = IsFunction(function) ? function : nullptr;
            if (order.function)
                order.function->AddRef();
        }
        SortSlots(self, order);
        if (order.function)
            order.function->Release();
        return gpUndefinedValue;
    }

    static VurValue* SortOn(VurValue* thisValue, int count)
    {
        VurArray* self = This(thisValue);
        if (!self || count < 1)
            return gpUndefinedValue;
        SortOrder order;
        order.kind = SortOrder::kField;
        order.field = VurTextOf(VurStackAt(0));
        SortSlots(self, order);
        return gpUndefinedValue;
    }

    static VurValue* Splice(VurValue* thisValue, int count)
    {
        VurArray* self = This(thisValue);
        if (!self || count < 1)
            return gpUndefinedValue;
        VurValue* first = VurStackAt(0);
        if (first->isUndefined())
            return gpUndefinedValue;
        const std::int32_t length = self->mLength;
        std::int32_t start = first->toInteger();
        if (start < 0)
            start = start < -length ? 0 : start + length;
        if (start > length)
            start = length;
        std::int32_t removed = length - start;
        if (count >= 2)
        {
            VurValue* second = VurStackAt(1);
            if (second->isUndefined())
                return gpUndefinedValue;
            const std::int32_t asked = second->toInteger();
            if (asked < 0)
                return gpUndefinedValue;
            removed = asked < removed ? asked : removed;
        }
        VurArray* result = NewArray();
        if (!result)
            return gpUndefinedValue;
        for (std::int32_t i = 0; i < removed; ++i)
        {
            result->set(result->mLength, self->get(start + i));
            VurValue* held = self->mStorage[start + i];
            self->mStorage[start + i] = nullptr;
            if (held)
                held->Release();
        }
        if (removed > 0)
        {
            std::memmove(self->mStorage + start, self->mStorage + start + removed,
                         static_cast<std::size_t>(length - start - removed) * sizeof(VurValue*));
            for (std::int32_t i = length - removed; i < length; ++i)
                self->mStorage[i] = nullptr;
            self->mLength -= removed;
        }
        const int inserted = count - 2;
        if (inserted > 0 && self->mLength <= VurArray::kMaxIndex - inserted && self->_reserve(self->mLength + inserted))
        {
            std::memmove(self->mStorage + start + inserted, self->mStorage + start,
                         static_cast<std::size_t>(self->mLength - start) * sizeof(VurValue*));
            self->mLength += inserted;
            for (int i = 0; i < inserted; ++i)
            {
                self->mStorage[start + i] = nullptr;
                self->set(start + i, VurStackAt(i + 2));
            }
        }
        return result;
    }

    static VurValue* Slice(VurValue* thisValue, int count)
    {
        VurArray* self = This(thisValue);
        if (!self)
            return gpUndefinedValue;
        const std::int32_t length = self->mLength;
        std::int32_t start = 0;
        std::int32_t end = length;
        if (count >= 1)
        {
            start = VurStackAt(0)->toInteger();
            if (start < 0)
                start += length;
        }
        if (count >= 2)
        {
            end = VurStackAt(1)->toInteger();
            if (end < 0)
                end += length;
            if (end > length)
                end = length;
        }
        if (start > end || start < 0 || end < 0)
            return gpUndefinedValue;
        VurArray* result = NewArray();
        if (!result)
            return gpUndefinedValue;
        for (std::int32_t i = start; i < end; ++i)
            result->set(result->mLength, self->get(i));
        return result;
    }
};

namespace
{

// One cell a method; "toString" shares join's.
VurNativeFunction* psMethods[kArrayToString] = {};

VurNativeFunctionPtr ArrayFunctionOf(int member)
{
    switch (member)
    {
    case kArrayConcat:
        return VurArrayMethods::Concat;
    case kArrayJoin:
    case kArrayToString:
        return VurArrayMethods::Join;
    case kArrayPop:
        return VurArrayMethods::Pop;
    case kArrayPush:
        return VurArrayMethods::Push;
    case kArrayShift:
        return VurArrayMethods::Shift;
    case kArrayUnshift:
        return VurArrayMethods::Unshift;
    case kArrayReverse:
        return VurArrayMethods::Reverse;
    case kArraySort:
        return VurArrayMethods::Sort;
    case kArraySplice:
        return VurArrayMethods::Splice;
    case kArraySlice:
        return VurArrayMethods::Slice;
    case kArraySortOn:
        return VurArrayMethods::SortOn;
    default:
        return nullptr;
    }
}

// A name that strtol reads whole as a base-10 number (white space and a
// sign in front allowed), as an element index; false for any other name.
bool ReadIndex(const char* name, std::int32_t& index)
{
    if (!name || !*name)
        return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(name, &end, 10);
    if (*end != 0)
        return false;
    // Out of range reads nothing, as an index past the elements does.
    index = errno == ERANGE || value > INT32_MAX || value < INT32_MIN ? -1 : static_cast<std::int32_t>(value);
    return true;
}

} // namespace

void VurSetSortCompareCaller(VurSortCompareCaller caller)
{
    sCompareCaller = caller;
}

VurValue* VurArray::GetAt(std::int32_t index) const
{
    if (index < 0 || index >= mLength)
        return gpUndefinedValue;
    return mStorage[index];
}

void VurArray::SetAt(std::int32_t index, VurValue* value)
{
    value->AddRef();
    VurValue* old = mStorage[index];
    mStorage[index] = value;
    if (old)
        old->Release();
}

void VurArray::Replace(std::int32_t index, VurValue* value)
{
    if (value)
        value->AddRef();
    VurValue* old = mStorage[index];
    mStorage[index] = value;
    if (old)
        old->Release();
}

bool VurArray::set(std::int32_t index, VurValue* value)
{
    if (index < 0 || index >= kMaxIndex || !value)
        return false;
    if (!_reserve(index + 1))
        return false;
    if (index + 1 > mLength)
        mLength = index + 1;
    SetAt(index, value);
    return true;
}

VurValue* VurArray::get(std::int32_t index) const
{
    if (index < 0 || index >= mLength || !mStorage[index])
        return gpUndefinedValue;
    return mStorage[index];
}

bool VurArray::_reserve(std::int32_t count)
{
    if (mCapacity >= count)
        return true;
    if (count > kMaxIndex)
        return false;
    int bits = 0;
    for (std::uint32_t rest = static_cast<std::uint32_t>(count - 1); rest; rest >>= 1)
        ++bits;
    std::int32_t capacity = std::int32_t{1} << bits;
    if (capacity < 8)
        capacity = 8;
    auto* storage = static_cast<VurValue**>(
        VurNonGCAlloc(static_cast<std::uint32_t>(capacity) * static_cast<std::uint32_t>(sizeof(VurValue*))));
    if (!storage)
        return false;
    if (mStorage)
    {
        std::memcpy(storage, mStorage, static_cast<std::size_t>(mCapacity) * sizeof(VurValue*));
        VurNonGCFree(mStorage, static_cast<std::uint32_t>(mCapacity) * static_cast<std::uint32_t>(sizeof(VurValue*)));
    }
    for (std::int32_t k = mCapacity; k < capacity; ++k)
        storage[k] = gpUndefinedValue;
    mStorage = storage;
    mCapacity = capacity;
    return true;
}

void VurArray::toString(QZStringC& out, const char* separator) const
{
    out.Clear();
    for (std::int32_t i = 0; i < mLength; ++i)
    {
        if (mStorage[i])
            out += VurTextOf(mStorage[i]);
        if (i + 1 < mLength)
            out += separator;
    }
}

void VurArray::ClearElements()
{
    for (std::int32_t i = 0; i < mLength; ++i)
    {
        VurValue* value = mStorage[i];
        mStorage[i] = nullptr;
        if (value)
            value->Release();
    }
    if (mStorage)
        VurNonGCFree(mStorage, static_cast<std::uint32_t>(mCapacity) * static_cast<std::uint32_t>(sizeof(VurValue*)));
    mStorage = nullptr;
    mCapacity = 0;
    mLength = 0;
}

void VurArray::RegisterOps()
{
    VurValueOps ops = ObjectOps();
    ops.objectMemberLookup = [](VurValue* self, VurValue* receiver, const QZStringC* name) -> VurValue* {
        auto* array = static_cast<VurArray*>(self);
        if (!name)
            return nullptr;
        if (receiver)
        {
            const int member = ArrayMembersIndex.Lookup(name->c_str(), name->Size());
            if (member == kArrayLength)
                return VurNewInteger(array->mLength);
            if (member != 0)
            {
                const int cell = member == kArrayToString ? kArrayJoin : member;
                return VurCachedMethod(psMethods[cell - 1], ArrayFunctionOf(member));
            }
        }
        std::int32_t index = 0;
        if (ReadIndex(name->c_str(), index))
            return array->get(index);
        return array->Hash().Lookup(*name);
    };
    ops.objectMemberSet = [](VurValue* self, VurValue*, const QZStringC* name, VurValue* value) {
        if (!name)
            return false;
        const char* text = name->c_str();
        const std::int32_t index = Vur_atoi(text);
        if (index == 0 && text[0] != '0')
            return false;
        static_cast<VurArray*>(self)->set(index, value ? value : gpUndefinedValue);
        return true;
    };
    ops.registerReferences = [](VurValue* self) {
        auto* array = static_cast<VurArray*>(self);
        array->Hash().RegisterReferences(self);
        if (!VurValue::sReferenceRegistrationCb)
            return;
        for (std::int32_t i = 0; i < array->mLength; ++i)
        {
            if (array->mStorage[i])
                VurValue::sReferenceRegistrationCb(self, array->mStorage[i], "Element", 0);
        }
    };
    ops.destroyGCPointers = [](VurValue* self) {
        auto* array = static_cast<VurArray*>(self);
        array->Hash().DestroyGCPointers();
        array->ClearElements();
    };
    ops.toText = [](const VurValue* self, QZStringC& out) { static_cast<const VurArray*>(self)->toString(out, ","); };
    ops.deleteThis = [](VurValue* self) {
        static_cast<VurArray*>(self)->ClearElements();
        VurDeleteGC<VurArray>(self);
    };
    VurRegisterValueOps(kType, ops);
}

void VurArray::CleanNativeFunctions()
{
    for (VurNativeFunction*& cell : psMethods)
        VurCleanMethod(cell);
}
