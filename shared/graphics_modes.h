// The two ways the program opens the graphics: the menu's mode and the
// match's.
#pragma once

// 640x480, one page.
void EnterMenuGraphics();
// 640x200, two pages.
void EnterPlayGraphics();
