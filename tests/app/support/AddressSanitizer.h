#pragma once
// QUILLON_ADDRESS_SANITIZER is 1 in a build with ASan: gcc names it with
// __SANITIZE_ADDRESS__, clang answers __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define QUILLON_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLON_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef QUILLON_ADDRESS_SANITIZER
#define QUILLON_ADDRESS_SANITIZER 0
#endif
