// The dialog primitive: a window a tree puts up and waits on, and the walker
// that shows every dialog of every object once so their texts can be read.
#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/primitives/DialogParam.h"
#include "simulation/objects/primitives/OrvikDialogPrimitive.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/DialogServices.h"

#include <set>

namespace
{

// Runs dialog nodes and tours them for reading. TryDialog copies the operands, fills in values
// taken from temps and then either collects a pending answer or decides whether a window may open;
// modal kinds wait, so the same node runs again to fetch the answer. The walker builds a temporary
// frame for each dialog it shows and goes through the same TryDialog. Its place is kept in gWalk,
// shared by all objects, so it can stop after a window and resume on the next call.
constexpr short kDialogOpcode = 36;

// The sum wraps at a byte: temp 4 gives text 5, temp -1 gives text 0.
std::uint8_t FromTemp(short temp)
{
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(temp) + 1);
}

// Where the dialog walker stands between two calls.
struct DialogWalk
{
    int objectCursor = 0;
    int dialogCursor = 0;
    bool secondPass = false;
    std::set<int> shownKeys;
};

DialogWalk gWalk;

} // namespace

// Only bytes holding the from-temp marker change. The temps are this object's own and don't follow
// byte order: the message uses temp 0, the second text temp 1.
void cXObject::RewriteDialogParamIndices(DialogParam& param)
{
    static constexpr struct
    {
        int byte;
        int temp;
    } kRewrites[] = {
        {DialogParam::kMessage, 0},    {DialogParam::kButton1, 2},     {DialogParam::kButton2, 3},
        {DialogParam::kSecondText, 1}, {DialogParam::kThirdButton, 4},
    };
    for (const auto& rewrite : kRewrites)
        if (param.bytes[rewrite.byte] == DialogParam::kFromTemp)
            param.bytes[rewrite.byte] = FromTemp(mTemps[rewrite.temp]);
}

int cXObject::TryDialog(StackElem* frame, XPrimParam* params)
{
    return TryDialog(frame, params, false);
}

int cXObject::TryDialog(StackElem* frame, XPrimParam* params, bool fromWalker)
{
    if (!params)
        return kPrimError;
    DialogParam record = DialogParam::From(*params);
    RewriteDialogParamIndices(record);
    // The flag is an operand switch on entry and a result afterwards: it stays set only if the
    // value looked up is not zero.
    if (record.GetUseGender())
    {
        short value = 0;
        if (InterpValue(record.GetGenderScope(), record.GetGenderData(), nullptr, nullptr, &value, nullptr) ==
            kPrimError)
            return kPrimError;
        record.SetUseGender(value != 0);
    }

    OrvikDialogPrimitive& window = GetDialogWindow();
    // This comes before the tests for letterbox and visibility, so a window already answered is
    // finished even if the scene has changed since. An answer of 0 counts as plain success.
    if (IsDialogAnswerPending())
    {
        const int chosen = window.GetChosenButton();
        SetTemp(record.GetResultTemp(), static_cast<short>(chosen));
        SetDialogValue(chosen);
        const short answer = TakeDialogAnswer();
        return answer == 0 ? static_cast<int>(kPrimTrue) : answer;
    }

    DialogServices& services = GetDialogServices();
    if (services.IsFlowRequestPending())
        return kPrimTrue;

    const bool letterbox = services.IsLetterBoxed();
    ObjectModule* registry = ObjectModule::Get();
    const bool unseen = !registry || !registry->IsFamilyMemberAwakeAndVisible();
    const int kind = record.GetKind();
    const bool asksQuestion = record.bytes[DialogParam::kButton1] != DialogParam::kNoString ||
                              record.bytes[DialogParam::kThirdButton] != DialogParam::kNoString;
    // A message is a question as soon as its first or third button has a text.
    if (kind == OrvikDialogPrimitive::kTwoButtons || (kind == OrvikDialogPrimitive::kMessage && asksQuestion))
    {
        // Nobody would see the question: the first answer is taken.
        if (letterbox || unseen)
        {
            // The default goes to temp 0, not to the result temp named in the record.
            SetTemp(0, 0);
            return kPrimTrue;
        }
    }
    else if (kind == OrvikDialogPrimitive::kHeadsUp || kind == OrvikDialogPrimitive::kHeadsUpAlt ||
             kind == OrvikDialogPrimitive::kTimedHeadsUp)
    {
        // Heads-up kinds ignore the letterbox; only the lack of an awake, visible family member
        // drops them.
        if (unseen)
            return kPrimTrue;
    }
    else if (letterbox || unseen)
    {
        return kPrimTrue;
    }

    // Kinds beyond the timed heads-up skip the suppression test, and the window's verdict is not
    // looked at.
    if (kind > OrvikDialogPrimitive::kTimedHeadsUp)
    {
        window.SetDialog(frame, &record, this, false);
        return kPrimTrue;
    }
    if (services.IsDialogSuppressed())
        return kPrimTrue;
    if (!window.SetDialog(frame, &record, this, fromWalker))
        return kPrimTrue;
    if (kind == OrvikDialogPrimitive::kMessage || kind == OrvikDialogPrimitive::kOneButton ||
        kind == OrvikDialogPrimitive::kTwoButtons)
        return WaitForModalAnswer();
    return kPrimTrue;
}

void cXObject::ResetDialogWalk()
{
    gWalk = DialogWalk();
}

int cXObject::TryGenericTavCallShowAllObjectDialogs(StackElem* frame, XPrimParam*)
{
    ObjectModule* registry = ObjectModule::Get();
    // The cursor is used as an object id and runs up to and including the object count. The second
    // pass starts over but keeps the shown keys, so no key is shown twice.
    if (!registry || gWalk.objectCursor > registry->GetNumObjects())
    {
        if (!gWalk.secondPass)
        {
            gWalk.secondPass = true;
            gWalk.objectCursor = 0;
            gWalk.dialogCursor = 0;
            return kPrimStop;
        }
        ResetDialogWalk();
        return kPrimTrue;
    }
    auto nextObject = [] {
        gWalk.dialogCursor = 0;
        ++gWalk.objectCursor;
        return kPrimStop;
    };
    cXObject* object = GetObjectFromID(static_cast<short>(gWalk.objectCursor));
    if (!object)
        return nextObject();
    if (!object->GetSelector())
        return kPrimTrue;
    // A kind without trees has no dialogs.
    Behavior* behavior = object->GetBehavior();
    if (!behavior)
        return nextObject();

    std::vector<short> trees;
    for (short treeClass : {Behavior::kPrivateClass, Behavior::kSemiGlobalClass})
    {
        // Tree indices start at 1 and run until the first one that cannot be fetched.
        for (int index = 1;; ++index)
        {
            ConsoleAutoRefCount<ObjectDataBehaviorTree> tree;
            if (!behavior->GetTreeByIndex(index, treeClass, tree.AsPPTypeParam()) || !tree)
                break;
            trees.push_back(static_cast<short>(tree->GetTreeID()));
        }
    }

    int count = 0;
    for (short treeId : trees)
    {
        ConsoleAutoRefCount<ObjectDataBehaviorTree> tree;
        if (!behavior->GetTree(treeId, tree.AsPPTypeParam(), true) || !tree->HasTreeData())
            continue;
        for (int i = 0; i < tree->GetNumNodes(); ++i)
        {
            const BehaviorNode* node = tree->GetNode(static_cast<unsigned int>(i));
            if (!node || node->GetOpcode() != kDialogOpcode || !behavior->IsNodeReachable(treeId, i))
                continue;
            // The count numbers reachable dialogs across all the object's trees. With the cursor
            // at 3, dialogs 0 to 2 are passed over. The cursor moves on before the filters below,
            // so a rejected dialog is not looked at again.
            if (count++ < gWalk.dialogCursor)
                continue;
            ++gWalk.dialogCursor;
            XPrimParam operands = *node->GetOperands();
            const DialogParam record = DialogParam::From(operands);
            const int kind = record.GetKind();
            const bool inPass = gWalk.secondPass ? kind == 1 || kind == 2 : kind == 0 || kind == 3 || kind == 4;
            if (!inPass)
                continue;
            const int ns = record.GetStringNamespace();
            // Both indices are bytes, so the parts cannot overlap: private, message 5, second text
            // 7 gives 0x20000 + 1280 + 7.
            const int key = (ns == DialogParam::kPrivate      ? 0x20000
                             : ns == DialogParam::kSemiGlobal ? 0x10000
                                                              : 0) +
                            record.bytes[DialogParam::kMessage] * 256 + record.bytes[DialogParam::kSecondText];
            const std::uint8_t message = record.bytes[DialogParam::kMessage];
            if (message == 0 || message == DialogParam::kNoString || message == DialogParam::kFromTemp ||
                !gWalk.shownKeys.insert(key).second)
                continue;

            StackElem shown;
            shown.SetTreeID(treeId);
            shown.node = static_cast<short>(i);
            shown.stackObject = frame ? frame->stackObject : short{0};
            shown.behavior = behavior;
            shown.SetNbLocals(tree->GetNumLocals());
            shown.SetNbParams(tree->GetNumParams());
            const int result = TryDialog(&shown, &operands, true);
            // The frame is local, so its locals and parameters are freed before any return; the
            // walk itself survives in gWalk.
            shown.FreeLocals();
            shown.FreeParams();
            if (result == kPrimStop)
                return kPrimStop;
        }
    }
    return nextObject();
}
