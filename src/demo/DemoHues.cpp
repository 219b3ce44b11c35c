/*
 * Builds the demo's hue table by combining base colours with tones and spreading each result over
 * a ramp of 32 steps. ApplyTone shifts a base colour, RampColour shades and packs it, and
 * BuildHues runs both over the families in order. A hue's number is its place in that list plus
 * one, so inserting or moving a family, tone or colour renumbers the hues behind it. The list is
 * built once, on first use, and SampleHueValue finds its hue there by name.
 */
#include "demo/DemoHues.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pelmora::demo {

namespace {

// Channels on a 0 to 255 scale, kept as fractions so that nothing is rounded before Five.
struct TRgb {
    double R, G, B;
};

// How a ramp climbs: how far from black it starts, where it reaches the hue's own colour, and
// how far past it the lightest steps run towards white (metals shine, cloth hardly does).
struct TRampStyle {
    // Share of the colour left at step 0: a channel of 200 starts at 200 * 0.06 = 12 on cloth.
    double Floor;
    // Place on the ramp, from 0 to 1, where the colour itself is reached; must be above 0, as
    // RampColour divides by it.
    double Full;
    // Share of the way to white covered by the last step; 1 would end in pure white.
    double Shine;
};
constexpr TRampStyle kCloth{0.06, 0.70, 0.40};
constexpr TRampStyle kMetal{0.04, 0.55, 0.85};
constexpr TRampStyle kBright{0.12, 0.75, 0.30};

// A variant of a colour, named by a word put before the colour's name.
struct TTone {
    // Carries its own closing space, since it is joined straight to the colour's name; empty for
    // the plain tone.
    const char* Prefix;
    double Light;    // times the colour; above 1 blends towards white
    double Saturate; // 1 keeps the colour, less greys it, more pushes it from grey
};

// Yields one hue for each pairing of a colour and a tone: eight colours in five tones make 40.
struct TFamily {
    std::vector<std::pair<const char*, TRgb>> Colours;
    std::vector<TTone> Tones;
    TRampStyle Style;
};

const std::vector<TTone> kPlainTones = {{"", 1.0, 1.0},
                                        {"Dark ", 0.62, 1.0},
                                        {"Pale ", 1.35, 0.75},
                                        {"Deep ", 0.85, 1.35},
                                        {"Muted ", 0.9, 0.5}};
// Greys have little saturation to change, so all of these but Dim leave it at 1 and differ by
// lightness.
const std::vector<TTone> kGreyTones = {{"", 1.0, 1.0},
                                       {"Dark ", 0.6, 1.0},
                                       {"Pale ", 1.3, 1.0},
                                       {"Dim ", 0.8, 0.5},
                                       {"Light ", 1.15, 1.0}};
// Old greys a metal as well as darkening it; Bright does the reverse on both counts.
const std::vector<TTone> kMetalTones = {{"", 1.0, 1.0},
                                        {"Dark ", 0.65, 1.0},
                                        {"Pale ", 1.25, 0.8},
                                        {"Old ", 0.85, 0.55},
                                        {"Bright ", 1.1, 1.2}};
// A single tone, so the bright family adds 8 hues to the 320 of the other eight families.
const std::vector<TTone> kBrightTones = {{"", 1.0, 1.0}};

// Copies the tone lists on its first call, which must therefore come after this file's own statics
// are initialised.
const std::vector<TFamily>& Families() {
    static const std::vector<TFamily> families = {
        {{{"Crimson", {200, 20, 40}},
          {"Scarlet", {230, 36, 24}},
          {"Ruby", {180, 16, 60}},
          {"Cherry", {210, 30, 50}},
          {"Brick", {170, 60, 40}},
          {"Rose", {220, 90, 110}},
          {"Blood", {140, 10, 16}},
          {"Wine", {120, 20, 50}}},
         kPlainTones,
         kCloth},
        {{{"Lemon", {240, 230, 60}},
          {"Canary", {250, 220, 70}},
          {"Mustard", {200, 170, 40}},
          {"Sand", {220, 200, 130}},
          {"Straw", {230, 210, 110}},
          {"Amber", {240, 170, 30}},
          {"Saffron", {240, 190, 40}},
          {"Ochre", {200, 140, 40}}},
         kPlainTones,
         kCloth},
        {{{"Forest", {34, 110, 40}},
          {"Emerald", {30, 160, 90}},
          {"Moss", {100, 120, 50}},
          {"Olive", {120, 120, 40}},
          {"Lime", {140, 210, 50}},
          {"Jade", {60, 160, 120}},
          {"Sage", {130, 160, 110}},
          {"Pine", {20, 90, 60}}},
         kPlainTones,
         kCloth},
        {{{"Navy", {20, 30, 110}},
          {"Royal Blue", {40, 70, 200}},
          {"Azure", {50, 130, 230}},
          {"Sky", {110, 170, 230}},
          {"Teal", {20, 120, 130}},
          {"Cobalt", {20, 60, 170}},
          {"Ice", {170, 210, 240}},
          {"Steel Blue", {70, 110, 150}}},
         kPlainTones,
         kCloth},
        {{{"Violet", {130, 60, 200}},
          {"Plum", {120, 40, 100}},
          {"Lavender", {170, 140, 210}},
          {"Amethyst", {150, 90, 190}},
          {"Mauve", {170, 110, 150}},
          {"Indigo", {70, 40, 130}},
          {"Orchid", {190, 100, 190}},
          {"Magenta", {200, 40, 160}}},
         kPlainTones,
         kCloth},
        {{{"Chestnut", {140, 70, 40}},
          {"Umber", {100, 70, 40}},
          {"Tan", {190, 150, 100}},
          {"Chocolate", {110, 60, 30}},
          {"Russet", {150, 80, 40}},
          {"Walnut", {110, 80, 50}},
          {"Coffee", {120, 90, 60}},
          {"Hazel", {150, 110, 60}}},
         kPlainTones,
         kCloth},
        {{{"Ash", {150, 150, 150}},
          {"Slate", {100, 110, 120}},
          {"Charcoal", {60, 60, 64}},
          {"Smoke", {170, 170, 175}},
          {"Stone", {140, 135, 125}},
          {"Dove", {190, 190, 190}},
          {"Iron Grey", {110, 110, 115}},
          {"Pearl", {220, 220, 215}}},
         kGreyTones,
         kCloth},
        {{{"Gold", {230, 180, 50}},
          {"Silver", {200, 205, 215}},
          {"Copper", {200, 110, 60}},
          {"Bronze", {180, 130, 60}},
          {"Brass", {210, 170, 70}},
          {"Iron", {120, 115, 110}},
          {"Pewter", {140, 145, 150}},
          {"Rose Gold", {220, 150, 130}}},
         kMetalTones,
         kMetal},
        {{{"Fire", {255, 90, 0}},
          {"Neon Green", {60, 255, 40}},
          {"Electric Blue", {30, 140, 255}},
          {"Hot Pink", {255, 40, 160}},
          {"Sun Yellow", {255, 230, 0}},
          {"Blaze Orange", {255, 130, 0}},
          {"Toxic", {170, 255, 0}},
          {"Frost White", {235, 245, 255}}},
         kBrightTones,
         kBright},
    };
    return families;
}

// Saturation comes first, then light. Deep Crimson starts from 200, 20, 40 with a grey of 86.7:
// saturation gives 239.7, -3.3, 23.7, and the light of 0.85 with the clamp gives 203.7, 0, 20.1.
TRgb ApplyTone(TRgb c, const TTone& tone) {
    const double grey = (c.R + c.G + c.B) / 3;
    const auto channel = [&](double v) {
        v = grey + (v - grey) * tone.Saturate;
        // Above 1, Light closes part of the gap to 255: at 1.35 a channel of 155 gains 35 of the
        // missing 100 and becomes 190. A plain product would leave a channel of 0 black.
        v = tone.Light <= 1 ? v * tone.Light : v + (255 - v) * (tone.Light - 1);
        return std::clamp(v, 0.0, 255.0);
    };
    return {channel(c.R), channel(c.G), channel(c.B)};
}

// Scales 0 to 255 down to five bits, rounding to the nearest: 128 * 31 / 255 is 15.56, so 16.
int Five(double v) {
    return std::clamp(static_cast<int>(std::lround(v * 31 / 255)), 0, 31);
}

// Step k of 32: from near black up to the colour itself, then on towards white.
std::uint16_t RampColour(const TRgb& c, const TRampStyle& style, int k) {
    // Divided by 31, not 32, so that the last step lands on 1.
    const double t = k / 31.0;
    const auto channel = [&](double v) {
        // Both formulas give v at t = Full, so the ramp has no jump there. On cloth, steps 0 to 21
        // climb to the colour and 22 to 31 go on towards white: a channel of 200 ends at 200 + 55
        // * 0.40 = 222.
        if (t <= style.Full) return v * (style.Floor + (1 - style.Floor) * t / style.Full);
        return v + (255 - v) * style.Shine * (t - style.Full) / (1 - style.Full);
    };
    // Red takes bits 10 to 14, green 5 to 9 and blue 0 to 4; bit 15 stays clear.
    return static_cast<std::uint16_t>((Five(channel(c.R)) << 10) | (Five(channel(c.G)) << 5) |
                                      Five(channel(c.B)));
}

std::vector<THue> BuildHues() {
    std::vector<THue> hues;
    for (const TFamily& family : Families())
        for (const TTone& tone : family.Tones)
            for (const auto& [name, colour] : family.Colours) {
                THue hue;
                const TRgb toned = ApplyTone(colour, tone);
                for (int k = 0; k < 32; ++k)
                    hue.Colors[static_cast<std::size_t>(k)] = RampColour(toned, family.Style, k);
                hue.TableStart = hue.Colors.front();
                hue.TableEnd = hue.Colors.back();
                hue.Name = std::string(tone.Prefix) + name;
                hues.push_back(std::move(hue));
            }
    return hues;
}

} // namespace

const std::vector<THue>& DemoHues() {
    static const std::vector<THue> hues = BuildHues();
    return hues;
}

// Deep Crimson is the first colour of the fourth tone in the first family: index 3 * 8 = 24, so
// hue 25, with the partial flag set. The name must stay in the table, as a failed search would
// give the number after the last hue.
std::uint16_t SampleHueValue() {
    const auto& hues = DemoHues();
    const auto found = std::find_if(hues.begin(), hues.end(),
                                    [](const THue& hue) { return hue.Name == "Deep Crimson"; });
    return static_cast<std::uint16_t>((found - hues.begin() + 1) | kPartialHue);
}

} // namespace pelmora::demo
