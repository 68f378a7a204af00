// Tagged reads and writes over the current world's engine store; each value and its tag in one transaction.
#include "storage/encrypted_prefs.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/device_util.h"
#include "storage/convert_util.h"

namespace {

struct PrefsSlot {
    engine::KeyValueStore* store = nullptr;
    std::optional<std::string> udi;

    PrefsSlot() = default;
    PrefsSlot(const PrefsSlot&) = delete;
    PrefsSlot& operator=(const PrefsSlot&) = delete;
    // The store goes with its world; DeviceUtil must not keep pointing at it.
    ~PrefsSlot() {
        if (store) DeviceUtil::SetStore(nullptr);
    }
};

PrefsSlot& Slot() { return engine::World::Current().Slot<PrefsSlot>(); }

constexpr const char* kString = "string";
constexpr const char* kInt = "int";
constexpr const char* kFloat = "float";

void ReportCorrupt(const std::string& key) { engine::LogError("Corrupt preference file for " + key); }

// Writes the value with write(store) and then the tag, both or neither.
template <class Write>
void WriteTagged(const std::string& key, const char* typeName, const std::string& valueText, Write write) {
    engine::KeyValueStore& store = EncryptedPrefs::Store();
    const std::string tag = EncryptedPrefs::Tag(key, typeName, valueText);
    engine::KeyValueStore::Transaction transaction(store);
    if (write(store) && store.SetString(EncryptedPrefs::TagKey(key), tag)) transaction.Commit();
}

bool TagMatches(const std::string& key, const char* typeName, const std::string& valueText) {
    return EncryptedPrefs::Store().GetString(EncryptedPrefs::TagKey(key)) ==
           EncryptedPrefs::Tag(key, typeName, valueText);
}

template <class T>
std::vector<T> Filled(bool present, std::vector<T> (*read)(const std::string&), const std::string& key, T value,
                      int size) {
    if (present) return read(key);
    return std::vector<T>(static_cast<std::size_t>(std::max(size, 0)), value);
}

}  // namespace

void EncryptedPrefs::SetStore(engine::KeyValueStore* store) {
    PrefsSlot& slot = Slot();
    slot.store = store;
    slot.udi.reset();
    DeviceUtil::SetStore(store);
}

bool EncryptedPrefs::HasStore() {
    engine::World* world = engine::World::CurrentOrNull();
    return world && world->Slot<PrefsSlot>().store;
}

engine::KeyValueStore& EncryptedPrefs::Store() {
    engine::KeyValueStore* store = Slot().store;
    if (!store) throw std::logic_error("EncryptedPrefs: the current world has no preference store");
    return *store;
}

const std::string& EncryptedPrefs::udi() {
    PrefsSlot& slot = Slot();
    if (!slot.udi) {
        // Another world may have pointed DeviceUtil elsewhere since this one set its store.
        DeviceUtil::SetStore(&Store());
        slot.udi = DeviceUtil::GetUniqueIdentifier();
    }
    return *slot.udi;
}

std::string EncryptedPrefs::TagKey(const std::string& key) { return key + "_" + std::string(encKeySuffix); }

std::string EncryptedPrefs::Tag(std::string_view key, std::string_view typeName, std::string_view valueText) {
    std::string text;
    text.append(key).append("_").append(typeName).append("_").append(privateKey).append("_").append(udi());
    text.append("_").append(valueText);
    return ConvertUtil::MD5(text);
}

std::string EncryptedPrefs::FloatText(float value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    return error == std::errc{} ? std::string(buffer, end) : std::string();
}

bool EncryptedPrefs::HasKey(const std::string& key) {
    const engine::KeyValueStore& store = Store();
    return store.HasKey(key) && store.HasKey(TagKey(key));
}

void EncryptedPrefs::DeleteKey(const std::string& key) {
    engine::KeyValueStore& store = Store();
    engine::KeyValueStore::Transaction transaction(store);
    if (store.DeleteKey(key) && store.DeleteKey(TagKey(key))) transaction.Commit();
}

void EncryptedPrefs::DeleteAll() {
    Store().DeleteAll();
    Slot().udi.reset();
}

std::string EncryptedPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    if (!HasKey(key)) return defaultValue;
    std::string value = Store().GetString(key);
    return TagMatches(key, kString, value) ? value : defaultValue;
}

std::string EncryptedPrefs::SetString(const std::string& key, const std::string& val) {
    WriteTagged(key, kString, val, [&](engine::KeyValueStore& s) { return s.SetString(key, val); });
    return val;
}

int EncryptedPrefs::GetInt(const std::string& key, int defaultValue) {
    if (!HasKey(key)) return defaultValue;
    const int value = Store().GetInt(key, 0);
    return TagMatches(key, kInt, std::to_string(value)) ? value : defaultValue;
}

int EncryptedPrefs::SetInt(const std::string& key, int val) {
    WriteTagged(key, kInt, std::to_string(val), [&](engine::KeyValueStore& s) { return s.SetInt(key, val); });
    return val;
}

float EncryptedPrefs::GetFloat(const std::string& key, float defaultValue) {
    if (!HasKey(key)) return defaultValue;
    const float value = Store().GetFloat(key, 0.0f);
    return TagMatches(key, kFloat, FloatText(value)) ? value : defaultValue;
}

float EncryptedPrefs::SetFloat(const std::string& key, float val) {
    WriteTagged(key, kFloat, FloatText(val), [&](engine::KeyValueStore& s) { return s.SetFloat(key, val); });
    return val;
}

bool EncryptedPrefs::GetBool(const std::string& key, bool defaultValue) {
    if (!HasKey(key)) return defaultValue;
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

bool EncryptedPrefs::SetBool(const std::string& key, bool val) {
    SetInt(key, val ? 1 : 0);
    return val;
}

std::vector<int> EncryptedPrefs::GetIntArray(const std::string& key) {
    if (!HasKey(key)) return {};
    std::optional<std::vector<int>> values = PrefCodec::DecodeIntArray(GetString(key));
    if (!values) ReportCorrupt(key);
    return values.value_or(std::vector<int>{});
}

std::vector<float> EncryptedPrefs::GetFloatArray(const std::string& key) {
    if (!HasKey(key)) return {};
    std::optional<std::vector<float>> values = PrefCodec::DecodeFloatArray(GetString(key));
    if (!values) ReportCorrupt(key);
    return values.value_or(std::vector<float>{});
}

std::vector<bool> EncryptedPrefs::GetBoolArray(const std::string& key) {
    if (!HasKey(key)) return {};
    std::optional<std::vector<bool>> values = PrefCodec::DecodeBoolArray(GetString(key));
    if (!values) ReportCorrupt(key);
    return values.value_or(std::vector<bool>{});
}

std::vector<std::string> EncryptedPrefs::GetStringArray(const std::string& key) {
    if (!HasKey(key)) return {};
    std::optional<std::vector<std::string>> values = PrefCodec::DecodeStringArray(GetString(key));
    if (!values) ReportCorrupt(key);
    return values.value_or(std::vector<std::string>{});
}

std::vector<int> EncryptedPrefs::GetIntArray(const std::string& key, int defaultValue, int size) {
    return Filled<int>(HasKey(key), &EncryptedPrefs::GetIntArray, key, defaultValue, size);
}

std::vector<float> EncryptedPrefs::GetFloatArray(const std::string& key, float defaultValue, int size) {
    return Filled<float>(HasKey(key), &EncryptedPrefs::GetFloatArray, key, defaultValue, size);
}

std::vector<bool> EncryptedPrefs::GetBoolArray(const std::string& key, bool defaultValue, int size) {
    return Filled<bool>(HasKey(key), &EncryptedPrefs::GetBoolArray, key, defaultValue, size);
}

std::vector<std::string> EncryptedPrefs::GetStringArray(const std::string& key, const std::string& defaultValue,
                                                        int size) {
    return Filled<std::string>(HasKey(key), &EncryptedPrefs::GetStringArray, key, defaultValue, size);
}

std::vector<int> EncryptedPrefs::SetIntArray(const std::string& key, const std::vector<int>& val) {
    SetString(key, PrefCodec::EncodeIntArray(val));
    return val;
}

std::vector<float> EncryptedPrefs::SetFloatArray(const std::string& key, const std::vector<float>& val) {
    SetString(key, PrefCodec::EncodeFloatArray(val));
    return val;
}

std::vector<bool> EncryptedPrefs::SetBoolArray(const std::string& key, const std::vector<bool>& val) {
    SetString(key, PrefCodec::EncodeBoolArray(val));
    return val;
}

std::vector<std::string> EncryptedPrefs::SetStringArray(const std::string& key, const std::vector<std::string>& val) {
    std::optional<std::string> text = PrefCodec::EncodeStringArray(val);
    if (!text) {
        engine::LogError("EncryptedPrefs: " + key +
                         " not written: an element is longer than 255 UTF-16 code units or is not UTF-8");
        return val;
    }
    SetString(key, *text);
    return val;
}
