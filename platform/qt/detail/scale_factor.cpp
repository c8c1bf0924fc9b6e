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
// Beyond these the screen's size in the toolkit's pixels no longer fits its coordinates, or the
// window shrinks to nothing.
constexpr double kSmallestFactor = 0.01;
constexpr double kLargestFactor = 100;

} // namespace

void IgnoreAScaleFactorThatCannotScale()
{
    const char* value = std::getenv(kScaleFactorVariable);
    if (!value)
        return;
    // Read as the toolkit reads it, so that exactly the values it would use are judged.
    bool isNumber = false;
    const double factor = QByteArray(value).toDouble(&isNumber);
    if (!isNumber || (factor >= kSmallestFactor && factor <= kLargestFactor))
        return;
    std::string line = "hehe-chat: ignoring QT_SCALE_FACTOR=";
    line += value;
    line += ": a scale factor must be a number from 0.01 to 100\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    unsetenv(kScaleFactorVariable);
}

} // namespace platform::detail
