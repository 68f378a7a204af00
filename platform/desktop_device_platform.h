// The desktop machine as the device: locale from the environment, the host's time zone, its model and name.
#pragma once

#include <functional>
#include <string>

#include "platform/device_util.h"

class DesktopDevicePlatform final : public DevicePlatform {
public:
    // The package name the desktop build reports; a phone build has its own from the system.
    static constexpr const char* kPackageName = "com.makijam.game";

    // openUrl takes the addresses to open (the program passes its application's opener);
    // without one nothing is opened.
    explicit DesktopDevicePlatform(std::function<void(const std::string&)> openUrl = {}) : openUrl_(std::move(openUrl)) {}

    // LC_ALL, else LC_MESSAGES, else LANG: the POSIX order for the language of messages. The
    // plain C or POSIX locale stands for "en_US_POSIX".
    std::string DefaultLocale() override;
    // The host's zone as ICU detects it afresh ($TZ, then /etc/localtime); "" for a zone it
    // does not know.
    std::string TimeZoneId() override;
    // The machine's product name when the firmware gives one, else its architecture.
    std::string DeviceModel() override;
    std::string DeviceName() override;  // the host name
    std::string PackageName() override { return kPackageName; }
    // A desktop has no advertising identifier to ask for.
    bool RequestAdvertisingIdentifier(AdvertisingAnswer) override { return false; }
    void OpenURL(const std::string& address) override {
        if (openUrl_) openUrl_(address);
    }

private:
    std::function<void(const std::string&)> openUrl_;
};
