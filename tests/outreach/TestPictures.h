#pragma once

#include <string>

// A solid square of one colour, encoded as PNG by stb_image_write: what a promotion server sends.
std::string SolidPng(unsigned char red, unsigned char green, unsigned char blue, int size = 8);
