#include "HostFixture.h"

#include <dlfcn.h>

// The display and GL driver libraries keep allocations to the end; the
// project's suppressions name them. Set here as well as through ctest, so the
// program also runs clean on its own.
extern "C" const char* __lsan_default_options() { return "suppressions=" DASHERS_SOURCE_DIR "/tests/lsan.supp"; }

void HostFixture::SetUpTestSuite() {
  // Keep the software GL driver mapped until exit, so the leak checker can
  // name (and the suppressions skip) what the driver never frees.
  dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
  if (!s_display) s_display = Platform::VirtualDisplay::Acquire(&s_reason);
}
