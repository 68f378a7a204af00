// What the game asks of the program it runs in: network reachability, opening an address, quitting.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A language code and a country code as the system gives them ("zh", "TW"); either may be empty.
struct Locale {
    std::string language;
    std::string country;
    bool operator==(const Locale&) const = default;
};

class Application {
public:
    // How OpenURL reaches the outside: the system's handler (SDL_OpenURL) in the windowed
    // game, or only a record of the address for the headless driver and tests.
    enum class UrlOpener { System, RecordOnly };

    explicit Application(UrlOpener opener = UrlOpener::RecordOnly) : opener_(opener) {}

    // Whether the network can be used, as the owner last set it; reachable until told otherwise.
    bool IsNetworkReachable() const { return networkReachable_; }
    void SetNetworkReachable(bool reachable) { networkReachable_ = reachable; }

    // Hands address to the system's handler. It must start with a URI scheme ("https:",
    // "market:") and hold no spaces or control characters: anything else could reach the
    // handler as an option or a local file, so it is refused with a logged error, and false.
    // A refused address is not recorded; an accepted one is, even when the handler fails.
    bool OpenURL(std::string_view address);
    const std::string& LastOpenedURL() const { return lastOpenedUrl_; }

    // The frame loop ends the run at its next turn once a quit has been asked for.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // The device's preferred locale: the first of the system's preferred locales (on Linux
    // from LANG, then LANGUAGE), unless the owner has set one; empty codes when none is known.
    Locale DeviceLocale() const;
    // Stands in for the system (a test, a command-line option); std::nullopt gives the system's back.
    void SetDeviceLocale(std::optional<Locale> locale) { deviceLocale_ = std::move(locale); }

    // The checks of OpenURL: "" for an acceptable address, else what is wrong with it.
    static std::string AddressProblem(std::string_view address);

private:
    UrlOpener opener_;
    bool networkReachable_ = true;
    bool quitRequested_ = false;
    std::string lastOpenedUrl_;
    std::optional<Locale> deviceLocale_;
};

}  // namespace engine
