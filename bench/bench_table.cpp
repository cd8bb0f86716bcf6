// `make bench`: runs the headless benchmarks and the whole-program measurements beside this
// program and prints all their figures as one table, each with the command that measures it.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Row {
  std::string figure, value, target, command;
};

// Did every measurement run to its end?
bool g_allRan = true;

// What the command prints; a command that fails is reported, and fails the table.
std::string Output(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe) {
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
  }
  if (!pipe || pclose(pipe) != 0) {
    std::fprintf(stderr, "bench: '%s' failed\n", command.c_str());
    g_allRan = false;
  }
  return text;
}

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, separator)) fields.push_back(field);
  return fields;
}

// What each headless benchmark measures.
const std::map<std::string, std::string> kBenchmarks = {
    {"MaxiDoubleSidedStart", "headless: a Maxi DoubleSided game start (title, both grids, corners, front and back)"},
    {"TipWithWinTest", "headless: one DoubleSided Maxi tip with the win test after it"},
    {"RefusedMoveWithBeep", "headless: a refused move through the play loop with its beep call, per key"},
    {"Wipe", "headless: the wipe of the game screen"},
    {"ComposeWindowFrame/graphics:1", "frame conversion: the graphics screen to window pixels"},
    {"ComposeWindowFrame/graphics:0", "frame conversion: the text screen to window pixels"},
};

std::vector<Row> Benchmarks(const std::string& directory) {
  const std::string program = directory + "/pellarune_bench";
  std::vector<Row> rows;
  std::istringstream csv(Output(program + " --benchmark_format=csv 2>/dev/null"));
  for (std::string line; std::getline(csv, line);) {
    const std::vector<std::string> f = Split(line, ',');
    if (f.size() < 7 || f[0] == "name") continue;
    const std::string name = f[0].size() > 1 && f[0].front() == '"' ? f[0].substr(1, f[0].size() - 2) : f[0];
    const auto known = kBenchmarks.find(name);
    std::string value = f[2] + " " + f[4];
    if (!f[6].empty()) {
      // Items a second: the time of one item.
      char text[64];
      std::snprintf(text, sizeof text, "%.3f us", 1e6 / std::stod(f[6]));
      value = text;
    }
    rows.push_back({known == kBenchmarks.end() ? name : known->second, value, "",
                    program + " --benchmark_filter='^" + name + "$'"});
  }
  return rows;
}

std::vector<Row> Measured(const std::string& program) {
  std::vector<Row> rows;
  std::istringstream text(Output(program));
  for (std::string line; std::getline(text, line);) {
    const std::vector<std::string> f = Split(line, '\t');
    if (f.size() == 4) rows.push_back({f[0], f[1], f[2], f[3]});
  }
  return rows;
}

std::string Processor() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    if (line.starts_with("model name")) return line.substr(line.find(':') + 2);
  }
  return "unknown processor";
}

// The load average of the last 1, 5 and 15 minutes: how busy the machine was.
std::string LoadAverage() {
  std::ifstream loadavg("/proc/loadavg");
  std::string one, five, fifteen;
  loadavg >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

}  // namespace

int main(int, char** argv) {
  const std::string loadBefore = LoadAverage();
  std::string directory = argv[0];
  directory = directory.find('/') == std::string::npos ? "." : directory.substr(0, directory.rfind('/'));
  std::vector<Row> rows = Benchmarks(directory);
  for (const char* measure : {"pellarune_measure_solver", "pellarune_measure_window", "pellarune_measure_sound"}) {
    for (Row& row : Measured(directory + "/" + measure)) rows.push_back(std::move(row));
  }
  std::printf("Measured on %s, %u threads; load average %s at the start, %s at the end\n\n", Processor().c_str(),
              std::thread::hardware_concurrency(), loadBefore.c_str(), LoadAverage().c_str());
  std::printf("| Figure | This machine | Target | Reproduce |\n|---|---|---|---|\n");
  for (const Row& row : rows) {
    std::printf("| %s | %s | %s | `%s` |\n", row.figure.c_str(), row.value.c_str(),
                row.target.empty() ? "" : row.target.c_str(), row.command.c_str());
  }
  return rows.empty() || !g_allRan ? 1 : 0;
}
