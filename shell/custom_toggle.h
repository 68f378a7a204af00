// A two-state switch: one picture for on and one for off, flipped by a tap that reports the new state.
#pragma once

#include <functional>
#include <string>

#include "engine/scene_object.h"
#include "engine/widgets/button.h"

// Setting On shows the matching picture and reports nothing; a tap flips the state, shows
// it and runs onClick with the new state. The toggle only reports: its owner stores.
class CustomToggle : public engine::Component {
public:
    engine::Ref<engine::SceneObject> imgOn, imgOff;
    engine::Ref<engine::Button> button;
    std::function<void(bool)> onClick = [](bool) {};

    bool On() const { return on; }
    void On(bool value);
    // The tap: flip, show, report.
    void OnClick();

    // A pill switch named name under parent at (x, y): the accent pill with its knob on the
    // right and the "On" text for on, the rice pill with the knob on the left and "Off".
    static CustomToggle& Build(engine::SceneObject& parent, const std::string& name, float x, float y);

protected:
    void OnCreated() override { Show(); }

private:
    void Show();
    bool on = true;
};
