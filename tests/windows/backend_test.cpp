// The Win32 backend's own tests.
#include <gtest/gtest.h>
