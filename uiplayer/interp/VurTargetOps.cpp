// The handlers that name another object as the target of a run's lookups
// (With, SetTarget, SetTarget2), read and write clip properties by index,
// name a target's path, read the player's clock and pass commands to the
// host. Moving clips along their timelines, cloning, dragging and loading
// other movies belong to the display tree.
#include "foundation/io/ByteOrder.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/interp/VurOpSupport.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"
#include "uiplayer/value/VurValue.h"

#include <cctype>
#include <cstring>
#include <string>

std::int32_t gnCurTick = 0;
VurMovieLoader gVurMovieLoader = nullptr;

// Only a copy of the last four characters is lower-cased, so the rest keeps its case: "Menu.SWF"
// becomes "Menu", and ".swf" alone becomes empty. The url is left unchanged on false.
bool VurRemoveMovieSuffix(std::string& url)
{
    if (url.size() < 4)
        return false;
    std::string tail = url.substr(url.size() - 4);
    // tolower is undefined for negative values other than EOF, so the character goes through
    // unsigned char first.
    for (char& ch : tail)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (tail != ".swf")
        return false;
    url.resize(url.size() - 4);
    return true;
}

namespace
{

using Interp = VurActionInterpreter;
using Context = LocalContextT;
using namespace vurops;

// The member names of the property indexes.
constexpr const char* gaszPropertyNames[] = {
    "_x",          "_y",     "_xscale",      "_yscale",    "_currentframe", "_totalframes",  "_alpha",
    "_visible",    "_width", "_height",      "_rotation",  "_target",       "_framesloaded", "_name",
    "_droptarget", "_url",   "_highquality", "_focusrect", "_soundbuftime", "_quality",      "_xmouse",
    "_ymouse",
};
constexpr int kPropertyCount = sizeof(gaszPropertyNames) / sizeof(gaszPropertyNames[0]);

const char* PropertyName(VurValue* index)
{
    // The script's number is the position in the table, so the entries must keep their order: 4
    // gives "_currentframe". Numbers below 0 or from 22 up give null, which the callers treat as
    // no property.
    const std::int32_t i = index->toInteger();
    return i >= 0 && i < kPropertyCount ? gaszPropertyNames[i] : nullptr;
}

// The override is replaced by `value` (referenced), or cleared for null.
void Override(Context& context, VurValue* value, std::uint32_t end)
{
    // The new value is referenced before the old one is released, since both may be the same
    // object. The context owns the reference until the next change.
    if (value)
        value->AddRef();
    VurValue* old = context.targetOverride;
    context.targetOverride = value;
    // With passes the offset just after its block, while the SetTarget handlers pass 0. Clearing
    // stores 0 as well, so no stale end is left behind.
    context.overrideEnd = value ? end : 0;
    if (old)
        old->Release();
}

constexpr char kFSCommand[] = "FSCommand:";
// The terminator is not counted, which leaves 10 characters.
constexpr std::size_t kFSCommandLength = sizeof(kFSCommand) - 1;

bool IsFSCommand(const std::string& url)
{
    // The match is case-sensitive, and a url shorter than the prefix compares unequal.
    return url.compare(0, kFSCommandLength, kFSCommand) == 0;
}

void Command(const std::string& url, const std::string& target)
{
    // Only the text after the prefix is sent, so "FSCommand:quit" reaches the host as "quit".
    // Callers must have checked the prefix, as the offset is applied without a test.
    if (gVurFuncs.command)
        gVurFuncs.command(url.c_str() + kFSCommandLength, target.c_str());
}

} // namespace

namespace vurops
{

void With(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins) || !Need(interp, context, 1))
        return;
    const std::uint32_t length = OperandWord(context, ins);
    // The sum is made in 64 bits because the length comes from the movie: 100 + 0xffffffff would
    // wrap to 99 in 32 bits and pass the check below.
    const std::uint64_t end = std::uint64_t{ins.next} + length;
    // A bounded run ends at its own stream's end; otherwise the whole image is the limit.
    const std::uint64_t limit = context.bounded ? context.end : context.source->image.size();
    if (end > limit)
    {
        interp.abortStream(context, "with at " + std::to_string(ins.at) + " has a block of " + std::to_string(length) +
                                        " bytes past its stream's end at " + std::to_string(limit));
        return;
    }
    VurValue* a = interp.stackAt(0);
    // A path is resolved from the run's target, with no regard to an override already in force.
    VurValue* object = a->isNone() ? nullptr : interp.valueToObject(context.target, nullptr, a);
    if (!object || length == 0)
    {
        // Nothing to look in: the block is skipped.
        Override(context, nullptr, 0);
        context.programCounter = static_cast<std::uint32_t>(end);
    }
    else
        Override(context, object, static_cast<std::uint32_t>(end));
    // The pop comes last because the stack may hold the object's only reference until Override has
    // taken its own.
    interp.stackPop(1);
}

void SetTarget(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins))
        return;
    // The operand is the offset of the path's text in the image.
    std::string path(vurformat::TextAt(context.source->image, OperandWord(context, ins)));
    // An empty path ends any override, so lookups start from the run's own target again.
    if (path.empty())
        return Override(context, nullptr, 0);
    if (path[0] == '.' || path[0] == '/')
    {
        // Each leading pair of dots climbs to a parent; plain objects have
        // none, so the target itself is named.
        return Override(context, context.target, 0);
    }
    // "menu/" is looked up as "menu". The first character is known not to be a slash, so the path
    // cannot become empty here.
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    // A path that names no object gives null, which clears the override just as an empty path
    // does.
    Override(context, interp.getObject(context.target, nullptr, path.c_str()), 0);
}

void SetTarget2(Interp& interp, Context& context)
{
    if (!Need(interp, context, 1))
        return;
    const std::string path = TextOf(interp.stackAt(0));
    if (path.empty())
        Override(context, nullptr, 0);
    else
        Override(context, interp.getObject(context.target, context.targetOverride, path.c_str()), 0);
    interp.stackPop(1);
}

// Null until VurSetClipPathNamer installs a function, so each use tests it first.
VurClipPathNamer sClipPath = nullptr;

void TargetPath(Interp& interp, Context& context)
{
    if (!Need(interp, context, 1))
        return;
    VurValue* object = interp.valueToObject(context.target, context.targetOverride, interp.stackAt(0));
    // A clip's dot-form name is the display tree's; any other object has
    // the empty path.
    std::string path;
    if (object && sClipPath && object->isCIH(false))
        path = sClipPath(object);
    // Undefined is pushed only when the value names no object, which keeps that case apart from an
    // object with an empty path.
    interp.stackPopAndPush(1, object ? static_cast<VurValue*>(VurString::Create(path.c_str())) : gpUndefinedValue);
}

void GetTimer(Interp& interp, Context&)
{
    interp.stackPush(VurInteger::Create(gnCurTick));
}

void GetProperty(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    // The index lies on top of the stack with the target below it. An unknown target or index
    // still replaces both with one undefined, so the stack depth after the handler is the same on
    // each path.
    VurValue* object = interp.valueToObject(context.target, context.targetOverride, interp.stackAt(1));
    const char* name = PropertyName(interp.stackAt(0));
    VurValue* value = object && name ? interp.getVariable(object, context.targetOverride, name) : gpUndefinedValue;
    interp.stackPopAndPush(2, value);
}

void SetProperty(Interp& interp, Context& context)
{
    if (!Need(interp, context, 3))
        return;
    VurValue* object = interp.valueToObject(context.target, context.targetOverride, interp.stackAt(2));
    const char* name = PropertyName(interp.stackAt(1));
    // From the top, the stack holds the value, the index and the target. A bad target or index
    // skips the write, and the three entries are popped either way.
    if (object && name)
        interp.setVariable(object, context.targetOverride, name, interp.stackAt(0));
    interp.stackPop(3);
}

// A movie url goes to the linker by its name without ".swf" (the empty url
// empties the target); a command goes to the host.
void GetUrl(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins))
        return;
    std::string url(vurformat::TextAt(context.source->image, OperandWord(context, ins)));
    // The operand is two big-endian text offsets, the url's first and the target's four bytes
    // after it.
    const std::string target(
        vurformat::TextAt(context.source->image, ReadU32BE(context.source->image.data() + ins.operandAt + 4)));
    if (IsFSCommand(url))
    {
        Command(url, target);
        return;
    }
    // The suffix call edits the url in place, so "intro.swf" reaches the loader as "intro". A url
    // that is neither a movie, a command nor empty does nothing here, whereas GetUrl2 loads
    // variables from it.
    if ((VurRemoveMovieSuffix(url) || url.empty()) && gVurMovieLoader)
        gVurMovieLoader(url.c_str(), target.c_str());
}

void GetUrl2(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins) || !Need(interp, context, 2))
        return;
    std::string url = TextOf(interp.stackAt(1));
    if (IsFSCommand(url))
    {
        Command(url, TextOf(interp.stackAt(0)));
        interp.stackPop(2);
        return;
    }
    if (VurRemoveMovieSuffix(url) || url.empty())
    {
        // A target that names a clip goes by the clip's own path.
        std::string target = TextOf(interp.stackAt(0));
        // When the text does not name a clip, or no path namer is installed, the loader gets the
        // target text as the script gave it.
        VurValue* clip = interp.getVariable(context.target, context.targetOverride, target.c_str());
        if (clip && clip->isCIH(false) && sClipPath)
            target = sClipPath(clip);
        interp.stackPop(2);
        if (gVurMovieLoader)
            gVurMovieLoader(url.c_str(), target.c_str());
        return;
    }
    VurValue* target = interp.stackAt(0);
    if (target->isString())
        target = interp.getVariable(context.target, context.targetOverride, TextOf(target).c_str());
    // The pop may release the last reference to a target that came from the stack, so one is held
    // until loadVariables has finished with it.
    target->AddRef();
    interp.stackPop(2);
    interp.loadVariables(target, context.targetOverride, url.c_str());
    target->Release();
}

} // namespace vurops

VurValue* VurActionInterpreter::getObject(VurValue* context, VurValue* override, const char* path)
{
    // An empty path names the context itself, even while an override is set.
    if (!path || !*path)
        return context;
    VurValue* owner = nullptr;
    std::string leaf;
    bool absolute = false;
    if (!getContext(context, override, path, owner, leaf, absolute) || !owner || owner->isNone())
        return nullptr;
    // An empty leaf means the path ended at the owner. Here and below only clips and values with a
    // member table count as objects, so a path to a number gives null.
    if (leaf.empty())
        return VurHashOf(owner) || owner->isCIH(false) ? owner : nullptr;
    VurValue* found = owner->findChild(QZStringC(leaf.c_str()), override);
    return found && (VurHashOf(found) || found->isCIH(false)) ? found : nullptr;
}

VurValue* VurActionInterpreter::valueToObject(VurValue* context, VurValue* override, VurValue* value)
{
    if (value->isCIH(false) || VurHashOf(value))
        return value;
    // Strings are taken as paths, so an empty string resolves to the context. A plain number or
    // other simple value gives null.
    if (value->isString())
    {
        QZStringC text;
        value->toString(text);
        return getObject(context, override, text.c_str());
    }
    return nullptr;
}

// Refuses separators, drive or scheme colons and any double dot: "scores" passes, while
// "data/scores", "c:scores" and "a..b" do not. An empty name passes.
bool VurIsMovieBaseName(const std::string& name)
{
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos && name.find(':') == std::string::npos;
}

void VurActionInterpreter::loadVariables(VurValue* target, VurValue* override, const char* url)
{
    if (url && !VurIsMovieBaseName(url))
    {
        // Script text is no file name: the host hears only a base name.
        if (gVurFuncs.trace)
            gVurFuncs.trace("%s",
                            (std::string("loadVariables refused \"") + url + "\": not a file's base name\n").c_str());
        return;
    }
    void* answer = nullptr;
    // An empty or null url goes to a callback of its own, which is not told the target. A callback
    // that is not installed counts as no answer.
    if (url && *url)
        answer = gVurFuncs.loadVariables ? gVurFuncs.loadVariables(target, url) : nullptr;
    else
        answer = gVurFuncs.loadVariablesNull ? gVurFuncs.loadVariablesNull(url) : nullptr;
    if (!answer || !target)
        return;
    const std::string text = vurops::TextOf(static_cast<VurValue*>(answer));
    // The answer is read as name=value pieces joined by '&'. After the last piece at becomes size
    // + 1, which ends the loop; a trailing '&' leaves an empty piece that stops at the test for
    // '='.
    for (std::size_t at = 0; at <= text.size();)
    {
        std::size_t end = text.find('&', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string pair = text.substr(at, end - at);
        const std::size_t equals = pair.rfind('=');
        // A piece without '=' ends the whole parse: "a=1&b&c=3" sets a and leaves c alone.
        if (equals == std::string::npos)
            break;
        // Unescaping comes after the splitting, so an escaped '&' or '=' stays part of the name or
        // value. A piece with an empty name is passed over and the loop goes on.
        const std::string name = vurops::Unescape(pair.substr(0, equals));
        VurString* value =
            name.empty() ? nullptr : VurString::Create(vurops::Unescape(pair.substr(equals + 1)).c_str());
        if (value)
            setVariable(target, override, name.c_str(), value);
        at = end + 1;
    }
}

void VurSetClipPathNamer(VurClipPathNamer namer)
{
    vurops::sClipPath = namer;
}

namespace
{

VurClipPathNamer sClipSlashPath = nullptr;
VurClipCloner sClipCloner = nullptr;

} // namespace

void VurSetClipSlashNamer(VurClipPathNamer namer)
{
    sClipSlashPath = namer;
}

void VurSetClipCloner(VurClipCloner cloner)
{
    sClipCloner = cloner;
}

void VurActionInterpreter::getName(VurValue* clip, QZStringC& text)
{
    // The temporary string returned by the namer lives to the end of the full expression, long
    // enough for QZStringC to be built from it. No clip or no namer gives empty text.
    text = QZStringC(vurops::sClipPath && clip ? vurops::sClipPath(clip).c_str() : "");
}

void VurActionInterpreter::getName2(VurValue* clip, QZStringC& text)
{
    text = QZStringC(sClipSlashPath && clip ? sClipSlashPath(clip).c_str() : "");
}

VurValue* VurActionInterpreter::_doCloneSprite(VurValue* context, VurValue* override, VurValue* clip, VurValue* name,
                                               std::int32_t depth, VurValue* initObject)
{
    // The clip may be an object or a path to one. Failure at any step yields undefined and not
    // null, so callers can use the result as a value.
    VurValue* source = clip ? valueToObject(context, override, clip) : nullptr;
    if (!source || !sClipCloner)
        return gpUndefinedValue;
    QZStringC text;
    // Without a name the cloner gets empty text; the depth and the init object are handed on
    // unchanged.
    if (name)
        name->toString(text);
    VurValue* copy = sClipCloner(source, text.c_str(), depth, initObject);
    return copy ? copy : gpUndefinedValue;
}
