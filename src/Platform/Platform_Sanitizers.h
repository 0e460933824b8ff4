// Whether the build runs under a sanitizer that brings its own allocator: memory the engine would
// otherwise carve or tune itself is then left to it, so it still sees every block.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
constexpr bool PLATFORM_SANITIZED_ALLOCATOR = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool PLATFORM_SANITIZED_ALLOCATOR = true;
#else
constexpr bool PLATFORM_SANITIZED_ALLOCATOR = false;
#endif
#else
constexpr bool PLATFORM_SANITIZED_ALLOCATOR = false;
#endif
