// The opcodes that act on clips and their timelines: play and stop, frame
// steps and jumps by number or label, running another frame's actions, and
// cloning and removing clips. They live with the display tree and are
// installed into the interpreter at its start-up.
#include "uiplayer/clip/VurClipOps.h"

#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/interp/VurOpSupport.h"
#include "uiplayer/timeline/VurAnimationTarget.h"
#include "uiplayer/timeline/VurCharacterAnimation.h"
#include "uiplayer/timeline/VurDisplayList.h"
#include "uiplayer/value/VurSimpleValues.h"

#include <string>

namespace
{

using Interp = VurActionInterpreter;
using Context = LocalContextT;
using namespace vurops;

// Every handler below turns script values into clips through here, so a null result covers three
// cases at once: no value, a value of another type, and a clip handle that is no longer defined.
// Callers need a single null check before they touch the clip.
VurCIH* OpHolder(VurValue* value)
{
    // The index test must come before the cast: static_cast checks nothing at run time.
    return value && value->getVtblIndex() == kVurCIH && value->getIsDefined() ? static_cast<VurCIH*>(value) : nullptr;
}

// The override when it is a clip, else the target.
VurCIH* ClipOf(const Context& context)
{
    // An override that is not a defined clip does not block the opcode; the target is used as if
    // no override were set.
    if (VurCIH* over = OpHolder(context.targetOverride))
        return over;
    return OpHolder(context.target);
}

// Accepts null, so callers can pass the result of OpHolder or ClipOf straight in. A true result
// also guarantees a character instance, which MovieOf relies on when it dereferences the sprite
// instance.
bool Plays(const VurCIH* h)
{
    return h && h->GetCharacterInst() && h->IsSpriteInstBase();
}

void JumpAndStop(VurCIH* h, std::int32_t frame)
{
    if (!Plays(h))
        return;
    // The stop follows the jump so that it has the last word on the play flag, whatever the jump
    // did to it.
    h->jumpToFrame(frame);
    h->SetIsPlaying(false);
}

void Play(Interp&, Context& context)
{
    VurCIH* target = OpHolder(context.target);
    // These tests look at the target even when an override is set: a missing or none target, or a
    // level's own movie, makes the opcode do nothing. Past them, the clip that starts is the one
    // ClipOf picks, so the override may be the one that plays.
    if (!context.target || context.target->isNone() || (target && target->IsLevelInst()))
        return;
    VurCIH* clip = ClipOf(context);
    if (Plays(clip))
        clip->SetIsPlaying(true);
}

// Stop acts on the clip that runs the script, whatever it tells.
void Stop(Interp&, Context& context)
{
    VurCIH* target = OpHolder(context.target);
    // The null test has to stand before IsLevelInst, which is called through the pointer. A
    // level's movie is left running.
    if (!target || target->IsLevelInst() || !Plays(target))
        return;
    target->SetIsPlaying(false);
}

// One body serves both step opcodes, with the direction fixed at compile time: from frame 5,
// StepFrame<1> goes to 6 and StepFrame<-1> to 4, and the clip stops there. It steps the target and
// ignores the override, unlike GotoFrame and GotoLabel.
template <int Step>
void StepFrame(Interp&, Context& context)
{
    VurCIH* target = OpHolder(context.target);
    if (Plays(target))
        JumpAndStop(target, target->CurrentFrame() + Step);
}

void GotoFrame(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins))
        return;
    // The operand word is itself the frame number. When ClipOf finds nothing that plays,
    // JumpAndStop returns quietly and releasePoint still runs; it is skipped just when the operand
    // could not be read.
    JumpAndStop(ClipOf(context), static_cast<std::int32_t>(OperandWord(context, ins)));
    interp.releasePoint();
}

// The character is what the label and frame-action lookups work on. Null means the holder is null
// or is no sprite, so callers test this one result instead of calling Plays as well.
const VurCharacter* MovieOf(const VurCIH* h)
{
    return Plays(h) ? h->GetSpriteInstBase()->Character() : nullptr;
}

void GotoLabel(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins))
        return;
    VurCIH* clip = ClipOf(context);
    const VurCharacter* movie = MovieOf(clip);
    if (!movie)
        return;
    const std::string label(vurformat::TextAt(context.source->image, OperandWord(context, ins)));
    // A negative result means the movie has no such label; the clip then keeps both its frame and
    // its play state.
    const int frame = VurMovie::labelToFrame(*movie, label.c_str());
    if (frame >= 0)
        JumpAndStop(clip, frame);
}

// A label path names its clip and the frame in that clip's movie; an
// integer is the frame itself; anything else names none. The owner comes
// back for a label, else null.
std::int32_t FrameFrom(Interp& interp, Context& context, VurValue* a, VurCIH*& owner)
{
    owner = nullptr;
    // The type decides, not the look of the value: a string of digits is not turned into a number
    // here but goes through the label lookup below.
    if (a->isInteger())
        return a->toInteger();
    if (!a->isString())
        return -1;
    VurValue* found = nullptr;
    std::string leaf;
    bool absolute = false;
    // getContext splits the path into the object that holds the label and the last name in it. If
    // the path leads nowhere, owner stays null and the result is -1.
    if (!interp.getContext(context.target, context.targetOverride, TextOf(a).c_str(), found, leaf, absolute))
        return -1;
    owner = OpHolder(found);
    // The label is looked up in the movie of the clip the path named, not in that of the running
    // clip. A path that ends at something other than a playing clip gives -1.
    const VurCharacter* movie = MovieOf(owner);
    return movie ? VurMovie::labelToFrame(*movie, leaf.c_str()) : -1;
}

void GotoFrame2(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins) || !Need(interp, context, 1))
        return;
    // Any word but 0 means play after the jump. With operand 1 and integer 7 on the stack, the
    // clip goes to frame 7 and runs on; with operand 0 it stays at 7.
    const bool play = OperandWord(context, ins) != 0;
    VurCIH* owner = nullptr;
    const std::int32_t frame = FrameFrom(interp, context, interp.stackAt(0), owner);
    // The operand comes off once it has been read and before the checks below, so a missing label
    // or clip leaves the stack as balanced as a jump does.
    interp.stackPop(1);
    VurCIH* clip = owner ? owner : ClipOf(context);
    if (frame == -1 || !Plays(clip))
        return;
    clip->jumpToFrame(frame);
    clip->SetIsPlaying(play);
}

void CallFrame(Interp& interp, Context& context)
{
    if (!Need(interp, context, 1))
        return;
    VurCIH* owner = nullptr;
    VurValue* a = interp.stackAt(0);
    // This reference keeps the operand alive when the pop gives up the stack's own; it is returned
    // right after.
    a->AddRef();
    const std::int32_t frame = FrameFrom(interp, context, a, owner);
    interp.stackPop(1);
    a->Release();
    // Without a label path the frame is taken from the target, not from the override as in
    // GotoFrame2.
    VurCIH* target = owner ? owner : OpHolder(context.target);
    const VurCharacter* movie = MovieOf(target);
    // The operand is already gone, so the actions that run here start without it on the stack. The
    // handler itself neither jumps nor changes the play flag.
    if (frame != -1 && movie)
        VurMovie::runFrameActions(*movie, target, frame);
}

void CloneSprite(Interp& interp, Context& context)
{
    if (!Need(interp, context, 3))
        return;
    // From the top down the operands are depth, new name and source clip. They stay on the stack
    // until the clone is made, and are popped even when the source does not qualify.
    const std::int32_t depth = interp.stackAt(0)->toInteger();
    const std::string name = TextOf(interp.stackAt(1));
    VurCIH* source = OpHolder(interp.valueToObject(context.target, context.targetOverride, interp.stackAt(2)));
    if (source && source->Parent() && source->GetCharacterInst())
        VurCloneClip(source, name.c_str(), depth, nullptr);
    interp.stackPop(3);
}

void RemoveSprite(Interp& interp, Context& context)
{
    if (!Need(interp, context, 1))
        return;
    VurValue* a = interp.stackAt(0);
    VurCIH* h = a->isNone() ? nullptr : OpHolder(interp.valueToObject(context.target, context.targetOverride, a));
    // The flag limits removal to clips created at run time; one without it stays, as does a clip
    // with no parent. The removal goes through the parent's display list, since that is where the
    // clip hangs.
    if (h && h->Parent() && h->GetCharacterInst() &&
        (h->GetCharacterInst()->RenderItem().flags & VurRenderData::kCreatedDynamic))
    {
        if (VurDisplayList* list = h->Parent()->GetDisplayList())
            list->removeClonedObject(h);
    }
    interp.stackPop(1);
}

void StartDragMovie(Interp& interp, Context& context)
{
    if (!Need(interp, context, 3))
        return;
    VurValue* a = interp.stackAt(0);
    VurValue* clip = a;
    if (a->isString())
    {
        // A string operand is a path: the holder is found first, then the last name is read from
        // it as a variable. A path that cannot be followed gives undefined. Any other operand is
        // used as it is.
        VurValue* owner = nullptr;
        std::string leaf;
        bool absolute = false;
        clip =
            interp.getContext(context.target, context.targetOverride, TextOf(a).c_str(), owner, leaf, absolute) && owner
                ? interp.getVariable(owner, context.targetOverride, leaf.c_str())
                : gpUndefinedValue;
    }
    const bool constrain = interp.stackAt(2)->isInteger();
    // A constrained drag has four more operands, so 3 becomes 7. They are checked before the drag
    // begins, so a short stack starts no drag.
    if (constrain && !Need(interp, context, 7))
        return;
    VurAnimationTarget* target = VurAnimationTarget::Current();
    const int player = VurAnimationTarget::sCurrentPlayer;
    VurAnimationTarget::DragRecord* drag = target ? target->SetDragMC(clip, player) : nullptr;
    if (drag)
        VurSetDragOffsets(*drag, *target, player, clip, !interp.stackAt(1)->isInteger());
    if (drag && constrain)
    {
        // The bounds lie deepest first: index 6 fills bounds[0] and index 3 fills bounds[3].
        drag->bounds[0] = interp.stackAt(6)->toFloat();
        drag->bounds[1] = interp.stackAt(5)->toFloat();
        drag->bounds[2] = interp.stackAt(4)->toFloat();
        drag->bounds[3] = interp.stackAt(3)->toFloat();
    }
    // Popped last, because clip may be the operand itself and the bounds are read by stack index.
    // The count must match the form that was read, 3 or 7.
    interp.stackPop(constrain ? 7 : 3);
}

void StopDragMovie(Interp&, Context&)
{
    VurAnimationTarget* target = VurAnimationTarget::Current();
    const int player = VurAnimationTarget::sCurrentPlayer;
    const VurAnimationTarget::DragRecord* drag = target ? target->GetDragPos(player) : nullptr;
    // Setting a null clip ends the drag of the current player; with no drag under way nothing is
    // called.
    if (drag && drag->clip)
        target->SetDragMC(nullptr, player);
}

} // namespace

void VurSetDragOffsets(VurAnimationTarget::DragRecord& drag, const VurAnimationTarget& target, int player,
                       VurValue* clip, bool keepGrab)
{
    if (!keepGrab)
        return;
    VurCIH* h = OpHolder(clip);
    // A value that is no placed clip counts as lying at 0, so the offset is then the pointer's
    // position itself. With the pointer at x 120 and the clip at 100, offset[0] becomes 20.
    const float tx = h && h->GetCharacterInst() ? h->GetPositionMatrixConst().tx : 0.0f;
    const float ty = h && h->GetCharacterInst() ? h->GetPositionMatrixConst().ty : 0.0f;
    drag.offset[0] = target.GetXMousePos(player) - tx;
    drag.offset[1] = target.GetYMousePos(player) - ty;
}

VurCIH* VurCloneClip(VurCIH* source, const char* name, std::int32_t depth, VurValue* initObject)
{
    VurCIH* parent = source ? source->Parent() : nullptr;
    if (!parent || !source->GetCharacterInst())
        return nullptr;
    // The clone shares the source's character. The init object goes in with the insertion, so it
    // is handed over before the matrix and colour are copied.
    VurCIH* clone = parent->InsertChild(source, source->GetCharacterInst()->Character(), depth, name, initObject);
    if (clone && clone->GetCharacterInst())
    {
        VurRenderData& into = clone->GetCharacterInst()->GetRenderItemWritable();
        const VurRenderData& from = source->GetCharacterInst()->RenderItem();
        into.matrix = from.matrix;
        into.cxform = from.cxform;
    }
    // Runs after the copy, so the clone already has its matrix and colour when new instances are
    // ticked.
    VurAnimationTarget::TickNewInsts();
    return clone;
}

// Each handler must match the way its opcode is encoded: those at 0x81, 0x8c and 0x9f read an
// operand from the code, while the rest work from the stack and the context alone.
void VurInstallClipOps()
{
    VurActionInterpreter::SetClipHandler(0x04, StepFrame<1>);
    VurActionInterpreter::SetClipHandler(0x05, StepFrame<-1>);
    VurActionInterpreter::SetClipHandler(0x06, Play);
    VurActionInterpreter::SetClipHandler(0x07, Stop);
    VurActionInterpreter::SetClipHandler(0x24, CloneSprite);
    VurActionInterpreter::SetClipHandler(0x25, RemoveSprite);
    VurActionInterpreter::SetClipHandler(0x27, StartDragMovie);
    VurActionInterpreter::SetClipHandler(0x28, StopDragMovie);
    VurActionInterpreter::SetClipHandler(0x81, GotoFrame);
    VurActionInterpreter::SetClipHandler(0x8c, GotoLabel);
    VurActionInterpreter::SetClipHandler(0x9e, CallFrame);
    VurActionInterpreter::SetClipHandler(0x9f, GotoFrame2);
}

void VurRemoveClipOps()
{
    // This list has to name the same opcodes as VurInstallClipOps; one left out would keep its
    // handler after shutdown.
    for (std::uint8_t opcode : {0x04, 0x05, 0x06, 0x07, 0x24, 0x25, 0x27, 0x28, 0x81, 0x8c, 0x9e, 0x9f})
        VurActionInterpreter::SetClipHandler(opcode, nullptr);
}
