#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/object/VurMemberIndex.h"
#include "uiplayer/object/builtin/VurBuiltinObjects.h"
#include "uiplayer/object/builtin/VurNativeResults.h"

namespace
{

enum StageMember
{
    kStageAlign = 1,
    kStageHeight = 2,
    kStageWidth = 3,
    kStageScaleMode = 4,
};

// The listener methods are named in the index but never answered; their
// cells are released with the others all the same.
VurNativeFunction* psStageAddListener = nullptr;
VurNativeFunction* psStageRemoveListener = nullptr;

} // namespace

void VurStage::RegisterOps()
{
    VurValueOps ops = ObjectOps();
    ops.objectMemberLookup = [](VurValue*, VurValue* receiver, const QZStringC* name) -> VurValue* {
        if (!receiver || !name)
            return nullptr;
        switch (StageMembersIndex.Lookup(name->c_str(), name->Size()))
        {
        case kStageWidth:
            return VurNewFloat(gVurFuncs.getStageWidth ? gVurFuncs.getStageWidth() : 0.0f);
        case kStageHeight:
            return VurNewFloat(gVurFuncs.getStageHeight ? gVurFuncs.getStageHeight() : 0.0f);
        case kStageAlign:
        case kStageScaleMode:
            return gpUndefinedValue;
        default:
            return nullptr;
        }
    };
    ops.deleteThis = VurDeleteGC<VurStage>;
    VurRegisterValueOps(kType, ops);
}

void VurStage::CleanNativeFunctions()
{
    VurCleanMethod(psStageAddListener);
    VurCleanMethod(psStageRemoveListener);
}
