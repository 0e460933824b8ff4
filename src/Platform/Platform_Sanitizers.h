// Whether the build runs under AddressSanitizer. gcc says so with __SANITIZE_ADDRESS__, clang only
// through __has_feature(address_sanitizer); every check of the build goes through this one macro
// (1 or 0), usable in #if.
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

// The sanitizer brings its own allocator: memory the engine would otherwise carve or tune itself is
// then left to it, so it still sees every block.
constexpr bool PLATFORM_SANITIZED_ALLOCATOR = PLATFORM_ADDRESS_SANITIZER != 0;
