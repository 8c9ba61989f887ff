// The directory of a packed archive held in memory: the kind of header, the
// number of entries, and lookups by name (ignoring case) or index. The packed
// files themselves are never touched; callers read them at the offset and
// size found.
//
// Every function takes the number of bytes the caller actually holds from the
// header on (`available`): the header's own size field comes from the file and
// is never trusted beyond that.
#pragma once

#include <cstdint>

int BIG_typeofheader(const void* header, unsigned long available);
unsigned BIG_sizeofheader(const void* header, unsigned long available);
int BIG_count(const void* header, unsigned long available);
// 8 when the last eight bytes of the header are a trailer (a letter, three
// digits and a 32-bit value), else 0.
int BIG_debuginfo(const void* header, unsigned long available, int* version, unsigned* value);
// By name when `name` is given (the index found is stored through `index`),
// else by the index in *index. Answers the entry's name inside the header, or
// null with offset and size set to 0.
const char* BIG_locateentryz(const void* header, unsigned long available, const char* name, int* index, int* offset,
                             int* size);
const char* BIG_locateentry(const void* header, unsigned long available, const char* name, int* index, int* offset,
                            int* size);
int BIG_stricmp(const char* a, const char* b);
// Big-endian unsigned value of n bytes: n from 1 to 4, else 0.
unsigned getm(const void* p, int n);
// As getm for n up to 4; wider fields keep their last four bytes as the low
// word and the bytes before them as the high word.
std::uint64_t getm64(const void* p, int n);
