// Read before every source file of the libraries above the host layer (the
// build force-includes it): the C library's printing, files, heap, clock and
// threads are reached only through the program's own services, and a call
// that slips past them fails to compile with a name that says what to use.
// The host layer (platform/), the tools, the tests, the benchmarks, the fuzz
// targets and the program's entry (app/) are built without it.
#pragma once

// The standard headers that themselves call these functions are read first,
// so that only the program's own code meets the names below.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#if __has_include(<mm_malloc.h>)
#include <mm_malloc.h> // the vector intrinsics' aligned allocation
#endif

// Formatted printing: foundation/text/Printf.h.
#define printf(...) printf_is_not_used_here__call_Printf_of_foundation_Printf_h(__VA_ARGS__)
#define fprintf(...) fprintf_is_not_used_here__call_Printf_of_foundation_Printf_h(__VA_ARGS__)
#define sprintf(...) sprintf_is_not_used_here__call_Snprintf_of_foundation_Printf_h(__VA_ARGS__)
#define snprintf(...) snprintf_is_not_used_here__call_Snprintf_of_foundation_Printf_h(__VA_ARGS__)
#define vsnprintf(...) vsnprintf_is_not_used_here__call_Vsnprintf_of_foundation_Printf_h(__VA_ARGS__)
#define puts(...) puts_is_not_used_here__call_Printf_of_foundation_Printf_h(__VA_ARGS__)

// Files: EFile through the file system (foundation/io/EFileSystem.h), the disc
// and the flash through their console interfaces.
#define fopen(...) fopen_is_not_used_here__open_an_EFile_through_foundation_EFileSystem_h(__VA_ARGS__)

// Memory: the named heaps (foundation/memory/QZHeap.h) and plain new.
#define malloc(...) malloc_is_not_used_here__allocate_from_a_QZHeap_or_with_new(__VA_ARGS__)
#define calloc(...) calloc_is_not_used_here__allocate_from_a_QZHeap_or_with_new(__VA_ARGS__)
#define realloc(...) realloc_is_not_used_here__allocate_from_a_QZHeap_or_with_new(__VA_ARGS__)

// Time: EClock (engine/core/EClock.h), the console's time base (OSGetTime) and
// calendar (foundation/thread/DateTime.h).
#define time(...) time_is_not_used_here__use_EClock_OSGetTime_or_DateTime(__VA_ARGS__)

// Threads and locks: EThread (foundation/thread/EThread.h) and the sync objects of
// foundation/thread/ESyncObject.h.
#define pthread_create(...) pthread_create_is_not_used_here__use_EThread(__VA_ARGS__)
#define pthread_join(...) pthread_join_is_not_used_here__use_EThread(__VA_ARGS__)
#define pthread_detach(...) pthread_detach_is_not_used_here__use_EThread(__VA_ARGS__)
#define pthread_self(...) pthread_self_is_not_used_here__use_EThread(__VA_ARGS__)
#define pthread_mutex_init(...) pthread_mutex_init_is_not_used_here__use_EMutex(__VA_ARGS__)
#define pthread_mutex_lock(...) pthread_mutex_lock_is_not_used_here__use_EMutex(__VA_ARGS__)
#define pthread_mutex_unlock(...) pthread_mutex_unlock_is_not_used_here__use_EMutex(__VA_ARGS__)
#define pthread_mutex_destroy(...) pthread_mutex_destroy_is_not_used_here__use_EMutex(__VA_ARGS__)
#define pthread_cond_init(...) pthread_cond_init_is_not_used_here__use_ESemaphore(__VA_ARGS__)
#define pthread_cond_wait(...) pthread_cond_wait_is_not_used_here__use_ESemaphore(__VA_ARGS__)
#define pthread_cond_signal(...) pthread_cond_signal_is_not_used_here__use_ESemaphore(__VA_ARGS__)
#define pthread_cond_broadcast(...) pthread_cond_broadcast_is_not_used_here__use_ESemaphore(__VA_ARGS__)
