// Whether the build runs under AddressSanitizer or ThreadSanitizer. gcc says so with
// __SANITIZE_ADDRESS__ and __SANITIZE_THREAD__, clang only through __has_feature(address_sanitizer)
// and __has_feature(thread_sanitizer); every check of the build goes through these macros (1 or 0),
// usable in #if.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define PLATFORM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLATFORM_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef PLATFORM_ADDRESS_SANITIZER
#define PLATFORM_ADDRESS_SANITIZER 0
#endif

#if defined(__SANITIZE_THREAD__)
#define PLATFORM_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PLATFORM_THREAD_SANITIZER 1
#endif
#endif
#ifndef PLATFORM_THREAD_SANITIZER
#define PLATFORM_THREAD_SANITIZER 0
#endif

// The sanitizer brings its own allocator: memory the engine would otherwise carve or tune itself is
// then left to it, so it still sees every block.
constexpr bool PLATFORM_SANITIZED_ALLOCATOR = PLATFORM_ADDRESS_SANITIZER != 0;
