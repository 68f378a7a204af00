// The popups with no behaviour of their own: the waiting cards shown while something loads or saves.
#pragma once

#include <string>

#include "kit/popup_base.h"

// A PopupBase whose object shows the dimmed screen and a small card with the text of key.
// The loading popups use it: loading ("MJ_LOADING_WAIT"), loadingSave ("MJ_LOADING_SAVE")
// and loadingLoad ("MJ_LOADING_LOAD").
PopupBase& BuildPlainPopup(engine::SceneObject& parent, const std::string& name, const std::string& key);
