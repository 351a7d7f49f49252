/*
 * Acquires the suite's shared display unless one is already held.
 */
#include "HostFixture.h"

void HostFixture::SetUpTestSuite() {
  if (!s_display) s_display = Platform::VirtualDisplay::Acquire(&s_reason);
}
