/* The counting allocator: every call of the malloc family in the program counts, whoever
 * makes it (our code, the C++ library's operator new, Bullet, SQLite, FreeType, SDL).
 * The program's own malloc, calloc, realloc and aligned forms take precedence over the C
 * library's for every shared library too, and hand the work to glibc's internal entry
 * points. Under a sanitizer, which brings its own allocator, the sanitizer's allocation
 * hook counts instead. Linked (as an object library) into the game, every benchmark and
 * every test program. Written in C so that no C++ header's declarations of these
 * functions stand in the way. */
#include <stddef.h>

static long long gTotal;
static __thread long long tThread __attribute__((tls_model("initial-exec")));

static inline void Count(void) {
  __atomic_fetch_add(&gTotal, 1, __ATOMIC_RELAXED);
  ++tThread;
}

long long pl_alloc_total(void) { return __atomic_load_n(&gTotal, __ATOMIC_RELAXED); }
long long pl_alloc_this_thread(void) { return tThread; }

/* GCC names a sanitizer build with a macro, clang with __has_feature. */
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PL_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PL_SANITIZER_ALLOCATOR 1
#endif
#endif

#ifdef PL_SANITIZER_ALLOCATOR

int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                              void (*)(const volatile void*));
static void OnMalloc(const volatile void* p, size_t n) {
  (void)p;
  (void)n;
  Count();
}
static void OnFree(const volatile void* p) { (void)p; }
__attribute__((constructor)) static void InstallHooks(void) {
  __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);
}

#else

void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t n) {
  Count();
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  Count();
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  Count();
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t alignment, size_t n) {
  Count();
  return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
  Count();
  return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return 22; /* EINVAL */
  Count();
  void* p = __libc_memalign(alignment, n);
  if (!p) return 12; /* ENOMEM */
  *out = p;
  return 0;
}

#endif
