// The application-wide publish/subscribe bus: typed events, handlers bound to their receivers, an optional parameter of any type.
#pragma once

#include <any>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "kit/singleton_mb.h"

namespace Marlo::EventBusSystem {

namespace detail {
std::string DemangledName(const std::type_info& type);

template <class V>
concept HasEnumName = requires(V v) { std::string(EnumName(v)); };

template <class V>
std::string TextOf(const std::any& value) {
    const V& v = std::any_cast<const V&>(value);
    if constexpr (std::is_same_v<V, std::string>) {
        return v;
    } else if constexpr (std::is_same_v<V, bool>) {
        return v ? "True" : "False";
    } else if constexpr (HasEnumName<V>) {
        return std::string(EnumName(v));
    } else if constexpr (std::is_enum_v<V>) {
        return std::to_string(static_cast<long long>(v));
    } else if constexpr (std::is_integral_v<V>) {
        return std::to_string(v);
    } else if constexpr (std::is_floating_point_v<V>) {
        std::string s = std::to_string(v);  // fixed, then without the trailing zeros
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    } else {
        return DemangledName(typeid(V));
    }
}
}  // namespace detail

// The type-erased parameter of an event: a value of any type, or none. Text is its form in
// the bus's warning (strings as they are, enumerations by name when they have an EnumName).
class EventParam {
public:
    EventParam() = default;
    EventParam(std::nullptr_t) {}  // NOLINT: "no parameter" reads as null
    EventParam(const char* text) : EventParam(std::string(text)) {}  // NOLINT
    template <class V>
        requires(!std::same_as<std::decay_t<V>, EventParam> && !std::same_as<std::decay_t<V>, std::nullptr_t> &&
                 !std::is_pointer_v<std::decay_t<V>>)
    EventParam(V&& value)  // NOLINT: any value converts
        : value_(std::forward<V>(value)), text_(&detail::TextOf<std::decay_t<V>>) {}

    bool HasValue() const { return value_.has_value(); }
    template <class V>
    bool Is() const {
        return value_.type() == typeid(V);
    }
    // The value as V; std::bad_any_cast when it holds something else.
    template <class V>
    const V& Get() const {
        return std::any_cast<const V&>(value_);
    }
    template <class V>
    const V* TryGet() const {
        return std::any_cast<V>(&value_);
    }
    const std::any& Value() const { return value_; }
    std::string Text() const { return text_ ? text_(value_) : std::string(); }

private:
    std::any value_;
    std::string (*text_)(const std::any&) = nullptr;
};

// Who handles: a method and the object it is called on, or a free function. The same
// method on the same object is the same handler.
struct HandlerIdentity {
    const void* receiver = nullptr;
    std::type_index methodType = typeid(void);
    std::array<unsigned char, 32> method{};

    bool operator==(const HandlerIdentity& o) const {
        return receiver == o.receiver && methodType == o.methodType && method == o.method;
    }
    template <class M>
    static HandlerIdentity Of(const void* receiver, M m) {
        static_assert(sizeof(M) <= 32, "a method pointer this large is not expected");
        HandlerIdentity id;
        id.receiver = receiver;
        id.methodType = typeid(M);
        std::memcpy(id.method.data(), &m, sizeof(M));
        return id;
    }
};

// Typed handlers as subscribers pass them: taking the event, or the event and a parameter.
template <class T>
struct Handler {
    HandlerIdentity identity;
    std::function<void(T)> call;
};
template <class T>
struct ParamHandler {
    HandlerIdentity identity;
    std::function<void(T, const EventParam&)> call;
};

template <class R, class C, class T>
    requires std::derived_from<R, C>
Handler<T> Bind(R* receiver, void (C::*method)(T)) {
    C* self = receiver;
    return {HandlerIdentity::Of(self, method), [self, method](T e) { (self->*method)(e); }};
}
template <class R, class C, class T>
    requires std::derived_from<R, C>
ParamHandler<T> Bind(R* receiver, void (C::*method)(T, const EventParam&)) {
    C* self = receiver;
    return {HandlerIdentity::Of(self, method), [self, method](T e, const EventParam& p) { (self->*method)(e, p); }};
}
template <class T>
Handler<T> Bind(void (*function)(T)) {
    return {HandlerIdentity::Of(nullptr, function), function};
}
template <class T>
ParamHandler<T> Bind(void (*function)(T, const EventParam&)) {
    return {HandlerIdentity::Of(nullptr, function), function};
}

// The erased handler signatures the bus stores; the event travels as std::any holding T.
using OnEventWrapper = std::function<void(const std::any&)>;
using OnEventWithParamWrapper = std::function<void(const std::any&, const EventParam&)>;

// The key of a handler set: the event enumeration and the channel tag.
struct DictionaryKey {
    std::type_index Type;
    std::string Tag;

    DictionaryKey(std::string tag, std::type_index type) : Type(type), Tag(std::move(tag)) {}
    bool operator==(const DictionaryKey& o) const { return Type == o.Type && Tag == o.Tag; }
    struct Hash {
        std::size_t operator()(const DictionaryKey& k) const {
            return std::hash<std::string>{}(k.Tag) ^ std::hash<std::type_index>{}(k.Type);
        }
    };
};

// Handlers of one key, in subscription order; a repeated subscription keeps its place.
template <class W>
class HandlerSet {
public:
    struct Entry {
        HandlerIdentity identity;
        std::shared_ptr<const W> call;  // replaced whole, so a running handler keeps its own
        bool removed = false;
    };
    void Put(const HandlerIdentity& id, W call);
    void Remove(const HandlerIdentity& id);
    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }
    // Delivery walks a copy of the list: a handler removed meanwhile is skipped, one added
    // meanwhile waits for the next dispatch.
    std::vector<std::shared_ptr<Entry>> Snapshot() const { return entries_; }

private:
    std::vector<std::shared_ptr<Entry>> entries_;
};

// The bus itself, one per world (see SingletonMB).
class EventBusInternal : public SingletonMB<EventBusInternal> {
public:
    static constexpr const char* DefaultTag = "default";

    std::unordered_map<DictionaryKey, HandlerSet<OnEventWrapper>, DictionaryKey::Hash> eventObservers;
    std::unordered_map<DictionaryKey, HandlerSet<OnEventWithParamWrapper>, DictionaryKey::Hash> eventWithParamObservers;

    template <class T>
    void Subscribe(const std::string& tag, const Handler<T>& handler);
    template <class T>
    void Subscribe(const std::string& tag, const ParamHandler<T>& handler);
    template <class T>
    void Unsubscribe(const std::string& tag, const Handler<T>& handler);
    template <class T>
    void Unsubscribe(const std::string& tag, const ParamHandler<T>& handler);

    // No-parameter handlers first (with or without a parameter), then, when there is a
    // parameter, the parameter handlers. A handler's exception ends the dispatch and reaches
    // the caller. A key nobody ever subscribed logs one warning.
    template <class T>
        requires std::is_enum_v<T>
    void Dispatch(const std::string& tag, T action, const EventParam& param);

    void Clear();

private:
    void DispatchErased(const DictionaryKey& key, const std::any& action, const EventParam& param,
                        std::string (*actionName)(const std::any&));
};

// The static face of the bus: every operation goes to the world's one EventBusInternal,
// made on first use.
class EventBus {
public:
    template <class T>
    static void Subscribe(const Handler<T>& handler) {
        EventBusInternal::instance().Subscribe(EventBusInternal::DefaultTag, handler);
    }
    template <class T>
    static void Subscribe(const std::string& tag, const Handler<T>& handler) {
        EventBusInternal::instance().Subscribe(tag, handler);
    }
    template <class T>
    static void Subscribe(const ParamHandler<T>& handler) {
        EventBusInternal::instance().Subscribe(EventBusInternal::DefaultTag, handler);
    }
    template <class T>
    static void Subscribe(const std::string& tag, const ParamHandler<T>& handler) {
        EventBusInternal::instance().Subscribe(tag, handler);
    }
    template <class T>
    static void Unsubscribe(const Handler<T>& handler) {
        EventBusInternal::instance().Unsubscribe(EventBusInternal::DefaultTag, handler);
    }
    template <class T>
    static void Unsubscribe(const std::string& tag, const Handler<T>& handler) {
        EventBusInternal::instance().Unsubscribe(tag, handler);
    }
    template <class T>
    static void Unsubscribe(const ParamHandler<T>& handler) {
        EventBusInternal::instance().Unsubscribe(EventBusInternal::DefaultTag, handler);
    }
    template <class T>
    static void Unsubscribe(const std::string& tag, const ParamHandler<T>& handler) {
        EventBusInternal::instance().Unsubscribe(tag, handler);
    }

    // Shorthands: EventBus::Subscribe(this, &Me::OnGameEvent), with or without a tag.
    template <class R, class M>
        requires std::is_member_function_pointer_v<M>
    static void Subscribe(R* receiver, M method) {
        Subscribe(Bind(receiver, method));
    }
    template <class R, class M>
        requires std::is_member_function_pointer_v<M>
    static void Subscribe(const std::string& tag, R* receiver, M method) {
        Subscribe(tag, Bind(receiver, method));
    }
    template <class R, class M>
        requires std::is_member_function_pointer_v<M>
    static void Unsubscribe(R* receiver, M method) {
        Unsubscribe(Bind(receiver, method));
    }
    template <class R, class M>
        requires std::is_member_function_pointer_v<M>
    static void Unsubscribe(const std::string& tag, R* receiver, M method) {
        Unsubscribe(tag, Bind(receiver, method));
    }

    template <class T>
        requires std::is_enum_v<T>
    static void Dispatch(T action) {
        EventBusInternal::instance().Dispatch(EventBusInternal::DefaultTag, action, EventParam{});
    }
    template <class T>
        requires std::is_enum_v<T>
    static void Dispatch(T action, const EventParam& param) {
        EventBusInternal::instance().Dispatch(EventBusInternal::DefaultTag, action, param);
    }
    template <class T>
        requires std::is_enum_v<T>
    static void Dispatch(const std::string& tag, T action, const EventParam& param) {
        EventBusInternal::instance().Dispatch(tag, action, param);
    }

    static void Clear() { EventBusInternal::instance().Clear(); }
};

// Holds the one callable that subscribes (true) or unsubscribes (false) a bound handler.
class EventBusSubscriberBase : public engine::Component {
public:
    std::function<void(bool)> subscribeCaller;

    // Stores the caller for tag and handler and subscribes at once. Unsubscribing never
    // makes a bus: with no bus left there is nothing to leave.
    template <class T>
    void SetSubscribeCaller(const std::string& tag, const Handler<T>& onEvent) {
        SetCaller(tag, onEvent);
    }
    template <class T>
    void SetSubscribeCaller(const std::string& tag, const ParamHandler<T>& onEvent) {
        SetCaller(tag, onEvent);
    }

private:
    template <class H>
    void SetCaller(const std::string& tag, const H& onEvent) {
        subscribeCaller = [tag, onEvent](bool subscribe) {
            if (subscribe)
                EventBusInternal::instance().Subscribe(tag, onEvent);
            else if (EventBusInternal::IsExistInstance())
                EventBusInternal::instance().Unsubscribe(tag, onEvent);
        };
        subscribeCaller(true);
    }
};

// Subscribed while its object is enabled.
class EventBusDisableSubscriber : public EventBusSubscriberBase {
protected:
    void OnEnabled() override {
        if (subscribeCaller) subscribeCaller(true);
    }
    void OnDisabled() override {
        if (subscribeCaller) subscribeCaller(false);
    }
};

// Subscribed until its object is destroyed.
class EventBusDestroySubscriber : public EventBusSubscriberBase {
protected:
    void OnCreated() override {
        if (subscribeCaller) subscribeCaller(true);
    }
    void OnDestroyed() override {
        if (subscribeCaller) subscribeCaller(false);
    }
};

// Bindings that tie a subscription to the owner's object. One binding per kind per object:
// a second one of the same kind replaces the stored caller (the first stays subscribed).
class EventBusExtension {
public:
    template <class S, class T>
    static void GetOrAddComponent(engine::Component& owner, const std::string& tag, const Handler<T>& handler) {
        Subscriber<S>(owner).SetSubscribeCaller(tag, handler);
    }
    template <class S, class T>
    static void GetOrAddComponent(engine::Component& owner, const std::string& tag, const ParamHandler<T>& handler) {
        Subscriber<S>(owner).SetSubscribeCaller(tag, handler);
    }

    template <class H>
    static void BindUntilDisable(engine::Component& owner, const H& handler) {
        GetOrAddComponent<EventBusDisableSubscriber>(owner, EventBusInternal::DefaultTag, handler);
    }
    template <class H>
    static void BindUntilDisable(engine::Component& owner, const std::string& tag, const H& handler) {
        GetOrAddComponent<EventBusDisableSubscriber>(owner, tag, handler);
    }
    template <class H>
    static void BindUntilDestroy(engine::Component& owner, const H& handler) {
        GetOrAddComponent<EventBusDestroySubscriber>(owner, EventBusInternal::DefaultTag, handler);
    }
    template <class H>
    static void BindUntilDestroy(engine::Component& owner, const std::string& tag, const H& handler) {
        GetOrAddComponent<EventBusDestroySubscriber>(owner, tag, handler);
    }

private:
    template <class S>
    static S& Subscriber(engine::Component& owner) {
        if (S* s = owner.Object().GetComponent<S>()) return *s;
        return owner.Object().AddComponent<S>();
    }
};

// ---- templates ----

template <class W>
void HandlerSet<W>::Put(const HandlerIdentity& id, W call) {
    for (auto& e : entries_)
        if (e->identity == id) {
            e->call = std::make_shared<const W>(std::move(call));
            return;
        }
    entries_.push_back(std::make_shared<Entry>(Entry{id, std::make_shared<const W>(std::move(call))}));
}

template <class W>
void HandlerSet<W>::Remove(const HandlerIdentity& id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if ((*it)->identity == id) {
            (*it)->removed = true;
            entries_.erase(it);
            return;
        }
}

template <class T>
void EventBusInternal::Subscribe(const std::string& tag, const Handler<T>& handler) {
    auto call = handler.call;
    eventObservers[DictionaryKey(tag, typeid(T))].Put(handler.identity,
                                                      [call](const std::any& e) { call(std::any_cast<T>(e)); });
}

template <class T>
void EventBusInternal::Subscribe(const std::string& tag, const ParamHandler<T>& handler) {
    auto call = handler.call;
    eventWithParamObservers[DictionaryKey(tag, typeid(T))].Put(
        handler.identity, [call](const std::any& e, const EventParam& p) { call(std::any_cast<T>(e), p); });
}

template <class T>
void EventBusInternal::Unsubscribe(const std::string& tag, const Handler<T>& handler) {
    auto it = eventObservers.find(DictionaryKey(tag, typeid(T)));
    if (it != eventObservers.end()) it->second.Remove(handler.identity);
}

template <class T>
void EventBusInternal::Unsubscribe(const std::string& tag, const ParamHandler<T>& handler) {
    auto it = eventWithParamObservers.find(DictionaryKey(tag, typeid(T)));
    if (it != eventWithParamObservers.end()) it->second.Remove(handler.identity);
}

template <class T>
    requires std::is_enum_v<T>
void EventBusInternal::Dispatch(const std::string& tag, T action, const EventParam& param) {
    DispatchErased(DictionaryKey(tag, typeid(T)), std::any(action), param, [](const std::any& a) -> std::string {
        const T e = std::any_cast<T>(a);
        if constexpr (detail::HasEnumName<T>)
            return std::string(EnumName(e));
        else
            return std::to_string(static_cast<long long>(e));
    });
}

}  // namespace Marlo::EventBusSystem
