// Compiled into every test program (not the support library, since the
// sanitizer runtime's weak references would not pull it out of an archive).
// System display, D-Bus and GL driver libraries keep allocations to the end;
// the suppressions file names them so that leak checks stay on for our code.
extern "C" const char* __lsan_default_options() { return "suppressions=" DASHERS_SOURCE_DIR "/tests/lsan.supp"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
