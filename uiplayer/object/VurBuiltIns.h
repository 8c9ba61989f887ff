// The objects every script may name without defining them: the nine
// constructor functions of the built-in classes, stored in "_global" with
// their prototypes, the table behind registerClass, and the shared
// function values of the global functions that clips answer for.
#pragma once

#include "uiplayer/value/QZStringC.h"

class VurValue;
class VurNativeFunction;
class VurNativeHash;

// The value of the name "extern", through whose members scripts reach the
// host's variables; shared, never counted.
extern VurValue* gpExternValue;
// The class registration table (made on the first registration).
extern VurNativeHash* gpObjRegistrationHash;
// The global functions' shared values; the interpreter makes them at its
// start-up (setInterval and clearInterval wait for the interval timers).
extern VurNativeFunction* gpCBsetInterval;
extern VurNativeFunction* gpCBclearInterval;
extern VurNativeFunction* gpCBisNaN;
extern VurNativeFunction* gpCBunescape;
extern VurNativeFunction* gpCBescape;
extern VurNativeFunction* gpCBboolean;
extern VurNativeFunction* gpASSetPropFlags;

// The names of the nine constructors in "_global", in the order they are
// made.
extern const char* const kVurBuiltInClassNames[9];

// Makes the constructors, their prototypes and the registration function;
// after the global objects. False when the pool has no memory.
bool _constructBuiltInObjects();
// Drops the registration table and the registration function (the
// constructors go with the collector's clean-all pass).
void VurBuiltInsShutdown();

// registerClass(name, class): true when the table took or removed the name.
VurValue* _gObjRegistrationFunc(VurValue* thisValue, int argc);
// The class registered under a name, or null.
VurValue* VurRegisteredClass(const QZStringC& name);

// A shared function value, rooted and referenced once; Drop gives it up.
VurNativeFunction* VurMakeSharedNative(VurNativeFunction*& cell, VurValue* (*function)(VurValue*, int));
void VurDropSharedNative(VurNativeFunction*& cell);
