// The headless host: runs the program on the virtual clock from a key
// script, never sleeping, and records a trace and pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/frame.h"
#include "platform/machine/host.h"
#include "platform/scripts/script_reader.h"

namespace platform {

// A live session the script runs inside (play against another machine):
// the script's keys are typed into it, and it runs the clock in real time.
class LiveSession {
public:
    virtual ~LiveSession() = default;
    virtual void typed(Keystroke key) = 0;
    // Every advance of the clock.
    virtual void advanced(Nanoseconds now) = 0;
    // The program waits for a key and the script for `until`: runs the
    // clock on until then or until a key is in the buffer.
    virtual void idleUntil(Nanoseconds until) = 0;
    // A key typed here has not yet entered the buffer.
    virtual bool keysOnTheWay() const = 0;
};

class HeadlessHost : public Host {
public:
    // Checks the script (throws ScriptError) and reads it a command at a
    // time as it runs. With an empty outDir, the trace and the shots are
    // kept in memory only; otherwise each shot is written as
    // outDir/NAME.png and the trace into outDir/trace.txt as it goes, and
    // neither is kept: a run of any length holds what one match needs.
    // Throws std::runtime_error when trace.txt cannot be written.
    explicit HeadlessHost(std::string script, std::filesystem::path outDir = {});
    ~HeadlessHost() override;

    void clockAdvanced(Nanoseconds now) override;
    void waitForKeystroke() override;
    void speakerChanged(Nanoseconds at, int hz) override;
    bool openDisplay(int width, int height, std::string& whyNot) override;
    std::string fallbackFileDirectory() const override { return fileFallback; }
    // Where to look for the run-time files when the current directory lacks
    // them (the runner's own directory); none by default.
    void lookForFilesIn(std::string directory) { fileFallback = std::move(directory); }

    // Trace lines as written to trace.txt, without newlines ("12.345 tone 256"),
    // and the shots, without an output directory.
    const std::vector<std::string>& trace() const { return traceLines; }
    const std::map<std::string, Frame>& shots() const { return shotsTaken; }
    // The last trace line, with an output directory too.
    const std::string& lastTraceLine() const { return lastLine; }
    // A recording given as the script was cut short at this line (0: it was not).
    int cutLine() const { return cutShortAt; }
    // The computer riders the script chose; the command line's come after
    // them and so override them.
    const std::vector<ComputerRequest>& computerRequests() const { return computerRiders; }
    void addComputerRequest(const ComputerRequest& request);
    // The same for bot programs; a player has one rider, the last one chosen.
    const std::vector<BotRequest>& botRequests() const { return botRiders; }
    // The players whose bot's turns are the script's botkey lines.
    const std::vector<int>& replayedBotPlayers() const { return replayedBots; }
    void addBotRequest(const BotRequest& request);

    // Records the end of the run ("exit CODE", "end", or "stopped by SIGTERM"
    // and the like) and writes trace.txt.
    void finish(const ProgramStop& stop);
    // The program ended by itself, not stopped by the script's end or a signal.
    bool endedByProgram() const { return programEnded; }
    // Writes out the trace as it stands (also after a ScriptError).
    void writeTrace();
    // Runs the script inside `session` from now on (null: on the virtual clock alone).
    void runInside(LiveSession* session) { live = session; }

protected:
    // What a key command does: puts its keys into the buffer.
    virtual void typeKeys(const std::vector<Keystroke>& keys);
    // A shot has been taken (and written, with an output directory).
    virtual void shotTaken(const std::string& /*name*/, const Frame& /*shot*/) {}

private:
    // Runs the script from where it stands; `programWaiting`: the program
    // waits for a key with none queued. Returns when the current command
    // needs the program to run on.
    void runScript(bool programWaiting);
    bool stepCommand(const script::Command& command, bool programWaiting);
    // The command after the current one.
    void nextCommand();
    void startCommand();
    void takeShot(const std::string& name);
    void addTrace(Nanoseconds at, const std::string& event);

    script::ScriptReader reader;
    // The command the script stands at, while there is one.
    script::Command command;
    bool commandLeft = false;
    int cutShortAt = 0;
    std::vector<ComputerRequest> computerRiders;
    std::vector<BotRequest> botRiders;
    std::vector<int> replayedBots;
    // When the previous command ended: a wait at its deadline, however late
    // the program's clock passed it, so that waits add up exactly.
    Nanoseconds scriptTime = 0;
    // When the current wait ends, or when the current untilkey gives up.
    Nanoseconds deadline = 0;
    // Set while the script runs, so that the clock it moves runs nothing.
    bool runningScript = false;
    std::filesystem::path outDir;
    std::string fileFallback;
    std::vector<std::string> traceLines;
    std::map<std::string, Frame> shotsTaken;
    std::string lastLine;
    bool programEnded = false;
    // Trace lines not yet written, whole lines only, so that a run killed
    // midway leaves a trace that ends with a whole line.
    std::string unwritten;
    int traceFd = -1;
    LiveSession* live = nullptr;
};

// Runs `entry` under `host` on a fresh machine and finishes the trace.
// Returns the program's exit code, 0 when the script ended first. Throws
// ScriptError when an untilkey gives up (trace.txt is written first).
int runHeadless(HeadlessHost& host, const std::function<void()>& entry);

}  // namespace platform
