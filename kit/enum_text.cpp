// One kept text per unnamed enumeration value.
#include "kit/enum_text.h"

#include <string>
#include <unordered_map>

std::string_view UnlistedValueText(int value) {
    static std::unordered_map<int, std::string> texts;
    return texts.try_emplace(value, std::to_string(value)).first->second;
}
