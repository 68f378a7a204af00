// Build settings: the tag key, the text codec's key, the social page and the puzzle data's version, each overridable with -D.
#pragma once

// Mixed into every integrity tag of the preference store. Every build that is to read an
// existing store must use the same 26 printable ASCII characters: another value makes every
// tagged value read as its default.
#ifndef MAKIJAM_PREFS_PRIVATE_KEY
#define MAKIJAM_PREFS_PRIVATE_KEY "Mj7#nori-Tamago!Ebi+Uni~42"
#endif

// The 16 ASCII characters whose bytes key ConvertUtil's text codec (a 128-bit key).
#ifndef MAKIJAM_ENC_SALT
#define MAKIJAM_ENC_SALT "Wasabi&Ginger-16"
#endif

// The social page that the option screen's like button opens.
#ifndef MAKIJAM_GOOD_URL_ANDROID
#define MAKIJAM_GOOD_URL_ANDROID "https://www.example.com/makijam"
#endif

// The version of the puzzle data this build ships. A stored version that differs makes the
// catalogue start afresh and the check of packs already seen run; 0 means no earlier run,
// so a build never uses it.
#ifndef MAKIJAM_BUNDLE_VERSION
#define MAKIJAM_BUNDLE_VERSION 1
#endif

static_assert(MAKIJAM_BUNDLE_VERSION != 0, "the bundle version of the puzzle data is not 0");
static_assert(sizeof(MAKIJAM_PREFS_PRIVATE_KEY) - 1 == 26, "the preference tag key is 26 characters");
static_assert(sizeof(MAKIJAM_ENC_SALT) - 1 == 16, "the text codec key is 16 characters");
