// The movies' variable names and values as the UI's router answers them:
// "uidb:" reads and writes of the UIDB store and "qd:" reads of quick-data
// texts, in any order, the store started and shut down between them. The
// data is names and values, one a line. An answer is null or a terminated
// text inside its buffer, an integer read is a number, and every text record
// of the store stays within its 63 units.
#include "fuzz/FuzzOps.h"

#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/text/UIDB.h"
#include "ui/core/text/UIDBTarget.h"
#include "ui/core/text/UIQDTarget.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using fuzzops::Check;

std::vector<std::string> Lines(const std::vector<std::uint8_t>& data)
{
    std::vector<std::string> lines(1);
    for (std::uint8_t byte : data)
    {
        if (byte == '\n')
            lines.emplace_back();
        else if (byte != 0)
            lines.back().push_back(static_cast<char>(byte));
    }
    return lines;
}

void CheckAnswer(const std::string& name, char* answer)
{
    if (!answer)
        return;
    const std::size_t length = strnlen(answer, UIQDTarget::kAnswerSize);
    Check(length < UIQDTarget::kAnswerSize, "an answer ends inside its buffer", static_cast<long long>(length));
    if (name.rfind("uidb:i", 0) == 0)
    {
        char* end = nullptr;
        std::strtol(answer, &end, 10);
        Check(end != answer && *end == 0, "an integer read is a number");
    }
    TavsVurFreeFunc(answer);
}

void CheckStore()
{
    if (!UIDB::IsInitialized())
        return;
    const UIDBData::Record* table = UIDB::GetTable();
    for (int i = 0; i < UIDB::kRecordCount; ++i)
        if (table[i].type == UIDBData::kTypeString)
        {
            int units = 0;
            while (units < UIDB::kStringUnits && table[i].value.s[units])
                ++units;
            Check(units < UIDB::kStringUnits, "a text record holds at most 63 units", i);
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    static UIRouter router;
    static UIDBTarget store;
    static UIQDTarget quickdata;
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    const std::vector<std::string> lines = Lines(input.data);
    UIDB::UIDBInit();
    fuzzops::Ops ops(input.ops);
    while (!ops.Done())
    {
        const std::uint8_t op = ops.Byte();
        const std::string& name = lines[ops.Byte() % lines.size()];
        switch (op % 3)
        {
        case 0:
            CheckAnswer(name, router.GetVariable(name.c_str()));
            break;
        case 1:
            router.SetVariable(name.c_str(), lines[ops.Byte() % lines.size()].c_str());
            CheckStore();
            break;
        default:
            if (UIDB::IsInitialized())
                UIDB::UIDBShutdown();
            else
                UIDB::UIDBInit();
            break;
        }
    }
    CheckStore();
    UIDB::UIDBShutdown();
    return 0;
}
