#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/Picture.h"
#include "platform/render/Material.h"

// The world's surface pictures, drawn by code: each one tiles seamlessly (its left edge meets its right,
// its top its bottom), so a material repeats it with its texture scale. Every kind is registered with
// Resources twice: the picture as "texture/<name>" and a white material showing it as
// "material/<name>" (tint it through the material's colour, or copy it first to tint one surface only).
// The same seed-free drawing every start: the pictures never depend on the game's random numbers.
class SurfacePictures {
public:
    static constexpr int kSize = 128;
    // grass, asphalt (a two-lane road along the picture's V, dashed centre line and solid edges),
    // tarmac (the same surface without its lines, for roads of any width and heading, laid by the
    // metre), pavement (slabs), wood (floor boards), wallpaper (stripes with a small pattern), water
    // (ripples; a scrolling texture offset moves them), plaster (the house's outer walls: trowelled
    // render, so a wall in shade still reads as a wall and not as empty grey).
    static constexpr std::array<std::string_view, 8> kNames = {"grass", "asphalt",   "tarmac", "pavement",
                                                               "wood",  "wallpaper", "water",  "plaster"};

    // The picture of one kind; an empty picture for a name not in kNames.
    static Picture Draw(std::string_view name);
    // Draws every kind once and registers "texture/<name>" and "material/<name>"; later calls register
    // the pictures drawn first again (a scene built anew finds them).
    static void RegisterAll();
    // The material of one kind (the one registered as "material/<name>"), drawing everything first when
    // needed; nullptr for a name not in kNames.
    static std::shared_ptr<Material> MaterialOf(std::string_view name);
};
