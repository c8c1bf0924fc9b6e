// Inside the platform layer only: recording the quit request that IsQuitRequested and
// TakeQuitRequest report. A backend's PostQuitRequest records it, then wakes its queue up where a
// waiting queue would not look again by itself.
#pragma once

#include <cstdint>

namespace platform::detail {

void RecordQuitRequest(std::int32_t exitCode);

} // namespace platform::detail
