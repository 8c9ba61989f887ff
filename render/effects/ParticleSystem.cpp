/*
 * Hands out fixed records from pools and builds doubly linked lists on them: a system owns a list
 * of emitters and an emitter a list of particles. Destruction runs from the top down, with
 * LLDestroy emptying a list and the list's callback releasing what each node carries. An emitter
 * and its list node point at each other, so PEmitterUnReg breaks that link before the emitter's
 * record goes back. The pools are shared globals that start null, and a null pool yields no
 * record, so every create call has to be checked.
 */
#include "render/effects/ParticleSystem.h"

#include <cstring>

MemPool* g_LLMemPool = nullptr;
MemPool* g_LLNodeMemPool = nullptr;
MemPool* g_pPSystemPool = nullptr;
MemPool* g_pPEmitterPool = nullptr;
MemPool* g_pParticlePool = nullptr;
// One stack shared by all lists, with the index at the next free slot. A pop writes the top entry
// into whichever list it is given, so pushes and pops must nest.
LLNode* g_LLTracerStack[kLLTracerDepth] = {};
int g_LLTracerStackIndex = 0;

PSystem* g_pParticleSystem = nullptr;
PSystem* g_pParticleWeatherSystem = nullptr;
PSystem* g_pParticleModelSystem = nullptr;
PSystem* g_pTextParticleSystem = nullptr;

namespace
{

// A block without a predecessor is taken to be the first one, so the head passed in must be that
// of the list the block is really on. Otherwise the wrong list loses its head.
void Unlink(MemPoolBlock*& head, MemPoolBlock* block)
{
    if (block->prev)
        block->prev->next = block->next;
    else
        head = block->next;
    if (block->next)
        block->next->prev = block->prev;
    block->next = block->prev = nullptr;
}

void PushFront(MemPoolBlock*& head, MemPoolBlock* block)
{
    block->prev = nullptr;
    block->next = head;
    if (head)
        head->prev = block;
    head = block;
}

// The emitter list's callback: the node's data is the emitter.
void DestroyEmitterNode(void** data, LLNode*)
{
    PEmitterDestroy(reinterpret_cast<PEmitter**>(data));
}

// The particle list's callback: a particle goes back to its pool.
void FreeParticleNode(void** data, LLNode*)
{
    PoolFree(g_pParticlePool, *data);
    *data = nullptr;
}

} // namespace

// Takes the first free block, so the cost does not grow with the pool. The memory is not cleared
// and may still hold an earlier record, so callers set up every field they rely on.
void* PoolAlloc(MemPool* pool)
{
    if (!pool || !pool->freeList)
        return nullptr;
    MemPoolBlock* block = pool->freeList;
    Unlink(pool->freeList, block);
    PushFront(pool->usedList, block);
    ++pool->inUse;
    return block->memory;
}

// The caller has the memory and not its block, so the used list is searched for it. A pointer from
// elsewhere, or one already given back, matches nothing and leaves the pool as it was.
void PoolFree(MemPool* pool, void* memory)
{
    if (!pool || pool->inUse <= 0 || !memory)
        return;
    for (MemPoolBlock* block = pool->usedList; block; block = block->next)
    {
        if (block->memory != memory)
            continue;
        Unlink(pool->usedList, block);
        PushFront(pool->freeList, block);
        --pool->inUse;
        // The loop must end here: the block now sits on the free list, and its next pointer would
        // lead the search there.
        return;
    }
}

int LLCreate(LList** list, const char* name, LLDestroyCallback callback)
{
    if (!list)
        return -1;
    auto* made = static_cast<LList*>(PoolAlloc(g_LLMemPool));
    if (!made)
        return -2;
    // Clears what an earlier list left in the record, which also makes the new list empty.
    std::memset(made, 0, sizeof *made);
    // strncpy adds no terminator when the name has 128 characters or more. The field is one byte
    // longer and was just zeroed, so the name still ends properly.
    if (name)
        std::strncpy(made->name, name, kLLNameLength);
    made->destroy = callback;
    *list = made;
    return 0;
}

int LLTracerPush(LList* list)
{
    if (!list || g_LLTracerStackIndex >= kLLTracerDepth)
        return -1;
    g_LLTracerStack[g_LLTracerStackIndex++] = list->current;
    return 0;
}

int LLTracerPop(LList* list)
{
    if (!list || g_LLTracerStackIndex <= 0)
        return -1;
    list->current = g_LLTracerStack[--g_LLTracerStackIndex];
    return 0;
}

// Only unlinks: the node and its data stay with the caller. The node must be on this list, as that
// is not checked.
int LLRemoveNode(LList* list, LLNode* node)
{
    if (!list || !node)
        return -1;
    if (node->prev)
        node->prev->next = node->next;
    if (node->next)
        node->next->prev = node->prev;
    if (list->head == node)
        list->head = node->next;
    if (list->tail == node)
        list->tail = node->prev;
    // Moves the iterator on so that it does not stay on a removed node. With nodes A, B, C and the
    // iterator on B, removing B leaves it on C; removing C then leaves it null.
    if (list->current == node)
        list->current = node->next;
    if (list->count > 0)
        --list->count;
    node->next = node->prev = nullptr;
    return 0;
}

int LLDestroyNode(LList* list, LLNode* node)
{
    if (LLRemoveNode(list, node) != 0)
        return -1;
    // Runs while the node is still intact, as the callback is given the address of its data field
    // and can clear it.
    if (list->destroy && node->data && !(node->flags & LLNode::kNoCallback))
        list->destroy(&node->data, node);
    if (!(node->flags & LLNode::kNotPooled))
        PoolFree(g_LLNodeMemPool, node);
    return 0;
}

int LLDestroy(LList** list)
{
    if (!list || !*list)
        return -1;
    LList* doomed = *list;
    // The push fails when the stack is full. Popping anyway would take a position that belongs to
    // another list, so the result is remembered.
    const bool saved = LLTracerPush(doomed) == 0;
    // Reads the head afresh each time instead of following next, because the node just destroyed
    // has had its links cleared.
    while (doomed->head)
        LLDestroyNode(doomed, doomed->head);
    if (saved)
        LLTracerPop(doomed);
    PoolFree(g_LLMemPool, doomed);
    *list = nullptr;
    return 0;
}

// The handle is written only on success. A failure is -1 when there is no system record and -2
// when there is no list record.
int PSystemCreate(PSystem** system, const char* name)
{
    if (!system)
        return -1;
    auto* made = static_cast<PSystem*>(PoolAlloc(g_pPSystemPool));
    if (!made)
        return -1;
    made->emitters = nullptr;
    const int answer = LLCreate(&made->emitters, name, DestroyEmitterNode);
    if (answer != 0)
    {
        PoolFree(g_pPSystemPool, made);
        return answer;
    }
    *system = made;
    return 0;
}

void PSystemDestroy(PSystem** system)
{
    if (!system || !*system)
        return;
    // The list goes first, since its pointer is kept in the record that is freed next.
    LLDestroy(&(*system)->emitters);
    PoolFree(g_pPSystemPool, *system);
    *system = nullptr;
}

// Gives particles and nodes straight back to their pools without the list's callback. The list
// itself stays, empty, so the emitter can be filled again.
void PEmitterReset(PEmitter* emitter)
{
    if (!emitter)
        return;
    if (LList* particles = emitter->particles)
    {
        while (LLNode* node = particles->head)
        {
            LLRemoveNode(particles, node);
            PoolFree(g_pParticlePool, node->data);
            node->data = nullptr;
            if (!(node->flags & LLNode::kNotPooled))
                PoolFree(g_LLNodeMemPool, node);
        }
    }
    emitter->stateFlags |= PEmitter::kReset;
}

// Empties the system but keeps it and its list usable, unlike PSystemDestroy. The emitter's own
// clean hook runs after its particles are gone and before it is unregistered.
void PSystemClean(PSystem* system)
{
    if (!system || !system->emitters)
        return;
    LList* list = system->emitters;
    while (LLNode* node = list->head)
    {
        auto* emitter = static_cast<PEmitter*>(node->data);
        if (!emitter)
        {
            // A node without an emitter has nothing to clean; it goes.
            LLDestroyNode(list, node);
            continue;
        }
        PEmitterReset(emitter);
        if (emitter->clean)
            emitter->clean(emitter->user);
        PEmitterUnReg(system, emitter);
        // An emitter that did not know its node leaves it behind.
        if (list->head == node)
        {
            node->flags |= LLNode::kNoCallback;
            LLDestroyNode(list, node);
        }
        PEmitterDestroy(&emitter);
    }
}

// Despite the name it returns nothing: the answer is left in the list's iterator, which is null
// when every node has data or there are no nodes.
void PSystemIsEmpty(PSystem* system)
{
    if (!system || !system->emitters)
        return;
    LList* list = system->emitters;
    LLNode* node = list->head;
    while (node && node->data)
        node = node->next;
    list->current = node;
}

void PEmitterUnReg(PSystem* system, PEmitter* emitter)
{
    if (!system || !emitter || !emitter->node || !system->emitters)
        return;
    // Without this flag the list's callback would destroy the emitter, which is only meant to
    // leave the system here and may still be in use.
    emitter->node->flags |= LLNode::kNoCallback;
    LLDestroyNode(system->emitters, emitter->node);
    // With the link cleared, a second call returns at once, so PEmitterDestroy can call this for
    // an emitter that has already left.
    emitter->node = nullptr;
    emitter->system = nullptr;
}

void PEmitterDestroy(PEmitter** emitter)
{
    if (!emitter || !*emitter)
        return;
    PEmitter* doomed = *emitter;
    // Must come before the record is freed, or the system's list would keep a node pointing at a
    // record that is back in the pool.
    PEmitterUnReg(doomed->system, doomed);
    if (doomed->particles)
    {
        // Set here so that the particles go back to the particle pool whatever callback the list
        // was created with.
        doomed->particles->destroy = FreeParticleNode;
        LLDestroy(&doomed->particles);
    }
    doomed->name[0] = '\0';
    PoolFree(g_pPEmitterPool, doomed);
    *emitter = nullptr;
}
