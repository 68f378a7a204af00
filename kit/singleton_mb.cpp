// The persistent singleton's object names and its one error line.
#include "kit/singleton_mb.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/log.h"

namespace singleton_detail {

std::string ObjectName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so std::free has to release it.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    // Only a view: demangled must outlive the loop below. If demangling fails, the raw mangled
    // name is used.
    const std::string_view full = status == 0 && demangled ? demangled.get() : type.name();
    std::string name = "_";
    for (std::size_t i = 0; i < full.size(); ++i) {
        // The extra ++i skips the second colon, so kit::Foo becomes _kit.Foo.
        if (full.compare(i, 2, "::") == 0) {
            name += '.';
            ++i;
        } else {
            name += full[i];
        }
    }
    return name;
}

// Only logs; nothing here removes the extra object.
void ReportDuplicates() {
    engine::LogError(
        "[SingletonMB] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene might "
        "fix it.");
}

}  // namespace singleton_detail
