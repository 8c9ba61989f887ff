// What a script call costs: factorial(10) as ten nested calls of the older
// definition form (arguments as locals in frame stacks), and the same with
// the register form (the argument in a register, no frame stack), each
// called from native code while its movie is loaded.
#include "tests/support/uiplayer/VurScriptRun.h"
#include "uiplayer/object/VurNativeArguments.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurValueSystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

const char kLocals[] = R"(frame
action {
definefunction fact (n) {
  pushstringgetvar "n"
  push 2
  lessthan
  branchiffalse recurse
  push 1
  return
recurse:
  pushstringgetvar "n"
  pushstringgetvar "n"
  push 1
  subtract
  push 1, "fact"
  callfunction
  multiply
  return
}
}
)";

const char kRegisters[] = R"(frame
action {
definefunction2 fact (r1 n) count 2 {
  push r:1
  push 2
  lessthan
  branchiffalse recurse
  push 1
  return
recurse:
  push r:1
  push r:1
  push 1
  subtract
  push 1, "fact"
  callfunction
  multiply
  return
}
}
)";

void Factorial(benchmark::State& state, const char* source)
{
    VurScriptRun run;
    run.whileLoaded = [&] {
        VurValue* fact = static_cast<VurObject*>(run.target)->Hash().Lookup(QZStringC("fact"));
        VurValue* ten = VurInteger::Create(10);
        ten->AddRef();
        for (auto _ : state)
        {
            VurValue* result = VurCallFunctionValue(run.target, fact, 1, &ten);
            benchmark::DoNotOptimize(result->toInteger());
            result->Release();
            VurReleaseQueuedValues();
        }
        ten->Release();
    };
    run.Run(source);
}

void BM_FactorialWithLocals(benchmark::State& state)
{
    Factorial(state, kLocals);
}
BENCHMARK(BM_FactorialWithLocals);

void BM_FactorialWithRegisters(benchmark::State& state)
{
    Factorial(state, kRegisters);
}
BENCHMARK(BM_FactorialWithRegisters);

} // namespace
