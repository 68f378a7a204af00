// A popup that answers the back key itself instead of being closed by it (the clear panels).
#pragma once

class BackKeyReceiver {
public:
    virtual ~BackKeyReceiver() = default;
    virtual void OnClickByAndroidBackButton() = 0;
};
