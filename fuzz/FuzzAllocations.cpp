// The allocation check of every fuzz target (docs/FUZZING.md, "The
// contract each target checks"). While a target runs one input, a single
// request for more than kFuzzAllocationLimit bytes (the lowered storage
// limit plus a fixed allowance for a reader's own buffers) breaks the
// contract: it is printed with the stack and the run aborts, so that the
// CTest replays fail the same way a campaign does (libFuzzer's
// -malloc_limit_mb is set to the same figure).
//
// The check sits in replacements of the global operator new and delete,
// which forward to malloc and free; under a sanitizer a malloc hook checks
// the C allocations (image libraries) as well. Outside a run (libFuzzer's
// own bookkeeping, the replay program reading its files) nothing is checked.
//
// This file also holds the entry point libFuzzer and the replay program
// call: it arms the check around the target's FuzzOneInput.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "FuzzContract.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXA_FUZZ_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(VEXA_FUZZ_SANITIZED)
#define VEXA_FUZZ_SANITIZED 1
#endif
#ifdef VEXA_FUZZ_SANITIZED
// The sanitizer runtime's interface (declared here: g++ installs no
// <sanitizer/...> headers).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*MallocHook)(const volatile void*, size_t),
                                              void (*FreeHook)(const volatile void*));
void __sanitizer_print_stack_trace();
}
#endif

namespace {

using vexa::fuzz::kFuzzAllocationLimit;

/// True while the target runs an input on this thread.
thread_local bool Armed = false;

[[noreturn]] void Refuse(size_t Bytes) {
  Armed = false;  // what follows may allocate
  std::fprintf(stderr,
               "fuzz contract violated: one allocation of %zu bytes, more than the storage limit plus the "
               "allowance (%llu bytes)\n",
               Bytes, static_cast<unsigned long long>(kFuzzAllocationLimit));
#ifdef VEXA_FUZZ_SANITIZED
  __sanitizer_print_stack_trace();
#endif
  std::fflush(stderr);
  std::abort();
}

void Check(size_t Bytes) {
  if (Armed && Bytes > kFuzzAllocationLimit) {
    Refuse(Bytes);
  }
}

/// operator new's loop: malloc, else the new handler, else std::bad_alloc.
void* Allocate(size_t Bytes) {
  Check(Bytes);
  for (;;) {
    if (void* Block = std::malloc(Bytes == 0 ? 1 : Bytes)) {
      return Block;
    }
    const std::new_handler Handler = std::get_new_handler();
    if (Handler == nullptr) {
      throw std::bad_alloc();
    }
    Handler();
  }
}

void* AllocateAligned(size_t Bytes, std::align_val_t Alignment) {
  Check(Bytes);
  const auto Align = static_cast<size_t>(Alignment);
  if (Bytes > SIZE_MAX - Align) {
    throw std::bad_alloc();
  }
  // aligned_alloc wants a multiple of the alignment.
  const size_t Rounded = (Bytes + Align - 1) / Align * Align;
  for (;;) {
    if (void* Block = std::aligned_alloc(Align, Rounded == 0 ? Align : Rounded)) {
      return Block;
    }
    const std::new_handler Handler = std::get_new_handler();
    if (Handler == nullptr) {
      throw std::bad_alloc();
    }
    Handler();
  }
}

template <class TAlloc>
void* AllocateNoThrow(TAlloc&& Alloc) noexcept {
  try {
    return Alloc();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

#ifdef VEXA_FUZZ_SANITIZED
void MallocHook(const volatile void*, size_t Bytes) { Check(Bytes); }
void FreeHook(const volatile void*) {}
[[maybe_unused]] const int HooksInstalled = __sanitizer_install_malloc_and_free_hooks(MallocHook, FreeHook);
#endif

/// Arms the check for the lifetime of the object.
class TArmed {
public:
  TArmed() { Armed = true; }
  ~TArmed() { Armed = false; }
  TArmed(const TArmed&) = delete;
  TArmed& operator=(const TArmed&) = delete;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const TArmed Run;
  return vexa::fuzz::FuzzOneInput(Data, Size);
}

// ---------------------------------------------------------------- replaced operators

void* operator new(size_t Bytes) { return Allocate(Bytes); }
void* operator new[](size_t Bytes) { return Allocate(Bytes); }
void* operator new(size_t Bytes, const std::nothrow_t&) noexcept {
  return AllocateNoThrow([&] { return Allocate(Bytes); });
}
void* operator new[](size_t Bytes, const std::nothrow_t&) noexcept {
  return AllocateNoThrow([&] { return Allocate(Bytes); });
}
void* operator new(size_t Bytes, std::align_val_t Align) { return AllocateAligned(Bytes, Align); }
void* operator new[](size_t Bytes, std::align_val_t Align) { return AllocateAligned(Bytes, Align); }
void* operator new(size_t Bytes, std::align_val_t Align, const std::nothrow_t&) noexcept {
  return AllocateNoThrow([&] { return AllocateAligned(Bytes, Align); });
}
void* operator new[](size_t Bytes, std::align_val_t Align, const std::nothrow_t&) noexcept {
  return AllocateNoThrow([&] { return AllocateAligned(Bytes, Align); });
}

void operator delete(void* Block) noexcept { std::free(Block); }
void operator delete[](void* Block) noexcept { std::free(Block); }
void operator delete(void* Block, size_t) noexcept { std::free(Block); }
void operator delete[](void* Block, size_t) noexcept { std::free(Block); }
void operator delete(void* Block, const std::nothrow_t&) noexcept { std::free(Block); }
void operator delete[](void* Block, const std::nothrow_t&) noexcept { std::free(Block); }
void operator delete(void* Block, std::align_val_t) noexcept { std::free(Block); }
void operator delete[](void* Block, std::align_val_t) noexcept { std::free(Block); }
void operator delete(void* Block, size_t, std::align_val_t) noexcept { std::free(Block); }
void operator delete[](void* Block, size_t, std::align_val_t) noexcept { std::free(Block); }
void operator delete(void* Block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(Block); }
void operator delete[](void* Block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(Block); }
