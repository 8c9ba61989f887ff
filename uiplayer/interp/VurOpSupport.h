// What the opcode handlers share across their files: the operand decoder,
// the operand-count check and the text of a value, and the handlers that
// live outside the table's own file.
#pragma once

#include "uiplayer/interp/VurActionInterpreter.h"

#include <cstdint>
#include <string>

namespace vurops
{

// Decodes the instruction whose opcode was just read and moves past it;
// false, with the stream ended, when its operand does not fit.
bool ReadOperand(VurActionInterpreter& interp, LocalContextT& context, vurformat::Instruction& out);
std::uint32_t OperandWord(const LocalContextT& context, const vurformat::Instruction& ins);
// Whether the top n operands are there; a stream that asks for more than it
// pushed is ended.
bool Need(VurActionInterpreter& interp, LocalContextT& context, int n);
std::string TextOf(VurValue* value);
// unescape's decoding: '+' a space, '%' and two hex digits a byte.
std::string Unescape(const std::string& text);
// Integers and floats are never NaN; a string is unless its text reads as a
// number; undefined only under version 7; every other value is.
bool IsNaN(VurValue* value);

// Functions and calls.
void DefineFunction(VurActionInterpreter& interp, LocalContextT& context);
void CallFunction(VurActionInterpreter& interp, LocalContextT& context);
void CallFuncAndPop(VurActionInterpreter& interp, LocalContextT& context);
void CallFuncSetVar(VurActionInterpreter& interp, LocalContextT& context);
void DictCallFuncPop(VurActionInterpreter& interp, LocalContextT& context);
void DictCallFuncSetVar(VurActionInterpreter& interp, LocalContextT& context);
void StoreRegister(VurActionInterpreter& interp, LocalContextT& context);

// Objects, methods and classes.
void CallMethod(VurActionInterpreter& interp, LocalContextT& context);
void CallMethodPop(VurActionInterpreter& interp, LocalContextT& context);
void CallMethodSetVar(VurActionInterpreter& interp, LocalContextT& context);
void DictCallMethodPop(VurActionInterpreter& interp, LocalContextT& context);
void DictCallMethodSetVar(VurActionInterpreter& interp, LocalContextT& context);
void NewObject(VurActionInterpreter& interp, LocalContextT& context);
void NewMethod(VurActionInterpreter& interp, LocalContextT& context);
void Extends(VurActionInterpreter& interp, LocalContextT& context);
void InstanceOf(VurActionInterpreter& interp, LocalContextT& context);
void CastOp(VurActionInterpreter& interp, LocalContextT& context);

// Targets, properties, the clock and the host's commands.
void With(VurActionInterpreter& interp, LocalContextT& context);
void SetTarget(VurActionInterpreter& interp, LocalContextT& context);
void SetTarget2(VurActionInterpreter& interp, LocalContextT& context);
void TargetPath(VurActionInterpreter& interp, LocalContextT& context);
void GetTimer(VurActionInterpreter& interp, LocalContextT& context);
void GetProperty(VurActionInterpreter& interp, LocalContextT& context);
void SetProperty(VurActionInterpreter& interp, LocalContextT& context);
void GetUrl(VurActionInterpreter& interp, LocalContextT& context);
void GetUrl2(VurActionInterpreter& interp, LocalContextT& context);

} // namespace vurops

// Whether v is of the class ctor constructs: its prototype on v's chain (for
// a plain object also among what it implements), or for values without
// members the same kind of value.
bool VurIsObjectOfType(VurValue* v, VurValue* ctor);
