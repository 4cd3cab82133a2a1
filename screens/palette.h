// The palette numbers the menu screens draw with.
#pragma once

constexpr int blue = 1;
constexpr int green = 2;
constexpr int lightGrey = 7;
constexpr int lightBlue = 9;
constexpr int lightGreen = 10;
constexpr int yellow = 14;
constexpr int white = 15;

// settextjustify values.
constexpr int centreText = 1;
constexpr int topText = 2;
