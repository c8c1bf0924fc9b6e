// Inside the Qt backend only: checking the toolkit's scale factor before it is read.
#include "platform/qt/detail/scale_factor.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <QByteArray>

namespace platform::detail {

namespace {
constexpr char kScaleFactorVariable[] = "QT_SCALE_FACTOR";
}

void IgnoreAScaleFactorThatCannotScale()
{
    const char* value = std::getenv(kScaleFactorVariable);
    if (!value)
        return;
    // Read as the toolkit reads it, so that exactly the values it would use are judged.
    bool isNumber = false;
    const double factor = QByteArray(value).toDouble(&isNumber);
    if (!isNumber || (std::isfinite(factor) && factor > 0))
        return;
    std::string line = "hehe-chat: ignoring QT_SCALE_FACTOR=";
    line += value;
    line += ": a scale factor must be a positive number\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    unsetenv(kScaleFactorVariable);
}

} // namespace platform::detail
