// Delivery of events to their handler sets, and the warning for a key nobody subscribed.
#include "kit/event_bus.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>

#include "engine/log.h"

namespace Marlo::EventBusSystem {

namespace detail {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(type.name());
}

}  // namespace detail

void EventBusInternal::DispatchErased(const DictionaryKey& key, const std::any& action, const EventParam& param,
                                      std::string (*actionName)(const std::any&)) {
    bool found = false;
    if (auto it = eventObservers.find(key); it != eventObservers.end()) {
        found = true;
        for (const auto& entry : it->second.Snapshot())
            if (!entry->removed) {
                const auto call = entry->call;
                (*call)(action);
            }
    }
    if (param.HasValue()) {
        if (auto it = eventWithParamObservers.find(key); it != eventWithParamObservers.end()) {
            found = true;
            for (const auto& entry : it->second.Snapshot())
                if (!entry->removed) {
                    const auto call = entry->call;
                    (*call)(action, param);
                }
        }
    }
    // Many events have no listener in a given build or screen: that is normal, so the line is
    // developer detail rather than a warning.
    if (!found)
        engine::LogDebug(fmt::format(
            "[MARLO::EventBusInternal] {0}:: EventBus.Dispatch failed to send: (tag:{1}, action:{2}, param:{3})",
            "OnValueChanged", key.Tag, actionName(action), param.Text()));
}

void EventBusInternal::Clear() {
    eventObservers.clear();
    eventWithParamObservers.clear();
}

}  // namespace Marlo::EventBusSystem
