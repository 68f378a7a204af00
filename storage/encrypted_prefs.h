// The tag-guarded preference store: values in the clear, each beside an MD5 tag that a hand edit or a copy cannot match.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "storage/build_settings.h"
#include "storage/pref_codec.h"

namespace engine {
class KeyValueStore;
}

// Every value the game writes goes through here. Beside a value under key K lies its tag
// under "K_dbl_k7": the MD5, as 32 lowercase hex digits, of the UTF-8 text
// "{key}_{type}_{privateKey}_{udi}_{value}", where type is "string" (also every array),
// "int" (also booleans, stored as 1 and 0) or "float", and value is the value's text. A value
// whose tag is missing or does not match reads as the caller's default and is left as it
// is; the next write of the key replaces both.
//
// A value and its tag are written in one transaction of the engine store, so a crash
// between them cannot leave a value that reads as its default. Inside an open
// KeyValueStore::Transaction they join it.
//
// The store is the current world's (SetStore); udi is the device identifier
// (DeviceUtil::GetUniqueIdentifier over the same store), fixed at the first use in a world.
// Main thread only.
class EncryptedPrefs {
public:
    EncryptedPrefs() = delete;

    static constexpr std::string_view privateKey = MAKIJAM_PREFS_PRIVATE_KEY;
    static constexpr std::string_view encKeySuffix = "dbl_k7";

    // The current world's engine store, set by its owner at start-up; DeviceUtil keeps its
    // identifiers in the same store. The operations below throw std::logic_error while none
    // is set (or there is no world): an unsaved run would lose the player's progress.
    static void SetStore(engine::KeyValueStore* store);
    static bool HasStore();
    static engine::KeyValueStore& Store();

    static const std::string& udi();

    // "K_dbl_k7".
    static std::string TagKey(const std::string& key);
    // The tag of a value given as its text form.
    static std::string Tag(std::string_view key, std::string_view typeName, std::string_view valueText);
    // A float's text in its tag: the shortest text that reads back as the same float, with
    // "." whatever the locale, so that a change of language cannot void stored floats.
    static std::string FloatText(float value);

    static bool HasKey(const std::string& key);  // the value and its tag are both there
    static void DeleteKey(const std::string& key);
    // Clears the whole engine store, the device identifier included; the next tagged use
    // makes and keeps a new identifier, so what is written after the clear survives a restart.
    static void DeleteAll();

    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static std::string SetString(const std::string& key, const std::string& val);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static int SetInt(const std::string& key, int val);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static float SetFloat(const std::string& key, float val);
    static bool GetBool(const std::string& key, bool defaultValue = false);
    static bool SetBool(const std::string& key, bool val);

    // Arrays are strings in the forms of PrefCodec. An absent key reads as an empty array;
    // text that does not hold the form (a rejected tag reads as "") logs
    // "Corrupt preference file for <key>" and reads as an empty array.
    static std::vector<int> GetIntArray(const std::string& key);
    static std::vector<float> GetFloatArray(const std::string& key);
    static std::vector<bool> GetBoolArray(const std::string& key);
    static std::vector<std::string> GetStringArray(const std::string& key);
    // With no key, size copies of defaultValue.
    static std::vector<int> GetIntArray(const std::string& key, int defaultValue, int size);
    static std::vector<float> GetFloatArray(const std::string& key, float defaultValue, int size);
    static std::vector<bool> GetBoolArray(const std::string& key, bool defaultValue, int size);
    static std::vector<std::string> GetStringArray(const std::string& key, const std::string& defaultValue, int size);

    static std::vector<int> SetIntArray(const std::string& key, const std::vector<int>& val);
    static std::vector<float> SetFloatArray(const std::string& key, const std::vector<float>& val);
    static std::vector<bool> SetBoolArray(const std::string& key, const std::vector<bool>& val);
    // An element longer than 255 UTF-16 code units (or not UTF-8) cannot be written in this
    // form: the write is refused with a logged error and the stored array stays as it was.
    static std::vector<std::string> SetStringArray(const std::string& key, const std::vector<std::string>& val);
};
