// The truncated quarter-wave table and the quadrant folding over it.
#include "kit/sin_lookup.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace {

std::array<float, SinLookup::kEntries> BuildTable() {
    std::array<float, SinLookup::kEntries> table{};
    for (int i = 0; i < SinLookup::kEntries; ++i) {
        // Away from the exact values, no sine of a 0.01-degree step comes within 1e-7 of a
        // six-decimal boundary, so the double-precision sine truncates exactly.
        const double value = std::sin(i * (std::numbers::pi / 18000.0));
        table[i] = static_cast<float>(std::floor(value * 1e6) / 1e6);
    }
    // The exact values. 30 degrees keeps 0.499999: the table has always held the truncation
    // of the double-precision sine, which falls just short of one half there, and every
    // value drawn from it is meant to stay what it was.
    table[0] = 0.0f;
    table[3000] = 0.499999f;
    table[9000] = 1.0f;
    return table;
}

// One turn, with the offset that lets angles down to -1440 degrees fold correctly.
float Fold(float deg) { return std::fmod(deg + 1440.0f, 360.0f); }

float Entry(float scaled, float deg) {
    const float index = std::floor(scaled + 0.5f);
    if (!(index >= 0.0f && index < static_cast<float>(SinLookup::kEntries)))
        throw std::out_of_range("SinLookup: the angle " + std::to_string(deg) +
                                " degrees is outside the table's reach (from -1440 degrees up)");
    return SinLookup::SIN90()[static_cast<int>(index)];
}

}  // namespace

const std::array<float, SinLookup::kEntries>& SinLookup::SIN90() {
    static const std::array<float, kEntries> table = BuildTable();
    return table;
}

float SinLookup::Sin(float deg) {
    const float a = Fold(deg);
    if (a <= 90.0f) return Entry(a * 100.0f, deg);
    if (a <= 180.0f) return Entry((180.0f - a) * 100.0f, deg);
    if (a <= 270.0f) return -Entry((a - 180.0f) * 100.0f, deg);
    return -Entry((360.0f - a) * 100.0f, deg);
}

float SinLookup::Cos(float deg) {
    const float a = Fold(deg);
    if (a <= 90.0f) return Entry((90.0f - a) * 100.0f, deg);
    if (a <= 180.0f) return -Entry((a - 90.0f) * 100.0f, deg);
    if (a <= 270.0f) return -Entry((270.0f - a) * 100.0f, deg);
    return Entry((a - 270.0f) * 100.0f, deg);
}

float SinLookup::Tan(float deg) {
    float a = Fold(deg);
    // Within a hundredth of a degree past a pole the table's cosine is a zero that may
    // carry either sign; stepping back onto the pole gives that whole hundredth the pole's.
    const float whole = std::floor(a);
    if (whole == 90.0f || whole == 270.0f) a = std::floor(a * 100.0f) * 0.01f;
    return Sin(a) / Cos(a);
}

float SinLookup::SinWithRadian(float rad) { return Sin(rad * kDegreesPerRadian); }
float SinLookup::CosWithRadian(float rad) { return Cos(rad * kDegreesPerRadian); }
float SinLookup::TanWithRadian(float rad) { return Tan(rad * kDegreesPerRadian); }
