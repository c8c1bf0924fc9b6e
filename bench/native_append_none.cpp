// No system control to compare with: the in-memory backend's build of the send benchmark.
#include "native_append.h"

namespace bench {

const char* NativeControlName()
{
    return nullptr;
}

double NativeAppendMilliseconds(std::string_view, std::string_view, int)
{
    return 0;
}

} // namespace bench
