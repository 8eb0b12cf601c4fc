// Heap allocations per frame over a run of the whole piece (anaglyph at 60 fps unless
// given: bench_frame_allocations [fps] [mono]). Every malloc/calloc/realloc and
// operator new of the process is counted and sorted by its call stack: made on behalf
// of the GL library (a frame of the renderer or its shader compiler on the stack, or a
// renderer thread) or by our own code. Our own code must allocate nothing in a frame
// after the first frame of each scene; the renderer's own allocations are shown apart.
// ZENTRIVO_ALLOC_TRACE=1 prints the stacks of the first allocations of our own.
#include <link.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "bench/support/demo_harness.h"

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

namespace {

std::atomic<bool> counting{false};
std::atomic<long long> ownCalls{0};
std::atomic<long long> glCalls{0};
thread_local bool inside = false;
bool tracing = false;
std::atomic<int> tracesLeft{0};

// True when a frame of the GL library is on the stack.
bool forTheRenderer(void* const* stack, int depth);

// Whether an address lies in the GL library, in our program, or elsewhere (C and C++
// runtimes, which allocate for whoever called them).
enum class Owner { Renderer, Program, Runtime };

// The loaded objects' address ranges, taken once after start-up (dladdr is far too slow
// for every allocation: it searches the symbols of the huge shader compiler library).
struct Range {
  uintptr_t begin, end;
  Owner owner;
};
Range ranges[4096];
int rangeCount = 0;

Owner classify(const char* name) {
  if (std::strstr(name, "_dri.so") || std::strstr(name, "libLLVM") || std::strstr(name, "libGL") ||
      std::strstr(name, "libgallium") || std::strstr(name, "libglapi") || std::strstr(name, "libEGL")) {
    return Owner::Renderer;
  }
  if (name[0] == '\0' || std::strstr(name, "bench_frame_allocations")) return Owner::Program;
  return Owner::Runtime;
}

int addRanges(dl_phdr_info* info, size_t, void*) {
  Owner owner = classify(info->dlpi_name != nullptr ? info->dlpi_name : "");
  for (int i = 0; i < info->dlpi_phnum && rangeCount < 4096; ++i) {
    const auto& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
    ranges[rangeCount++] = {begin, begin + segment.p_memsz, owner};
  }
  return 0;
}

Owner ownerOf(void* address) {
  auto at = reinterpret_cast<uintptr_t>(address);
  for (int i = 0; i < rangeCount; ++i) {
    if (at >= ranges[i].begin && at < ranges[i].end) return ranges[i].owner;
  }
  return Owner::Runtime;
}

// Counts one allocation by whose it is: the direct caller decides when it is the GL
// library; otherwise the whole stack is looked at.
void note(void* caller) {
  if (!counting.load(std::memory_order_relaxed) || inside) return;
  inside = true;
  if (ownerOf(caller) == Owner::Renderer) {
    ++glCalls;
    inside = false;
    return;
  }
  void* stack[48];
  int depth = backtrace(stack, 48);
  if (forTheRenderer(stack, depth)) {
    ++glCalls;
  } else {
    ++ownCalls;
    if (tracing && tracesLeft.fetch_sub(1) > 0) {
      (void)!write(2, "-- allocation of our own in a frame:\n", 37);
      backtrace_symbols_fd(stack, depth, 2);
    }
  }
  inside = false;
}

bool forTheRenderer(void* const* stack, int depth) {
  for (int i = 2; i < depth; ++i) {
    if (ownerOf(stack[i]) == Owner::Renderer) return true;
  }
  return false;
}

}  // namespace

// ---- counting allocators ----------------------------------------------------------------

extern "C" void* malloc(size_t size) {
  note(__builtin_return_address(0));
  return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
  note(__builtin_return_address(0));
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* block, size_t size) {
  note(__builtin_return_address(0));
  return __libc_realloc(block, size);
}
extern "C" void free(void* block) { __libc_free(block); }

void* operator new(size_t size) {
  note(__builtin_return_address(0));
  void* block = __libc_malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  note(__builtin_return_address(0));
  return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { __libc_free(block); }
void operator delete[](void* block) noexcept { __libc_free(block); }
void operator delete(void* block, size_t) noexcept { __libc_free(block); }
void operator delete[](void* block, size_t) noexcept { __libc_free(block); }

int main(int argc, char** argv) {
  double fps = argc > 1 ? std::atof(argv[1]) : 60.0;
  bool anaglyph = !(argc > 2 && std::strcmp(argv[2], "mono") == 0);
  void* warm[4];
  backtrace(warm, 4);   // loads the unwinder before counting starts
  bench::openDemo(anaglyph);
  dl_iterate_phdr(addRanges, nullptr);
  const auto& scenes = bench::sceneStretches();
  struct Tally {
    long long frames = 0;
    long long firstOwn = 0, firstGl = 0;
    long long laterOwn = 0, laterGl = 0;
    long long framesWithOwn = 0;
  };
  std::vector<Tally> tallies(scenes.size());
  size_t scene = 0;
  bool firstOfScene = true;
  tracesLeft = 6;
  bool ended = false;
  for (long long k = 0; !ended; ++k) {
    double t = k / fps;
    while (scene + 1 < scenes.size() && t >= scenes[scene + 1].from) {
      ++scene;
      firstOfScene = true;
    }
    ownCalls = 0;
    glCalls = 0;
    tracing = !firstOfScene && std::getenv("ZENTRIVO_ALLOC_TRACE") != nullptr;
    counting = true;
    ended = bench::demoFrame(t);
    counting = false;
    Tally& tally = tallies[scene];
    ++tally.frames;
    if (firstOfScene) {
      tally.firstOwn += ownCalls;
      tally.firstGl += glCalls;
      firstOfScene = false;
    } else {
      tally.laterOwn += ownCalls;
      tally.laterGl += glCalls;
      if (ownCalls > 0) ++tally.framesWithOwn;
    }
  }
  FILE* out = bench::out();
  std::fprintf(out, "heap allocations per frame over the whole piece (%s, %.3f fps)\n",
               anaglyph ? "anaglyph" : "mono", fps);
  std::fprintf(out, "%-18s %7s %9s %12s %14s %9s %12s\n", "scene", "frames", "own 1st",
               "own later/fr", "frames w/ own", "GL 1st", "GL later/fr");
  bool clean = true;
  for (size_t s = 0; s < scenes.size(); ++s) {
    const Tally& t = tallies[s];
    double later = t.frames > 1 ? static_cast<double>(t.frames - 1) : 1.0;
    std::fprintf(out, "%-18s %7lld %9lld %12.2f %14lld %9lld %12.2f\n", scenes[s].name, t.frames,
                 t.firstOwn, t.laterOwn / later, t.framesWithOwn, t.firstGl, t.laterGl / later);
    if (t.laterOwn > 0) clean = false;
  }
  std::fprintf(out, "%s\n", clean ? "our code allocates nothing in a frame after the first of its scene"
                                  : "OUR CODE ALLOCATES in frames after the first of their scene");
  return clean ? 0 : 1;
}
