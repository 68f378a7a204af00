// The wrap step, then the owner's hook.
#include "kit/custom_wrap_content.h"

void CustomWrapContent::Wrap() {
    engine::WrapContent::Wrap();
    if (onWrapContent) onWrapContent();
}
