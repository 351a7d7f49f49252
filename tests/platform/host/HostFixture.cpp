#include "HostFixture.h"

#include <dlfcn.h>

void HostFixture::SetUpTestSuite() {
  // Keep the software GL driver mapped until exit, so the leak checker can
  // name (and the suppressions skip) what the driver never frees.
  dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
  if (!s_display) s_display = Platform::VirtualDisplay::Acquire(&s_reason);
}
