// The 16-colour graphics library the game draws with: a software VGA with
// pages, viewports, fills and a stroked font. Calls keep the library's own
// lower-case names; all state persists between calls, as the game expects.
//
// Every call charges its modelled drawing time to the virtual clock
// (platform/machine/timing_model.h). Before a successful initgraph, any drawing call
// ends the program with the library's "not initialized" message and code 1.
#pragma once

// The 16-colour palette.
constexpr int black = 0;
constexpr int blue = 1;
constexpr int green = 2;
constexpr int cyan = 3;
constexpr int red = 4;
constexpr int magenta = 5;
constexpr int brown = 6;
constexpr int lightGrey = 7;
constexpr int darkGrey = 8;
constexpr int lightBlue = 9;
constexpr int lightGreen = 10;
constexpr int lightCyan = 11;
constexpr int lightRed = 12;
constexpr int lightMagenta = 13;
constexpr int yellow = 14;
constexpr int white = 15;
// Justification of settextjustify: horizontal left, centre, right of x;
// vertical bottom at, centre on, top at y.
constexpr int leftText = 0;
constexpr int centreText = 1;
constexpr int rightText = 2;
constexpr int bottomText = 0;
constexpr int topText = 2;
// Pattern numbers of setfillstyle.
constexpr int solidFill = 1;
constexpr int hatchFill = 7;
// Font and direction of settextstyle.
constexpr int triplexFont = 1;
constexpr int horizontalDirection = 0;
// Driver number of initgraph, and its two modes.
constexpr int vgaDriver = 9;
constexpr int vgaLowMode = 0;   // 640x200, two pages
constexpr int vgaHighMode = 2;  // 640x480, one page

// Opens a mode, loading EGAVGA.BGI and TRIP.CHR from `path`: page 0 active and
// shown and cleared, viewport the whole screen without clipping, drawing state
// back to its defaults. A failure leaves the graphics uninitialised.
void initgraph(int driver, int mode, const char* path);
// Back to the text screen (black); the window, if any, stays.
void closegraph();
// Active page to black; viewport unchanged.
void cleardevice();
// The page later calls draw on; a page the mode does not have is ignored.
void setactivepage(int page);
// The page on show; a page the mode does not have is ignored.
void setvisualpage(int page);
// Later coordinates count from (x1, y1); clip != 0 cuts every primitive there
// (without, only the screen's edges cut). A viewport that is empty or reaches
// off the screen is ignored.
void setviewport(int x1, int y1, int x2, int y2, int clip);
// The colour of lines, outlines and text. Every colour argument is taken
// modulo 16.
void setcolor(int colour);
// One pixel in `colour`, not in the drawing colour.
void putpixel(int x, int y, int colour);
// The fill of bar, fillpoly and fillellipse: hatchFill is the light hatch in
// `colour` on black, pattern 0 is black, any other pattern solid `colour`.
void setfillstyle(int pattern, int colour);
// Filled, edges included, no outline.
void bar(int x1, int y1, int x2, int y2);
// A one-pixel outline in the drawing colour, edges included.
void rectangle(int x1, int y1, int x2, int y2);
// `points` holds 2 * numPoints ints (x, y pairs). Open unless last == first.
// Nothing is drawn without points.
void drawpoly(int numPoints, const int* points);
// Filled with the fill style, then outlined (closing edge included).
void fillpoly(int numPoints, const int* points);
// Arc from startAngle to endAngle degrees, counter-clockwise, 0 = east.
void ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
// Filled with the fill style, outlined in the drawing colour.
void fillellipse(int x, int y, int xRadius, int yRadius);
// Font 0 is our built-in font, any other the triplex font; text always runs
// horizontally, whatever the direction. Sizes are clamped to 0..10; size 0
// is the scale of setusercharsize.
void settextstyle(int font, int direction, int size);
// Text size 0 scaled by multX / divX across and multY / divY down, and
// selected. Ignored unless the multipliers are >= 0 and the divisors > 0.
void setusercharsize(int multX, int divX, int multY, int divY);
// Where outtextxy's text lies against its point (see the constants above);
// values outside 0..2 leave the justification as it is.
void settextjustify(int horizontal, int vertical);
// Strokes the text in the drawing colour with the text state; characters the
// font lacks take no room, and a null text draws nothing.
void outtextxy(int x, int y, const char* text);
