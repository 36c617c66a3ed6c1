// Runs the viralrush program built beside the tests and reads what a run leaves: its output, its
// trace and the state hash it prints, for the tests that compare whole runs.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace program_test {

// The program's output (stderr included) for the arguments; `status` is pclose's.
inline std::string Run(const std::string& program, const std::string& arguments, int& status) {
    const std::string command = program + " " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    status = pclose(pipe);
    return output;
}

// The 16 hex digits after "hash " in the output; empty when there are none.
inline std::string HashIn(const std::string& output) {
    const size_t at = output.rfind("\nhash ");
    if (at == std::string::npos || at + 6 + 16 > output.size()) return "";
    return output.substr(at + 6, 16);
}

// The trace's lines, without what tells the bot's own decisions: its `bot` events and its
// warnings. A replay makes the same moves without the bot, so the rest must be the same.
inline std::vector<std::string> GameTrace(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_discarded()) {
            lines.push_back("unreadable: " + line);
            continue;
        }
        if (e.value("ev", "") == "bot") continue;
        if (e.value("ev", "") == "log" && e.value("text", "").rfind("bot:", 0) == 0) continue;
        lines.push_back(line);
    }
    return lines;
}

// The index of the first line where two traces differ (the shorter one's length when one is a
// start of the other), or -1 when they are the same.
inline long FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return static_cast<long>(i);
    }
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

}  // namespace program_test
