// Inside the platform layer only: recording the quit request that IsQuitRequested and
// TakeQuitRequest report. A backend's PostQuitRequest records it and then wakes its queue up.
#pragma once

#include <cstdint>

namespace platform::detail {

void RecordQuitRequest(std::int32_t exitCode);

} // namespace platform::detail
