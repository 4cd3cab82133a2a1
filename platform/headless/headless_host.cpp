// The headless host: the script runs whenever the program's clock moves or
// the program waits for a key; time never passes in the real world.
#include "platform/headless/headless_host.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/bots/bot_rider.h"
#include "platform/files/whole_file.h"
#include "platform/headless/png_writer.h"
#include "platform/headless/stop_signals.h"
#include "platform/machine/machine.h"

namespace platform {

namespace {

// Virtual time: a program that never waits for a key fails the script after ten minutes on its own
// clock.
constexpr Nanoseconds untilKeyLimit = 10 * 60 * 1000 * nsPerMs;

// Virtual ms with three decimals, exact (no floating point).
std::string traceTime(Nanoseconds at) {
    // Digits below a microsecond are cut off, not rounded: 1234567 ns is printed as 1.234.
    const std::int64_t micros = at / 1000;
    std::string fraction = std::to_string(micros % 1000);
    // Leading zeros must be restored: 5007 microseconds leave "7", padded to "007", for 5.007.
    fraction.insert(0, 3 - fraction.size(), '0');
    return std::to_string(micros / 1000) + "." + fraction;
}

}  // namespace

// cutShortAt is computed from reader, so reader has to be initialised first, which the order of
// the members in the class decides.
HeadlessHost::HeadlessHost(std::string script, std::filesystem::path outDirectory)
    : reader(std::move(script)), cutShortAt(reader.cutLine()), outDir(std::move(outDirectory)) {
    // Without an output directory no file is opened; trace lines and shots are then kept in
    // memory.
    if (!outDir.empty()) {
        const std::filesystem::path path = outDir / "trace.txt";
        traceFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (traceFd < 0) throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
    }
    // The riders' choices come first; the program starts with them made.
    for (nextCommand(); commandLeft; nextCommand()) {
        if (command.kind == script::CommandKind::computer) {
            computerRiders.push_back(command.computer);
        } else if (command.kind == script::CommandKind::bot) {
            botRiders.push_back(command.bot);
        } else if (command.kind == script::CommandKind::botKeys) {
            replayedBots.push_back(command.bot.player);
        } else {
            // The first command of another kind stays in `command` with its deadline already set,
            // ready for the first runScript.
            break;
        }
    }
}

void HeadlessHost::addComputerRequest(const ComputerRequest& request) {
    // A request for the computer displaces the bot chosen for that player.
    std::erase_if(botRiders, [&](const BotRequest& bot) { return bot.player == request.player; });
    computerRiders.push_back(request);
}

void HeadlessHost::addBotRequest(const BotRequest& request) {
    // The newest request wins: earlier choices of either sort for this player go.
    std::erase_if(computerRiders, [&](const ComputerRequest& computer) { return computer.player == request.player; });
    std::erase_if(botRiders, [&](const BotRequest& bot) { return bot.player == request.player; });
    botRiders.push_back(request);
}

void HeadlessHost::clockAdvanced(Nanoseconds now) {
    stopIfSignalled();
    if (live) live->advanced(now);
    // Before its deadline the command waiting now (a wait, at or untilkey)
    // cannot end; most graphics calls return here.
    if (!runningScript && now >= deadline) runScript(false);
}

// Runs the script whatever the deadline, since a program blocked on the keyboard no longer moves
// the clock itself; stepCommand has to do that.
void HeadlessHost::waitForKeystroke() {
    stopIfSignalled();
    runScript(true);
}

void HeadlessHost::speakerChanged(Nanoseconds at, int hz) { addTrace(at, hz > 0 ? "tone " + std::to_string(hz) : "off"); }

// There is no display to open, so this cannot fail and the reason stays untouched.
bool HeadlessHost::openDisplay(int, int, std::string&) { return true; }

// Steps move the clock themselves, and that can lead back into clockAdvanced. The flag stops a
// second run from starting inside the first, and the guard's destructor clears it even when a step
// throws.
void HeadlessHost::runScript(bool programWaiting) {
    struct Running {
        bool& flag;
        explicit Running(bool& target) : flag(target) { flag = true; }
        ~Running() { flag = false; }
    } running(runningScript);
    while (commandLeft && stepCommand(command, programWaiting)) nextCommand();
    // The end of the script ends the program as a stop by the host, which finish records as "end".
    if (!commandLeft) throw ProgramStop{0, true};
}

// Carries out `step` (the current command) as far as it can now; true when
// it is done.
bool HeadlessHost::stepCommand(const script::Command& step, bool programWaiting) {
    // Worked out anew for each step: once a key has been typed into the buffer, a wait that
    // follows is no longer blocked and returns, so the program can read the key first.
    const bool blocked = programWaiting && keyboardEmpty();
    switch (step.kind) {
    case script::CommandKind::computer:
    case script::CommandKind::bot:
    case script::CommandKind::botKeys:
        return true;  // applied when the program started
    case script::CommandKind::keys:
        typeKeys(step.keys);
        return true;
    case script::CommandKind::shot:
        try {
            takeShot(step.shotName);
        } catch (const std::runtime_error& failed) {
            // Adds the script line to a failure that knows only about files.
            throw ScriptError(step.line, failed.what());
        }
        return true;
    case script::CommandKind::wait:
    case script::CommandKind::at:
    case script::CommandKind::botKey:
        if (blocked && live) live->idleUntil(deadline);
        if (blocked && !live) advanceClockTo(deadline);
        // Tested after the clock was moved as well, so the step ends only when the deadline has
        // really been reached.
        if (now() < deadline) return false;
        // Takes the deadline, not the present time, so lateness does not add up: a 100 ms wait
        // noticed at 103 still lets a following 50 ms wait end at 150. The maximum keeps an `at`
        // in the past from turning script time back.
        scriptTime = std::max(scriptTime, deadline);
        if (step.kind == script::CommandKind::botKey) {
            for (const Keystroke key : step.keys) pushComputerKeystroke(key);
        } else {
            // Typed as a key line's are: into a live session, whose peer must see them too.
            HeadlessHost::typeKeys(step.keys);
        }
        return true;
    case script::CommandKind::untilKey:
        // A key typed into a live session reaches the buffer a little later.
        if (blocked && live && live->keysOnTheWay()) {
            live->idleUntil(deadline);
            return false;
        }
        if (blocked) {
            // Here the real moment counts: waits that follow are measured from when the program
            // began to wait.
            scriptTime = now();
            return true;
        }
        if (now() > deadline) {
            throw ScriptError(step.line, "untilkey: the program did not wait for a key within 10 minutes");
        }
        return false;
    }
    return false;
}

// The deadline is worked out as a command becomes current, after the step before it has updated
// scriptTime.
void HeadlessHost::nextCommand() {
    commandLeft = reader.next(command);
    startCommand();
}

void HeadlessHost::startCommand() {
    if (!commandLeft) return;
    const script::Command& next = command;
    // These two name an absolute time; the other kinds count from scriptTime.
    if (next.kind == script::CommandKind::at || next.kind == script::CommandKind::botKey) {
        deadline = next.at;
        return;
    }
    const Nanoseconds length = next.kind == script::CommandKind::untilKey ? untilKeyLimit : next.milliseconds * nsPerMs;
    deadline = script::later(scriptTime, length);
}

void HeadlessHost::typeKeys(const std::vector<Keystroke>& keys) {
    for (const Keystroke key : keys) {
        if (live) {
            live->typed(key);
        } else {
            pushKeystroke(key);
        }
    }
}

void HeadlessHost::takeShot(const std::string& name) {
    Frame shot = copyOf(visiblePicture());
    // No open mode gives an empty picture.
    if (shot.pixels.empty()) {
        // The text screen: black at the menu mode's size.
        shot.width = 640;
        shot.height = 480;
        shot.pixels.assign(static_cast<std::size_t>(shot.width) * shot.height, 0);
    }
    // The file is written before the trace line, so a shot that could not be saved is not listed.
    if (!outDir.empty()) writePng(outDir / (name + ".png"), shot);
    addTrace(now(), "shot " + name);
    // Must precede the line below, which moves the pixels out of `shot`.
    shotTaken(name, shot);
    // A later shot with the same name replaces the earlier one.
    if (outDir.empty()) shotsTaken[name] = std::move(shot);
}

void HeadlessHost::addTrace(Nanoseconds at, const std::string& event) {
    constexpr std::size_t writeEvery = 64 * 1024;
    lastLine = traceTime(at) + " " + event;
    if (traceFd < 0) {
        traceLines.push_back(lastLine);
        return;
    }
    unwritten += lastLine;
    unwritten += '\n';
    // Lines collect until 64 KiB. The rest is written by finish, or by runHeadless after a script
    // error; the destructor only closes the file.
    if (unwritten.size() >= writeEvery) writeTrace();
}

void HeadlessHost::finish(const ProgramStop& stop) {
    programEnded = !stop.byHost;
    // A signal is looked up only when the host stopped the program; an exit by the program is
    // reported with its code.
    const int signal = stop.byHost ? caughtStopSignal() : 0;
    addTrace(now(), signal != 0    ? std::string("stopped by ") + stopSignalName(signal)
                    : stop.byHost ? "end"
                                  : "exit " + std::to_string(stop.exitCode));
    // With the trace in memory `unwritten` is empty, so this does not touch the missing file
    // descriptor.
    writeTrace();
}

void HeadlessHost::writeTrace() {
    for (std::size_t done = 0; done < unwritten.size();) {
        // write may take only part: if 40000 of 65000 bytes went out, the next round offers the
        // remaining 25000.
        const ssize_t wrote = ::write(traceFd, unwritten.data() + done, unwritten.size() - done);
        // Interrupted by a signal before anything was written: the same part is offered again.
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            // Emptied before throwing, so a later call does not write the part already in the file
            // twice.
            unwritten.clear();
            throw std::runtime_error("cannot write " + (outDir / "trace.txt").string() + ": " + std::strerror(errno));
        }
        done += static_cast<std::size_t>(wrote);
    }
    unwritten.clear();
}

HeadlessHost::~HeadlessHost() {
    if (traceFd >= 0) ::close(traceFd);
}

int runHeadless(HeadlessHost& host, const std::function<void()>& entry) {
    // Holds for an entry that simply returns: no exception replaces it, and the trace ends with
    // "exit 0".
    ProgramStop stop{0, false};
    BotRiders bots;
    std::string whyNot;
    if (!bots.start(host.botRequests(), whyNot)) throw std::runtime_error(whyNot);
    const auto recordingEntry = [&] {
        try {
            // Made inside the entry, so that the choices are part of the run that runProgram
            // starts.
            chooseComputerRiders(host.computerRequests());
            chooseReplayedBots(host.replayedBotPlayers());
            bots.choose();
            entry();
        } catch (const ProgramStop& thrown) {
            // Kept for finish, which must know who stopped the program, then passed on because
            // runProgram has to see it too.
            stop = thrown;
            throw;
        }
    };
    try {
        const int code = runProgram(host, recordingEntry);
        host.finish(stop);
        return code;
    } catch (const ScriptError&) {
        // finish is skipped on this path, so the buffered lines leading up to the error are saved
        // here, without a closing line.
        host.writeTrace();
        throw;
    }
}

}  // namespace platform
