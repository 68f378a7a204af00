// The text of an enumeration value that has no name: its number, kept alive for string views.
#pragma once

#include <string_view>

// "7" for 7. Every distinct number is made once and kept, so the view stays valid for the
// run; the names of listed values are string literals and need no such care.
std::string_view UnlistedValueText(int value);
