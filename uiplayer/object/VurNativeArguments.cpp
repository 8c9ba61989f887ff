/*
 * Lets native code call function values through a caller installed at start-up, and answers the
 * undefined value while none is set.
 */
#include "uiplayer/object/VurNativeArguments.h"

#include "uiplayer/value/VurSimpleValues.h"

namespace
{

VurFunctionCaller sCaller = nullptr;

} // namespace

void VurSetFunctionCaller(VurFunctionCaller caller)
{
    sCaller = caller;
}

VurValue* VurCallFunctionValue(VurValue* thisObject, VurValue* function, int argc, VurValue* const* arguments)
{
    if (sCaller)
        return sCaller(thisObject, function, argc, arguments);
    return gpUndefinedValue;
}
