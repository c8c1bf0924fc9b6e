// Inside the Qt backend only: bringing the program onto the accessibility bus when a screen reader
// starts after it.
#pragma once

namespace platform::detail {

// The toolkit asks the session bus once, as it starts, whether assistive technology is wanted,
// and never again. Held while the application object is made, this guard finds the toolkit's
// link to the accessibility bus among the objects made meanwhile, so that it can be asked to
// look again later.
class ScopedAccessibilityLinkSearch
{
public:
    ScopedAccessibilityLinkSearch();
    ~ScopedAccessibilityLinkSearch();
    ScopedAccessibilityLinkSearch(const ScopedAccessibilityLinkSearch&) = delete;
    ScopedAccessibilityLinkSearch& operator=(const ScopedAccessibilityLinkSearch&) = delete;
};

// Follows the session bus's accessibility status (org.a11y.Status) from a moment after start-up
// on; when it says assistive technology is wanted and the program is not on the accessibility bus
// yet, the toolkit's link is asked to look again and comes onto it. Nothing is done at once, so
// start-up costs no more. Does nothing where the link was not found (no session bus, a platform
// without the toolkit's bridge, or a bus address given in AT_SPI_BUS_ADDRESS, which the toolkit
// takes at once).
void FollowAccessibilityStatus();

} // namespace platform::detail
