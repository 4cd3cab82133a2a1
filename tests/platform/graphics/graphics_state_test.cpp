// Modes, persistent drawing state, the recorder and the failure when no
// mode is open (run in a child process, as the program really ends).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>

#include "platform/graphics/graphics_recorder.h"
#include "tests/platform/graphics/graphics_fixture.h"
#include "tests/support/case_names.h"

namespace {

using platform::GraphicsCall;

// These tests look at what outlives a single drawing call: the settings initgraph resets, those
// that carry over between calls, the log a GraphicsRecorder keeps, and the way a program ends when
// it draws with no mode open. That last group cannot run in the test process: RunInChild forks,
// runs the case through platform::runProgram with its output sent into pipes, and hands back exit
// code and text. This first test changes pages, viewport, colour and fill, opens the mode again
// and draws to see the defaults.
TEST_F(GraphicsTest, InitgraphStartsFromTheDefaults) {
    Open(vgaLowMode);
    setactivepage(1);
    setvisualpage(1);
    setviewport(100, 50, 200, 80, 1);
    setcolor(4);
    setfillstyle(hatchFill, 2);
    bar(0, 0, 50, 20);
    initgraph(vgaDriver, vgaLowMode, "bgi");
    EXPECT_EQ(platform::visiblePicture().pixels, platform::pagePicture(0).pixels);
    EXPECT_EQ(CountNonBlack(0) + CountNonBlack(1), 0);
    const int line[] = {0, 0, 639, 199};
    drawpoly(2, line);  // whole screen, unclipped, white
    bar(639, 0, 639, 0);  // solid white fill
    EXPECT_EQ(PixelAt(0, 0, 0), 15);
    EXPECT_EQ(PixelAt(639, 199, 0), 15);
    EXPECT_EQ(PixelAt(639, 0, 0), 15);
    // Nothing went to page 1, so the active page was reset as well.
    EXPECT_EQ(CountNonBlack(1), 0);
    EXPECT_EQ(platform::refreshRateHz(), 70);
    initgraph(vgaDriver, vgaHighMode, "bgi");
    EXPECT_EQ(platform::visiblePicture().height, 480);
    EXPECT_EQ(platform::refreshRateHz(), 60);
}

TEST_F(GraphicsTest, DrawingStatePersistsBetweenCalls) {
    setcolor(4);
    setfillstyle(solidFill, 2);
    setviewport(10, 10, 100, 100, 1);
    bar(0, 0, 5, 5);
    putpixel(50, 50, 9);
    rectangle(20, 20, 30, 30);  // still colour 4, still in the viewport
    bar(40, 40, 40, 40);         // still solid 2
    // With the origin at (10, 10), the rectangle's corner (20, 20) is page (30, 30). It keeps
    // colour 4 although putpixel has used 9 in between.
    EXPECT_EQ(PixelAt(30, 30), 4);
    EXPECT_EQ(PixelAt(50, 50), 2);
    EXPECT_EQ(PixelAt(60, 60), 9);
}

TEST_F(GraphicsTest, ClosegraphReturnsToTheTextScreen) {
    closegraph();
    EXPECT_EQ(platform::visiblePicture().pixels, nullptr);
    EXPECT_EQ(platform::pagePicture(0).pixels, nullptr);
    EXPECT_EQ(platform::refreshRateHz(), 0);
}

TEST(GraphicsRecorder, RecordsEveryCallWithItsArguments) {
    platform::NullHost host;
    platform::startMachine(host);
    // Records from its construction on, so it has to exist before initgraph to log that call.
    platform::GraphicsRecorder recorder;
    const int points[] = {1, 2, 3, 4};
    initgraph(vgaDriver, vgaLowMode, "bgi");
    cleardevice();
    setactivepage(1);
    setvisualpage(1);
    setviewport(1, 2, 3, 4, 1);
    setcolor(5);
    putpixel(6, 7, 8);
    setfillstyle(hatchFill, 9);
    bar(1, 2, 3, 4);
    rectangle(5, 6, 7, 8);
    drawpoly(2, points);
    fillpoly(2, points);
    ellipse(1, 2, 0, 360, 3, 4);
    fillellipse(5, 6, 7, 8);
    settextstyle(triplexFont, horizontalDirection, 3);
    setusercharsize(1, 2, 3, 4);
    settextjustify(1, 2);
    outtextxy(10, 20, "Zolt");
    closegraph();
    // Each entry holds the name, the int arguments in order and the text, if any. For polygons the
    // count comes first and the coordinates follow, so two points give five numbers.
    const std::vector<GraphicsCall> expected = {
        {"initgraph", {9, 0}, "bgi"},     {"cleardevice", {}, ""},
        {"setactivepage", {1}, ""},       {"setvisualpage", {1}, ""},
        {"setviewport", {1, 2, 3, 4, 1}, ""}, {"setcolor", {5}, ""},
        {"putpixel", {6, 7, 8}, ""},      {"setfillstyle", {7, 9}, ""},
        {"bar", {1, 2, 3, 4}, ""},        {"rectangle", {5, 6, 7, 8}, ""},
        {"drawpoly", {2, 1, 2, 3, 4}, ""}, {"fillpoly", {2, 1, 2, 3, 4}, ""},
        {"ellipse", {1, 2, 0, 360, 3, 4}, ""}, {"fillellipse", {5, 6, 7, 8}, ""},
        {"settextstyle", {1, 0, 3}, ""},  {"setusercharsize", {1, 2, 3, 4}, ""},
        {"settextjustify", {1, 2}, ""},   {"outtextxy", {10, 20}, "Zolt"},
        {"closegraph", {}, ""},
    };
    EXPECT_EQ(recorder.calls(), expected);
    // The first recorder is still alive here, and a second one beside it is refused.
    EXPECT_THROW(platform::GraphicsRecorder second, std::logic_error);
}

TEST(GraphicsRecorder, RecordsNothingOnceGone) {
    platform::NullHost host;
    platform::startMachine(host);
    initgraph(vgaDriver, vgaLowMode, "bgi");
    { platform::GraphicsRecorder gone; }
    // Made while no recorder exists; the next one must not pick it up.
    setcolor(1);
    platform::GraphicsRecorder recorder;
    EXPECT_TRUE(recorder.calls().empty());
}

// A host without a display, like SDL with no video device.
class NoDisplayHost : public platform::NullHost {
public:
    bool openDisplay(int, int, std::string& whyNot) override {
        whyNot = "no display: video device unavailable";
        return false;
    }
};

struct ChildRun {
    // Stays -1 when the pipes could not be made; RunInChild also gives -1 for a child that did not
    // exit normally.
    int exitCode = -1;
    std::string out, err;
};

// Reads until the pipe's end, which comes only once every copy of its write end is closed. It then
// closes fd, so a descriptor can be passed here only once.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    close(fd);
    return text;
}

// Runs the program in a child process and collects what it wrote.
ChildRun RunInChild(platform::Host& host, const std::function<void()>& program) {
    // Text still buffered here would be copied by fork, and the child's flush would send it into
    // the pipe ahead of its own output.
    std::cout.flush();
    std::fflush(nullptr);
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        const int code = platform::runProgram(host, program);
        // _exit does not flush, so buffered text would be lost without this.
        std::cout.flush();
        std::cerr.flush();
        // Ends the child at once, without exit handlers or a return into the test runner, which
        // would go on running tests in a second process.
        _exit(code);
    }
    // The parent's copies of the write ends must go, or ReadAll would wait forever for the end.
    close(out[1]);
    close(err[1]);
    ChildRun run;
    run.out = ReadAll(out[0]);
    run.err = ReadAll(err[0]);
    int status = 0;
    // Comes after the reading: a child blocked on a full pipe would never exit if this waited
    // first.
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct FailureCase {
    const char* name;
    bool hasDisplay;
    std::function<void()> program;
    const char* reason;  // part of the one line on standard error
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// In each program a drawing call comes with no mode open, because initgraph failed, was not called
// or was undone by closegraph. The reason tells these causes apart, as the text on standard output
// is the same for all.
const FailureCase failureCases[] = {
    {"missing path", true, [] { initgraph(9, 2, "no-such-dir"); setcolor(1); },
     "no-such-dir/EGAVGA.BGI"},
    {"invalid driver", true, [] { initgraph(3, 2, "bgi"); bar(0, 0, 1, 1); }, "driver 3"},
    {"unknown mode", true, [] { initgraph(9, 1, "bgi"); cleardevice(); }, "no mode 1"},
    {"no display", false, [] { initgraph(9, 2, "bgi"); putpixel(1, 1, 1); },
     "no display: video device unavailable"},
    {"never opened", true, [] { outtextxy(1, 1, "x"); }, "initgraph has not been called"},
    {"after closegraph", true, [] { initgraph(9, 0, "bgi"); closegraph(); rectangle(0, 0, 1, 1); },
     "closegraph"},
};

class FailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, FirstDrawingCallEndsTheProgramWithCodeOne) {
    platform::NullHost withDisplay;
    NoDisplayHost withoutDisplay;
    const FailureCase& c = GetParam();
    const ChildRun run = RunInChild(c.hasDisplay ? static_cast<platform::Host&>(withDisplay) : withoutDisplay, [&] {
        c.program();
        // Reached only if the program came back from its drawing call; the exact comparison of
        // standard output below would then fail.
        std::cout << "still running\n";
    });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "BGI Error: Graphics not initialized (use InitGraph)\n");
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Causes, FailureTest, ::testing::ValuesIn(failureCases), testing_support::NameOfCase());

}  // namespace
