// Build settings of saved progress: the tag key, the text codec's key and the social page, each overridable with -D.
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

static_assert(sizeof(MAKIJAM_PREFS_PRIVATE_KEY) - 1 == 26, "the preference tag key is 26 characters");
static_assert(sizeof(MAKIJAM_ENC_SALT) - 1 == 16, "the text codec key is 16 characters");
