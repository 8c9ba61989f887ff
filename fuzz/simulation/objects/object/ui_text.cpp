// Player texts with dollar tokens, as tables hold them and players type names
// into them: filling the tokens must end, and must read nothing outside the
// text and the frame. The first byte gives the frame's local count, the
// second the placeholder mode, the next sixteen the locals; the rest is the
// text, two bytes a character.
#include "simulation/objects/object/cXObject.h"

#include <cstdint>

namespace
{

class Speaker : public cXObject
{
public:
    Speaker() : cXObject(nullptr) {}
    ~Speaker() override { mReleased = true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kHeader = 2 + 2 * 8;
    if (size < kHeader)
        return 0;
    Speaker speaker;
    speaker.TreeTav::Initialize(4, speaker.GetTemps());
    StackElem* frame = speaker.GetStack().GetNewFrame();
    if (!frame)
        return 0;
    frame->SetNbLocals(data[0] % 9);
    for (int i = 0; i < frame->GetNbLocals(); ++i)
        frame->locals[i] = static_cast<short>(data[2 + 2 * i] | (data[3 + 2 * i] << 8));
    BString2 text;
    for (std::size_t at = kHeader; at + 1 < size; at += 2)
        text.append(static_cast<unsigned short>(data[at] | (data[at + 1] << 8)), 1);
    short person = 0;
    ObjSelector* selector = nullptr;
    speaker.ParseUIString(text, frame, &person, &selector, (data[1] & 1) != 0, false);
    return 0;
}
