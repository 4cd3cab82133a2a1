// The graphics calls: each records itself, checks that a mode is open,
// draws through the rasteriser and charges its modelled time.
#include "platform/graphics/graphics.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>

#include "platform/graphics/graphics_recorder.h"
#include "platform/graphics/vga.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_state.h"

using platform::Vga;
using platform::vga;
namespace raster = platform::raster;

namespace {

// The light hatch: one row and one column of every 8x8 cell.
constexpr std::uint8_t hatchRows[8] = {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};

// A call while a recorder lives or no mode is open: records it, then ends
// the program if no mode is open. Out of line: building the record costs
// far more than the test before it.
[[gnu::noinline]] void enterUnusually(const char* name, std::initializer_list<int> args,
                                      int numPoints = 0, const int* points = nullptr,
                                      const char* text = nullptr) {
    // Recording comes before the test for an open mode, so a call that ends the program still
    // leaves its entry.
    if (platform::recordingGraphics()) {
        platform::GraphicsCall call{name, args, text ? text : ""};
        // The count is already in the list, and the corners follow it as x, y pairs: three corners
        // make 1 + 6 = 7 arguments. Null points or a count of zero or less leave the count alone.
        if (points && numPoints > 0) call.args.insert(call.args.end(), points, points + 2 * numPoints);
        platform::recordGraphicsCall(std::move(call));
    }
    const Vga& v = vga();
    // The reason is the one the last closeMode stored, or the Vga's default text before any.
    if (!v.open) platform::failGraphicsNotInitialized(v.whyClosed);
}

// A call must do more than draw: record itself or end the program.
bool callsUnusually(const Vga& v) { return !v.open || platform::recordingGraphics(); }

// The open VGA, for a drawing call with these arguments.
template <typename... Args>
Vga& enter(const char* name, Args... args) {
    Vga& v = vga();
    // The argument list is built only on this rare path; an ordinary drawing call pays for the
    // test alone.
    if (callsUnusually(v)) [[unlikely]] enterUnusually(name, {int(args)...});
    return v;
}

// As enter, for calls that carry an array: the points travel separately because their number is
// known only at run time.
Vga& enterWithPoints(const char* name, int numPoints, const int* points) {
    Vga& v = vga();
    if (callsUnusually(v)) [[unlikely]] enterUnusually(name, {numPoints}, numPoints, points);
    return v;
}

// Looked up afresh at each use, because opening a mode replaces the driver. closeMode keeps it, so
// prices exist while no mode is open too.
const platform::timing::DrawingCosts& costs() { return vga().driver.costs; }

// The drawing calls charge last, so whatever the host does when the clock moves, such as a
// scripted shot, finds the primitive complete on the page.
void charge(platform::timing::Ns ns) { platform::chargeClock(ns); }

// The corners of a drawpoly or fillpoly; faces fit the first few.
class Corners {
public:
    Corners(int numPoints, const int* points) {
        // Null points or a count of zero or less become no corners at all, so the loop below never
        // reads through a null pointer.
        const auto n = static_cast<std::size_t>(points && numPoints > 0 ? numPoints : 0);
        // Up to 16 corners stay inside the object; the 17th makes all of them go to the heap.
        if (n > std::size(inPlace)) spilled.reset(new raster::Point[n]);  // left uninitialised: filled below
        data = n > std::size(inPlace) ? spilled.get() : inPlace;
        // The input is flat: corner 2 is read from points[4] and points[5].
        for (std::size_t i = 0; i < n; ++i) data[i] = {points[2 * i], points[2 * i + 1]};
        count = static_cast<int>(n);
    }
    // A copy's data would still point into the other object's inPlace array, hence no copying.
    Corners(const Corners&) = delete;
    Corners& operator=(const Corners&) = delete;
    const raster::Point* begin() const { return data; }
    int size() const { return count; }

private:
    raster::Point inPlace[16];
    std::unique_ptr<raster::Point[]> spilled;
    // Points at inPlace or at the spilled array and owns neither; set once by the constructor.
    raster::Point* data;
    int count;
};

// Keeps the low four bits, which also brings negative numbers into range: 17 gives 1 and -1 gives
// 15.
std::uint8_t paletteIndex(int colour) { return static_cast<std::uint8_t>(colour & 15); }

}  // namespace

// Does not go through enter, since it has to work while no mode is open. A failure is not reported
// here: its reason is stored by closeMode and shown by the next drawing call.
void initgraph(int driver, int mode, const char* path) {
    if (platform::recordingGraphics()) {
        platform::recordGraphicsCall({"initgraph", {driver, mode}, path ? path : ""});
    }
    std::string why;
    if (driver != vgaDriver) {
        why = "initgraph: driver " + std::to_string(driver) + " is not the VGA driver (9)";
        // openMode is not reached on this branch, so a mode left from before has to be closed
        // here.
        platform::closeMode(why);
    } else if (!platform::openMode(mode, path, why)) {
        // openMode has already closed the old mode under a general reason; this second call puts
        // the specific one in its place.
        platform::closeMode(why);
    }
    // Told after a failure as well, because the earlier mode is gone either way.
    platform::currentHost().displayModeChanged();
    // Read after the attempt: a successful open is priced by the driver just loaded, a failed one
    // by the driver kept from before.
    charge(costs().modeSwitchNs);
}

void closegraph() {
    if (platform::recordingGraphics()) platform::recordGraphicsCall({"closegraph", {}, ""});
    // Needs no open mode, so closing twice is harmless; a drawing call made afterwards ends the
    // program with this text.
    platform::closeMode("closegraph has closed the graphics");
    platform::currentHost().displayModeChanged();
    charge(costs().modeSwitchNs);
}

void cleardevice() {
    Vga& v = enter("cleardevice");
    auto& page = v.pages[static_cast<std::size_t>(v.activePage)];
    // Works on the page itself and not through the canvas, so neither the viewport nor its
    // clipping limits what is cleared.
    std::fill(page.begin(), page.end(), 0);
    // The size is widened to 64 bits before the product; a 640x480 page counts 307200 pixels.
    charge(costs().callNs + std::int64_t(page.size()) * costs().clearPixelNs);
}

void setactivepage(int page) {
    Vga& v = enter("setactivepage", page);
    if (page >= 0 && page < v.mode.pages) {
        v.activePage = page;
        // The canvas holds a bare pointer to the active page's pixels; without this, drawing would
        // go on landing on the old page.
        platform::updateCanvas();
    }
    charge(costs().callNs);
}

void setvisualpage(int page) {
    Vga& v = enter("setvisualpage", page);
    // The canvas follows the active page only, so nothing needs recomputing here.
    if (page >= 0 && page < v.mode.pages) v.visualPage = page;
    charge(costs().callNs);
}

void setviewport(int x1, int y1, int x2, int y2, int clip) {
    Vga& v = enter("setviewport", x1, y1, x2, y2, clip);
    // Both corners belong to the viewport: on a 640-wide mode x2 = 639 passes and 640 is refused,
    // while x1 == x2 is a viewport one column wide.
    if (x1 >= 0 && y1 >= 0 && x1 <= x2 && y1 <= y2 && x2 < v.mode.width && y2 < v.mode.height) {
        v.viewport = {x1, y1, x2, y2, clip != 0};
        platform::updateCanvas();
    }
    charge(costs().callNs);
}

void setcolor(int colour) {
    enter("setcolor", colour).colour = paletteIndex(colour);
    charge(costs().callNs);
}

void putpixel(int x, int y, int colour) {
    const raster::Canvas& c = enter("putpixel", x, y, colour).canvas;
    const raster::Coord px = raster::Coord(x) + c.originX;
    const raster::Coord py = raster::Coord(y) + c.originY;
    // The limits are inclusive and lie within the page with clipping on or off, so this test also
    // keeps the write below inside the pixel array.
    if (px >= c.clipLeft && px <= c.clipRight && py >= c.clipTop && py <= c.clipBottom) {
        // With the viewport at (100, 50) on a 640-wide page, (5, 10) becomes (105, 60), which is
        // index 60 * 640 + 105 = 38505.
        c.pixels[py * c.pitch + px] = paletteIndex(colour);
    }
    // A pixel that was clipped away costs as much as one that was drawn.
    charge(costs().callNs + costs().putpixelNs);
}

void setfillstyle(int pattern, int colour) {
    Vga& v = enter("setfillstyle", pattern, colour);
    const std::uint8_t index = paletteIndex(colour);
    v.fill = pattern == hatchFill ? raster::patternFill(hatchRows, index)
                                  : raster::solidFill(pattern == 0 ? 0 : index);
    charge(costs().callNs);
}

void bar(int x1, int y1, int x2, int y2) {
    const Vga& v = enter("bar", x1, y1, x2, y2);
    const std::int64_t filled = raster::fillRect(v.canvas, v.fill, {x1, y1}, {x2, y2});
    // Priced by the count the rasteriser returns, not by the size of the rectangle asked for.
    charge(costs().callNs + filled * costs().fillPixelNs);
}

void rectangle(int x1, int y1, int x2, int y2) {
    const Vga& v = enter("rectangle", x1, y1, x2, y2);
    const std::int64_t drawn = raster::outlineRect(v.canvas, v.colour, {x1, y1}, {x2, y2});
    charge(costs().callNs + drawn * costs().linePixelNs);
}

void drawpoly(int numPoints, const int* points) {
    const Vga& v = enterWithPoints("drawpoly", numPoints, points);
    const Corners corners(numPoints, points);
    const std::int64_t drawn = raster::drawPolyline(v.canvas, v.colour, corners.begin(), corners.size(), false);
    // The call and setup costs fall due even when there were no corners to draw.
    charge(costs().callNs + costs().shapeSetupNs + drawn * costs().linePixelNs);
}

void fillpoly(int numPoints, const int* points) {
    const Vga& v = enterWithPoints("fillpoly", numPoints, points);
    const Corners corners(numPoints, points);
    const raster::FilledShape drawn =
        raster::fillOutlinedPolygon(v.canvas, v.fill, v.colour, corners.begin(), corners.size());
    // Inside and outline are counted apart because their pixels have different prices.
    charge(costs().callNs + costs().shapeSetupNs + drawn.filled * costs().fillPixelNs +
           drawn.outlined * costs().linePixelNs);
}

void ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
    const Vga& v = enter("ellipse", x, y, startAngle, endAngle, xRadius, yRadius);
    int sweep = endAngle - startAngle;
    // An arc that passes east comes out negative and gains a turn: 300 to 30 gives -270, then 90.
    // From 0 to 360 stays 360, and equal angles give 0.
    if (sweep < 0) sweep += 360;
    const raster::Arc arc{double(startAngle), double(sweep)};
    const std::int64_t drawn = raster::drawEllipse(v.canvas, v.colour, {x, y}, xRadius, yRadius, arc);
    charge(costs().callNs + costs().shapeSetupNs + drawn * costs().linePixelNs);
}

void fillellipse(int x, int y, int xRadius, int yRadius) {
    const Vga& v = enter("fillellipse", x, y, xRadius, yRadius);
    const raster::FilledShape drawn =
        raster::fillOutlinedEllipse(v.canvas, v.fill, v.colour, {x, y}, xRadius, yRadius);
    charge(costs().callNs + costs().shapeSetupNs + drawn.filled * costs().fillPixelNs +
           drawn.outlined * costs().linePixelNs);
}

void settextstyle(int font, int direction, int size) {
    platform::TextState& text = enter("settextstyle", font, direction, size).text;
    text.font = font;
    // currentTextScale uses the size as an index into a table of 11 rows, so the range must hold
    // here: 12 becomes 10, and -3 becomes 0, the user scale.
    text.size = std::clamp(size, 0, 10);
    charge(costs().callNs);
}

void setusercharsize(int multX, int divX, int multY, int divY) {
    platform::TextState& text = enter("setusercharsize", multX, divX, multY, divY).text;
    // The divisors must be positive because currentTextScale divides by them; a multiplier of 0 is
    // accepted and flattens the text on that axis.
    if (multX >= 0 && divX > 0 && multY >= 0 && divY > 0) {
        text.multX = multX;
        text.divX = divX;
        text.multY = multY;
        text.divY = divY;
        // Size 0 is what makes currentTextScale use these fractions. Choosing another size later
        // leaves them stored, ready for the next size 0.
        text.size = 0;
    }
    charge(costs().callNs);
}

void settextjustify(int horizontal, int vertical) {
    platform::TextState& text = enter("settextjustify", horizontal, vertical).text;
    // Both values must be in range; one bad value leaves the other unchanged too.
    if (horizontal >= 0 && horizontal <= 2 && vertical >= 0 && vertical <= 2) {
        text.justify = {horizontal, vertical};
    }
    charge(costs().callNs);
}

void outtextxy(int x, int y, const char* text) {
    Vga& v = vga();
    // enter passes integers only, so the text is handed over here directly.
    if (callsUnusually(v)) [[unlikely]] enterUnusually("outtextxy", {x, y}, 0, nullptr, text);
    if (platform::detail::textHeard && text) [[unlikely]] platform::detail::textHeard(text);
    // The null test must come before drawText, which takes a string_view, and one cannot be built
    // from a null pointer. The call itself is still charged.
    const std::int64_t drawn =
        text ? platform::drawText(v.canvas, v.colour, platform::currentFont(), platform::currentTextScale(),
                                  v.text.justify, {x, y}, text)
             : 0;
    charge(costs().callNs + drawn * costs().linePixelNs);
}
