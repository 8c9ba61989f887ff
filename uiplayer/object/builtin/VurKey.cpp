// Key and Mouse: the key constants, the current event's codes, the analog
// sticks and the two listener sets of the animation target.
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/object/VurMemberIndex.h"
#include "uiplayer/object/VurNativeArguments.h"
#include "uiplayer/object/builtin/VurBuiltinObjects.h"
#include "uiplayer/object/builtin/VurClipAccess.h"
#include "uiplayer/object/builtin/VurInput.h"
#include "uiplayer/object/builtin/VurKeyCodes.h"
#include "uiplayer/object/builtin/VurNativeResults.h"

#include <cctype>
#include <string>

VurInput gVurCurrentInput;
VurInputSide gVurInputSide;
VurClipAccess gVurClipAccess;

// Indexed directly by code 0 to 19, so the order is the data: code 1 gives 37, code 14 gives 38,
// code 7 gives -1.
const int BUTTONACTIONCODE_TO_KEYCODE[kVurButtonActionCodes] = {
    -1, 37, 39, 36, 35, 45, 46, -1, 8, -1, -1, -1, -1, 13, 38, 40, 33, 34, 9, 27,
};

// For example 97 becomes 65, 14 becomes 38 through the table, and 501 or -3 come back as they are.
// The two ranges do not overlap, and the bounds test keeps a negative code from indexing the
// table.
int VurKeyCodeOf(int code)
{
    if (code >= 32 && code <= 126)
        return std::toupper(code);
    if (code >= 0 && code < kVurButtonActionCodes)
        return BUTTONACTIONCODE_TO_KEYCODE[code];
    return code;
}

namespace
{

// Numbers the member index gives for methods, clear of the constants' 1 to 18. The cell array is
// indexed by the distance from kIsDown, so the values must stay consecutive and the array needs a
// slot for each.
enum KeyMethod
{
    kIsDown = 100,
    kIsToggled,
    kGetCode,
    kGetController,
    kAddListener,
    kRemoveListener,
    kGetAnalogStickInfo,
    kGetAscii,
};

// Position matters: member number 1 reads the first entry, 8, and number 18 the last, 38.
constexpr std::int32_t kKeyConstants[] = {8, 20, 17, 46, 40, 35, 13, 27, 36, 45, 37, 34, 33, 39, 16, 32, 9, 38};

VurValue* IsDown(VurValue*, int count)
{
    // Without an argument there is no code to compare.
    if (count < 1)
        return VurNewBoolean(false);
    const VurInput input = gVurCurrentInput;
    // The current input has to be an event, and its mapped code has to equal the argument. An
    // event with code 97 maps to 65, so isDown(65) is true and isDown(97) false. The null event
    // has kind 0 and gives false.
    return VurNewBoolean(input.Presence() == 1 && VurStackAt(0)->toInteger() == VurKeyCodeOf(input.Code()));
}

VurValue* IsToggled(VurValue*, int)
{
    return VurNewBoolean(false);
}

VurValue* GetCode(VurValue*, int)
{
    // Under the null event the code is 0, which the table turns into -1.
    return VurNewInteger(VurKeyCodeOf(gVurCurrentInput.Code()));
}

VurValue* GetAscii(VurValue*, int)
{
    // Unlike getCode this does not upper-case: 97 stays 97. The table is used only when the device
    // bits are not 0, so the null event gives 0 here.
    const VurInput input = gVurCurrentInput;
    const int code = input.Code();
    if (input.Source() != 0 && code >= 0 && code < kVurButtonActionCodes)
        return VurNewInteger(BUTTONACTIONCODE_TO_KEYCODE[code]);
    return VurNewInteger(code);
}

// The controller an event came from is its second word (0 to 3); the device
// bits only tell the pointer from keys and buttons.
VurValue* GetController(VurValue*, int)
{
    return VurNewInteger(static_cast<int>(gVurCurrentInput.controller));
}

// Shared by Key and Mouse. The answer is undefined whether or not the listener was added, so a
// script cannot tell from it. Takes exactly one argument, which must be defined and not a clip
// being removed.
VurValue* AddListenerTo(VurValueSet<VurValue*>* set, const char* owner, int count)
{
    if (count != 1 || !set)
        return gpUndefinedValue;
    VurValue* listener = VurStackAt(0);
    if (listener->isUndefined())
        return gpUndefinedValue;
    if (listener->isCIH(false) && gVurClipAccess.clipState && gVurClipAccess.clipState(listener) != 0)
        return gpUndefinedValue;
    // The has test comes first so that a listener already in a full set is not taken for one that
    // was refused.
    if (set->has(listener) || set->add(listener))
        return gpUndefinedValue;
    // A full set turns the listener away; the host hears of it once a set.
    if (!set->toldFull && gVurFuncs.trace)
    {
        const std::string text = std::string(owner) + ".addListener: the listener set is full at " +
                                 std::to_string(set->Capacity()) + " entries\n";
        gVurFuncs.trace("%s", text.c_str());
    }
    // Set even when there was no trace hook to call. The flag lives in the set, so Key and Mouse
    // each get their own message.
    set->toldFull = true;
    return gpUndefinedValue;
}

// Unlike adding, this does not ask for the clip state, so a clip being removed can still be taken
// out.
VurValue* RemoveListenerFrom(VurValueSet<VurValue*>* set, int count)
{
    if (count != 1 || !set)
        return VurNewBoolean(false);
    VurValue* listener = VurStackAt(0);
    if (listener->isUndefined())
        return VurNewBoolean(false);
    return VurNewBoolean(set->remove(listener));
}

VurValue* KeyAddListener(VurValue*, int count)
{
    return AddListenerTo(gVurInputSide.keyListeners, "Key", count);
}

VurValue* KeyRemoveListener(VurValue*, int count)
{
    return RemoveListenerFrom(gVurInputSide.keyListeners, count);
}

VurValue* MouseAddListener(VurValue*, int count)
{
    return AddListenerTo(gVurInputSide.mouseListeners, "Mouse", count);
}

VurValue* MouseRemoveListener(VurValue*, int count)
{
    return RemoveListenerFrom(gVurInputSide.mouseListeners, count);
}

// Under the null event it reports the left stick of controller 0; otherwise the stick and
// controller the input names, such as code 502 from controller 2.
VurValue* GetAnalogStickInfo(VurValue*, int)
{
    const VurInput input = gVurCurrentInput;
    const bool none = input == gNullInput;
    const int controller = none ? 0 : static_cast<int>(input.controller);
    const int code = none ? kVurInputLeftStick : input.Code();
    // Only a stick has axes to report.
    if (code != kVurInputLeftStick && code != kVurInputRightStick)
        return gpUndefinedValue;
    VurObject* info = VurObject::Create();
    if (!info)
        return gpUndefinedValue;
    info->Hash().Set(QZStringC("controller"), VurNewInteger(controller));
    const VurStickRecord* record = gVurInputSide.stickRecord ? gVurInputSide.stickRecord(controller, code) : nullptr;
    // Used when there is no record, so the result still has both axes, at 0.
    const VurStickRecord rest;
    if (!record)
        record = &rest;
    info->Hash().Set(QZStringC("fXAxisValue"), VurNewFloat(record->x));
    info->Hash().Set(QZStringC("fYAxisValue"), VurNewFloat(record->y));
    return info;
}

VurNativeFunction* psKeyMethods[8] = {};
VurNativeFunction* psMouseAddListener = nullptr;
VurNativeFunction* psMouseRemoveListener = nullptr;

VurNativeFunctionPtr KeyFunctionOf(int member)
{
    switch (member)
    {
    case kIsDown:
        return IsDown;
    case kIsToggled:
        return IsToggled;
    case kGetCode:
        return GetCode;
    case kGetController:
        return GetController;
    case kAddListener:
        return KeyAddListener;
    case kRemoveListener:
        return KeyRemoveListener;
    case kGetAnalogStickInfo:
        return GetAnalogStickInfo;
    case kGetAscii:
        return GetAscii;
    default:
        return nullptr;
    }
}

} // namespace

void VurKey::RegisterOps()
{
    VurValueOps ops = ObjectOps();
    ops.objectMemberLookup = [](VurValue*, VurValue* receiver, const QZStringC* name) -> VurValue* {
        if (!receiver || !receiver->isKey() || !name)
            return nullptr;
        const int member = KeyMembersIndex.Lookup(name->c_str(), name->Size());
        if (member >= 1 && member <= static_cast<int>(std::size(kKeyConstants)))
            return VurNewInteger(kKeyConstants[member - 1]);
        VurNativeFunctionPtr function = KeyFunctionOf(member);
        // The function is tested before the cell is indexed: for a number without a method, member
        // - kIsDown could fall outside the array.
        return function ? VurCachedMethod(psKeyMethods[member - kIsDown], function) : nullptr;
    };
    ops.deleteThis = VurDeleteGC<VurKey>;
    VurRegisterValueOps(kType, ops);
}

void VurKey::CleanNativeFunctions()
{
    for (VurNativeFunction*& cell : psKeyMethods)
        VurCleanMethod(cell);
}

void VurMouse::RegisterOps()
{
    VurValueOps ops = ObjectOps();
    ops.objectMemberLookup = [](VurValue*, VurValue*, const QZStringC* name) -> VurValue* {
        if (!name)
            return nullptr;
        if (name->Equal("addListener"))
            return VurCachedMethod(psMouseAddListener, MouseAddListener);
        if (name->Equal("removeListener"))
            return VurCachedMethod(psMouseRemoveListener, MouseRemoveListener);
        return nullptr;
    };
    ops.deleteThis = VurDeleteGC<VurMouse>;
    VurRegisterValueOps(kType, ops);
}

void VurMouse::CleanNativeFunctions()
{
    VurCleanMethod(psMouseAddListener);
    VurCleanMethod(psMouseRemoveListener);
}
