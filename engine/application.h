// What the game asks of the program it runs in: network reachability, opening an address, quitting.
#pragma once

#include <string>
#include <string_view>

namespace engine {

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

    // The checks of OpenURL: "" for an acceptable address, else what is wrong with it.
    static std::string AddressProblem(std::string_view address);

private:
    UrlOpener opener_;
    bool networkReachable_ = true;
    bool quitRequested_ = false;
    std::string lastOpenedUrl_;
};

}  // namespace engine
