// The registry of named particle systems beside the effects: a system is a
// named list of emitters, an emitter a list of particles, every record from
// a fixed pool. The pools are never made in this program, so no system ever
// exists: creating one fails and everything else meets a null handle and
// does nothing. The list and pool machinery stays whole so that the
// interface is.
#pragma once

#include <cstdint>

inline constexpr int kLLNameLength = 128;
inline constexpr int kLLTracerDepth = 8;

struct LLNode
{
    // Not from the node pool: never returned to it.
    static constexpr std::uint32_t kNotPooled = 0x80000000u;
    // The list's destroy callback is not called for it.
    static constexpr std::uint32_t kNoCallback = 0x40000000u;

    LLNode* next = nullptr;
    LLNode* prev = nullptr;
    void* data = nullptr;
    std::uint32_t flags = 0;
};

// Called with the node's data field and the node when a node is destroyed.
using LLDestroyCallback = void (*)(void** data, LLNode* node);

struct LList
{
    char name[kLLNameLength + 1];
    int count;
    LLNode* head;
    LLNode* tail;
    LLNode* current;
    LLDestroyCallback destroy;
};

// Fixed blocks handed out from a free list and kept on a used list.
struct MemPoolBlock
{
    MemPoolBlock* next = nullptr;
    MemPoolBlock* prev = nullptr;
    void* memory = nullptr;
};

struct MemPool
{
    MemPoolBlock* freeList = nullptr;
    MemPoolBlock* usedList = nullptr;
    int inUse = 0;
};

struct PSystem
{
    LList* emitters;
};

struct PEmitter
{
    static constexpr std::uint32_t kReset = 0x6;

    LList* particles;
    std::uint32_t stateFlags;
    PSystem* system;
    LLNode* node;
    char name[kLLNameLength + 1];
    void (*clean)(void* user);
    void* user;
};

extern MemPool* g_LLMemPool;
extern MemPool* g_LLNodeMemPool;
extern MemPool* g_pPSystemPool;
extern MemPool* g_pPEmitterPool;
extern MemPool* g_pParticlePool;
extern LLNode* g_LLTracerStack[kLLTracerDepth];
extern int g_LLTracerStackIndex;

extern PSystem* g_pParticleSystem;
extern PSystem* g_pParticleWeatherSystem;
extern PSystem* g_pParticleModelSystem;
extern PSystem* g_pTextParticleSystem;

// 0 on success, -2 when the pool gives nothing.
int LLCreate(LList** list, const char* name, LLDestroyCallback callback);
int LLDestroy(LList** list);
// -1 when 8 positions are saved already.
int LLTracerPush(LList* list);
// -1 when none is saved.
int LLTracerPop(LList* list);
int LLRemoveNode(LList* list, LLNode* node);
int LLDestroyNode(LList* list, LLNode* node);

void* PoolAlloc(MemPool* pool);
void PoolFree(MemPool* pool, void* block);

// -1 when the pool gives nothing: always, in this program.
int PSystemCreate(PSystem** system, const char* name);
void PSystemDestroy(PSystem** system);
void PSystemClean(PSystem* system);
// Moves the system's iterator to its first node without data.
void PSystemIsEmpty(PSystem* system);

void PEmitterReset(PEmitter* emitter);
void PEmitterUnReg(PSystem* system, PEmitter* emitter);
void PEmitterDestroy(PEmitter** emitter);
