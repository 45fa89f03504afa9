#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The numbers of a driver command's arguments: every word must be a finite number, nothing else.
bool ParseNumbers(const std::string& rest, std::vector<float>& numbers);
// The same, and exactly `count` of them.
bool ParseNumbers(const std::string& rest, std::size_t count, std::vector<float>& numbers);
// `v` with `decimals` digits after the point, as the driver's queries print numbers.
std::string Fixed(float v, int decimals);
