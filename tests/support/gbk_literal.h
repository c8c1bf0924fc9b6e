// Gbk(): readable UTF-8 text turned into the GBK bytes the program works with, for expectations.
// Global, like the GoogleTest macros beside it, so that every test file can call it unqualified.
#pragma once

#include <string>
#include <string_view>

// The GBK bytes of `utf8`. Fails the current test (and returns what was converted) when a
// character has no GBK form.
std::string Gbk(std::string_view utf8);
