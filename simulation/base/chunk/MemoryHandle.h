// Memory handles: a block of bytes together with its size and the heap that
// holds it. Resource files pass their resources around in these.
#pragma once

class QZHeap;

namespace Memory
{

struct HandleNode
{
    int size = 0;           // bytes of the data block
    void* data = nullptr;   // null for an empty handle
    bool ownsBlock = false; // the handle allocated the block and frees it
    QZHeap* heap = nullptr; // holds node and block
};

// A node and, for a non-zero size, a data block of that many bytes (not
// cleared) in the same heap. Null when the node or the block cannot be had,
// or for a negative size.
HandleNode* HAlloc_nodbg(QZHeap* heap, int size);
// Frees the block when the handle owns it, then the node; null is ignored.
void HFree(HandleNode* handle);
// 0 for null.
int HGetSize(const HandleNode* handle);

} // namespace Memory

namespace Memory
{
// Gives the handle a new block of `size` bytes from its heap (none for 0),
// keeping the smaller of the old and new sizes of its bytes; the old block
// is freed when the handle owned it. Answers 0, or -1 when no block could
// be had (the handle is then unchanged).
int HSetSize_nodbg(HandleNode* handle, unsigned int size);
} // namespace Memory
