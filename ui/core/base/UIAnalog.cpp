/*
 * Answers movie variable requests with text: "loaded" for the existence check and a decimal number
 * for a stick axis. The constructor registers the names, and GetVariable compares a request with
 * the same table.
 */
#include "ui/core/base/UIAnalog.h"

#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"

#include <cstring>

UIAnalog::ButtonFilter UIAnalog::spButtonFilter = nullptr;

UIAnalog::UIAnalog()
{
    BindCallbacks();
    SetName(kName);
    UIObjectBaseInit();
    for (const char* name : kNames)
        InstallGetVariableCommand(name);
}

UIAnalog::~UIAnalog()
{
    UIObjectBaseClean();
}

char* UIAnalog::GetVariable(const char* name)
{
    // A buffer is allocated for unknown and null names too, which get an empty string; a null
    // answer means that the allocation failed.
    auto* answer = static_cast<char*>(VurHeap()->Malloc(kAnswerSize, 0));
    if (!answer)
        return nullptr;
    answer[0] = 0;
    if (!name)
        return answer;
    if (std::strcmp(name, "UIAnalog_exists") == 0)
    {
        Snprintf(answer, kAnswerSize, "loaded");
        return answer;
    }
    // Names 1 to 4: left X, left Y, right X, right Y.
    for (int i = 1; i < 5; ++i)
    {
        if (std::strcmp(name, kNames[i]) != 0)
            continue;
        // Name 4 gives stick 3 / 2 = 1 and axis 3 % 2 = 1, the right stick's Y.
        const int stick = (i - 1) / 2;
        const int axis = (i - 1) % 2;
        const EController* pad = _pCtrlMan ? _pCtrlMan->GetPlayerController(0) : nullptr;
        const std::uint32_t filter = spButtonFilter ? spButtonFilter() : kNoFilter;
        // Without a controller the stick reads as centred.
        const float value = pad ? pad->GetStick(stick, axis, filter) : 0.0f;
        Snprintf(answer, kAnswerSize, "%f", static_cast<double>(value));
        break;
    }
    return answer;
}
