// The instructions page: fourteen centred lines, then one key back to the menu.
#include "screens/instructions_screen.h"

#include "platform/graphics/graphics.h"
#include "platform/machine/services.h"

namespace {

struct InstructionLine {
    int y;
    int colour;
    const char* text;
};

// The runs of spaces are part of the lines and count in their centring.
constexpr InstructionLine instructionLines[] = {
    {10, white, "Zolt Bikes Instructions"},
    {50, lightGreen, "Imagine that you are on a bike in a stylized world."},
    {80, lightGreen, "That is the view you see in the windows of"},
    {110, lightGreen, "Zolt Bikes.  You are riding a Zolt"},
    {140, lightGreen, "jetbike that leaves trails of Zolt (a fairly reactive"},
    {170, lightGreen, "substance).  You are on a grid approximately"},
    {200, lightGreen, "40x40, and the goal is simple: Avoid collisions."},
    {230, lightBlue, "Player 1 - Blue bike     View : Top Window"},
    {260, lightBlue, "  controls - left : A   right : D"},
    {290, yellow, "Player 2 - Yellow bike    View : Bottom Window"},
    {320, yellow, "  controls - left : cursor left   right : cursor right"},
    {350, lightGreen, "The options are pretty simple. If you have a"},
    {380, lightGreen, "fairly slow computer, use nonsolid walls."},
    {410, white, "Press any key to go to menu"},
};

constexpr int textSize = 3;

}  // namespace

void ShowInstructions() {
    cleardevice();
    settextjustify(centreText, topText);
    settextstyle(triplexFont, horizontalDirection, textSize);
    for (const InstructionLine& line : instructionLines) {
        setcolor(line.colour);
        outtextxy(320, line.y, line.text);
    }
    // Only a key pressed once the page is up dismisses it.
    flushKeys();
    readKeyCode();
}
