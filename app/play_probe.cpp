// What a script sees of stage play.
#include "app/play_probe.h"

#include <variant>

#include "kit/popup_control.h"
#include "storage/encrypted_prefs.h"

// Answers a script's questions about stage play from objects the probe only borrows. The popup
// question goes to the popup control, and a probe built without one answers "none". A saved value
// takes two reads: the raw store tells whether it exists and which type it has, then
// EncryptedPrefs reads it with the getter for that type.
std::string PlayProbe::TopPopupName() const {
    if (!popups_) return "none";
    const PopupType top = popups_->GetTopPopupType();
    return top == PopupType::none ? "none" : std::string(EnumName(top));
}

std::optional<std::string> PlayProbe::Pref(const std::string& key) const {
    const std::optional<engine::StoredValue> raw = store_.Get(key);
    if (!raw || !EncryptedPrefs::HasKey(key)) return std::nullopt;
    return std::visit(
        [&](const auto& v) -> std::optional<std::string> {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                // Each branch passes a default that stands for no value, so getting that default
                // back yields an empty result.
                const std::string read = EncryptedPrefs::GetString(key, "\x01");
                return read == "\x01" ? std::nullopt : std::optional<std::string>(read);
            } else if constexpr (std::is_floating_point_v<V>) {
                const float read = EncryptedPrefs::GetFloat(key, -1e30f);
                return read == -1e30f ? std::nullopt : std::optional<std::string>(EncryptedPrefs::FloatText(read));
            } else {
                const int sentinel = -2147483647;
                const int read = EncryptedPrefs::GetInt(key, sentinel);
                return read == sentinel ? std::nullopt : std::optional<std::string>(std::to_string(read));
            }
        },
        *raw);
}
