// A whole -ini run against a start that does nothing, and the WIN.INI
// rewrite of a large file against copying it.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/common/paired.h"
#include "bench/common/scratch.h"
#include "host/kernel/kernel.h"
#include "host/profile/profile.h"
#include "host/kernel/settings.h"
#include "taverin/export/writers.h"
#include "taverin/common/globals.h"

// Puts TAVERIN_HOST on a scratch directory, warms the host up there and hands the registered pairs
// to paired::PairedMain. The process cases spawn the binary through RunTaverin, which passes
// environ on, so each child gets the same TAVERIN_HOST. The WIN.INI cases stay in this process and
// both start by writing the same generated text to the same path. A case is joined to its
// reference by the part of the name before the last slash, so the two spellings must agree.
extern char** environ;

namespace {

// The result is the child's exit code, or -1 when it cannot be spawned or does not exit normally,
// so one test against 0 covers every failure.
int RunTaverin(const char* arg) {
  // posix_spawn takes pointers to non-const char, so both strings are copied into writable storage
  // that lives through the call.
  char exe[] = TAVERIN_EXE;
  std::string a = arg;
  char* argv[] = {exe, a.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, exe, nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_NoAction(benchmark::State& state) {
  for (auto _ : state)
    if (RunTaverin("foo") != 0) state.SkipWithError("taverin foo failed");
}

void BM_IniDeDE(benchmark::State& state) {
  for (auto _ : state)
    if (RunTaverin("-ini=de_DE") != 0) state.SkipWithError("taverin -ini=de_DE failed");
}

// The [intl] section lands about halfway, with roughly 512 KiB of other sections on either side.
// Size is tested before each append, so the text ends slightly above 1 MiB.
std::string LargeWinIni() {
  std::string text = "[windows]\r\nload=\r\nrun=\r\n\r\n";
  for (int i = 0; text.size() < 512 * 1024; ++i)
    text += "[app" + std::to_string(i) + "]\r\nkey=some value of an application\r\n\r\n";
  text += "[intl]\r\nsCountry=Germany\r\niDate=1\r\n\r\n";
  for (int i = 0; text.size() < 1024 * 1024; ++i)
    text += "[more" + std::to_string(i) + "]\r\nkey=another value of an application\r\n\r\n";
  return text;
}

std::string ReadAll(const std::string& path) {
  // Opening at the end lets tellg give the size before the seek back.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string bytes(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

void BM_RewriteLargeWinIni(benchmark::State& state) {
  std::string path = hostPath("C:\\WINHSP\\WIN.INI");
  std::string text = LargeWinIni();
  std::ofstream(path, std::ios::binary) << text;
  for (auto _ : state)
    if (WriteIntlWinIni("de_DE") != 0) state.SkipWithError("rewrite failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The same bytes read and replaced atomically, without the writer.
void BM_CopyLargeWinIni(benchmark::State& state) {
  std::string path = hostPath("C:\\WINHSP\\WIN.INI");
  std::string text = LargeWinIni();
  std::ofstream(path, std::ios::binary) << text;
  for (auto _ : state) {
    std::string bytes = ReadAll(path);
    if (hostReplaceFile("C:\\WINHSP\\COPY.INI", bytes.data(), bytes.size()) != 0)
      state.SkipWithError("copy failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// A whole -ini process against a start that does nothing (target 1.5).
BENCHMARK(BM_IniDeDE)->Name("ini-process/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NoAction)->Name("ini-process/ref")->Unit(benchmark::kMillisecond)->UseRealTime();
// The rewrite of a 1 MiB WIN.INI against reading and replacing the same bytes.
BENCHMARK(BM_RewriteLargeWinIni)->Name("winini-1mib/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyLargeWinIni)->Name("winini-1mib/ref")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = scratch::MakeDir("taverin-bench");
  if (dir.empty()) return 2;
  // This has to come before the first spawn, as a child gets the environment as it stands then.
  setenv("TAVERIN_HOST", dir.c_str(), 1);
  // The host root and profile exist before the first measured run.
  char value[260];
  queryProfileString(kUserProfile, "VX_INSTALL", "WINHSP_LOCATION", nullptr, value, sizeof value);
  createConverter("@path=no", &displayConverter);
  if (RunTaverin("-ini=de_DE") != 0) return 3;
  const int status = paired::PairedMain(argc, argv);
  scratch::RemoveDir(dir);
  return status;
}
