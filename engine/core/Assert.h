#pragma once
// The assertion tier: a caller's programming mistake (reading the value of a failed result,
// dereferencing an empty reference, using a component whose object is gone) stops the program at
// once with the place and a message, instead of running on into undefined behaviour.
// Active in Debug and sanitizer builds; compiled out where NDEBUG is defined (Release), where the
// condition is not evaluated. Faults of input or authored data are never asserted: they are
// errors (Result) or logged faults.

#ifdef NDEBUG
#define PELL_ASSERT(condition, message) \
    do {                                \
        (void)sizeof(!(condition));     \
    } while (false)
#else
#define PELL_ASSERT(condition, message)                                               \
    do {                                                                              \
        if (!(condition)) ::engine::detail::AssertFailed(#condition, (message), __FILE__, __LINE__); \
    } while (false)
#endif

namespace engine::detail {
// Prints "file:line: assertion failed (condition): message" to stderr and aborts.
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace engine::detail
