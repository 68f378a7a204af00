// Opening addresses through SDL after checking their form, and the system's locale.
#include "engine/application.h"

#include <SDL.h>

#include "engine/log.h"

namespace engine {
namespace {

// Checks the form of addresses, passes them to SDL and reads the preferred locale. OpenURL runs
// AddressProblem, then records the address, and only then looks at opener_, so refusals and
// records are the same whether or not SDL is called. The letter and digit tests use ASCII ranges
// and do not depend on the C locale.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string Application::AddressProblem(std::string_view address) {
    if (address.empty()) return "the address is empty";
    const std::string shown = "the address \"" + std::string(address) + "\"";
    // Where char is signed, the bytes of a non-ASCII character are negative and would count as
    // control characters without the cast.
    for (const char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f') return shown + " holds a space or a control character";
    // RFC 3986: scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
    const std::size_t colon = address.find(':');
    bool scheme = colon != std::string_view::npos && colon > 0 && IsAsciiLetter(address[0]);
    for (std::size_t i = 1; scheme && i < colon; ++i) {
        const char c = address[i];
        scheme = IsAsciiLetter(c) || IsAsciiDigit(c) || c == '+' || c == '-' || c == '.';
    }
    if (!scheme) return shown + " does not start with a scheme such as https:";
    return "";
}

Locale Application::DeviceLocale() const {
    if (deviceLocale_) return *deviceLocale_;
    Locale locale;
    // The list is one allocation ended by an entry with a null language, so a single SDL_free
    // releases it.
    if (SDL_Locale* preferred = SDL_GetPreferredLocales()) {
        if (preferred->language) locale = {preferred->language, preferred->country ? preferred->country : ""};
        SDL_free(preferred);
    }
    return locale;
}

bool Application::OpenURL(std::string_view address) {
    if (const std::string problem = AddressProblem(address); !problem.empty()) {
        LogError("Application.OpenURL: " + problem);
        return false;
    }
    lastOpenedUrl_ = address;
    if (opener_ == UrlOpener::RecordOnly) return true;
    if (SDL_OpenURL(lastOpenedUrl_.c_str()) != 0) {
        LogError("Application.OpenURL: " + lastOpenedUrl_ + " could not be opened: " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
