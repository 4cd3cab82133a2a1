// The headless runner's command line: zoltbikes-headless --script FILE --out DIR,
// and computer riders with --computer.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/headless/headless_host.h"

namespace platform {

namespace {

constexpr int badUsage = 2;

struct Arguments {
    std::filesystem::path script;
    std::filesystem::path outDir;
    std::vector<ComputerRequest> computerRiders;
};

std::optional<Arguments> parseArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        std::string whyNot;
        if (flag == "--script" && arguments.script.empty()) {
            arguments.script = argv[i + 1];
        } else if (flag == "--out" && arguments.outDir.empty()) {
            arguments.outDir = argv[i + 1];
        } else if (flag == "--computer") {
            const auto request = parseComputerOption(argv[i + 1], whyNot);
            if (!request) {
                std::cerr << "zoltbikes-headless: " << whyNot << '\n';
                return std::nullopt;
            }
            arguments.computerRiders.push_back(*request);
        } else {
            return std::nullopt;
        }
    }
    if (argc % 2 == 0 || arguments.script.empty() || arguments.outDir.empty()) return std::nullopt;
    return arguments;
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
    // A directory opens as an empty stream on Linux.
    if (std::filesystem::is_directory(file)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

int runScriptFile(const Arguments& arguments, void (*entry)()) {
    const std::optional<std::string> script = readFile(arguments.script);
    if (!script) {
        std::cerr << "zoltbikes-headless: cannot read " << arguments.script.string() << '\n';
        return badUsage;
    }
    std::error_code error;
    std::filesystem::create_directories(arguments.outDir, error);
    if (error) {
        std::cerr << "zoltbikes-headless: cannot create " << arguments.outDir.string() << ": " << error.message()
                  << '\n';
        return badUsage;
    }
    try {
        HeadlessHost host(*script, arguments.outDir);
        for (const ComputerRequest& request : arguments.computerRiders) host.addComputerRequest(request);
        return runHeadless(host, entry);
    } catch (const ScriptError& bad) {
        std::cerr << "zoltbikes-headless: " << arguments.script.string() << ": " << bad.what() << '\n';
        return badUsage;
    } catch (const std::runtime_error& failed) {
        std::cerr << "zoltbikes-headless: " << failed.what() << '\n';
        return badUsage;
    }
}

}  // namespace

int runOnHost(int argc, char** argv, void (*entry)()) {
    const std::optional<Arguments> arguments = parseArguments(argc, argv);
    if (!arguments) {
        std::cerr << "usage: zoltbikes-headless --script FILE --out DIR [--computer PLAYER[:LEVEL[:SEED]]]...\n";
        return badUsage;
    }
    return runScriptFile(*arguments, entry);
}

}  // namespace platform
