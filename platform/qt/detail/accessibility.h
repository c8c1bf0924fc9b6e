// Inside the platform layer only: what screen readers and other assistive technology are told
// about the widgets the toolkit cannot describe by itself.
#pragma once

namespace platform::detail {

// Installs the accessible interfaces of the top-level window (a frame named by its title) and of
// the self-drawn label (a label that reads its caption). Call once, after the application object
// exists.
void InstallAccessibleInterfaces();

} // namespace platform::detail
