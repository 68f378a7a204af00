// The waiting cards.
#include "kit/plain_popup.h"

#include "kit/style.h"

PopupBase& BuildPlainPopup(engine::SceneObject& parent, const std::string& name, const std::string& key) {
    engine::SceneObject& object = *parent.CreateChild(name);
    UiStyle::MakeCard(object, {.bodyKey = key, .bodyHeight = 90, .width = 720});
    return object.AddComponent<PopupBase>();
}
