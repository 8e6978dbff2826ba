// The file-size limit (ulimit -f) must not kill the editor in the middle of
// a save: the real program, started as a user's shell starts it (the
// signal at its default action), ignores SIGXFSZ once it runs, so that a
// write past the limit fails with EFBIG and the save puts the old text back.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The signals a process ignores, from /proc; nullopt once it has ended.
std::optional<uint64_t> Ignoradas(pid_t pid) {
  std::ifstream estado("/proc/" + std::to_string(pid) + "/status");
  for (std::string linea; std::getline(estado, linea);)
    if (linea.starts_with("SigIgn:")) return std::stoull(linea.substr(7), nullptr, 16);
  return std::nullopt;
}

TEST(Senales, ElEditorIgnoraElLimiteDeTamanno) {
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit limite{1000000, 1000000};
    ::setrlimit(RLIMIT_FSIZE, &limite);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::execl(ZORVEN, ZORVEN, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const uint64_t bit = uint64_t{1} << (SIGXFSZ - 1);
  bool ignorada = false;
  // The program is up within a few seconds even on a loaded machine; the
  // wait ends as soon as the signal is seen ignored, or the program ends.
  for (int i = 0; i < 600 && !ignorada; ++i) {
    const auto mascara = Ignoradas(hijo);
    if (!mascara) break;
    ignorada = (*mascara & bit) != 0;
    if (!ignorada) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(hijo, SIGKILL);
  ::waitpid(hijo, nullptr, 0);
  EXPECT_TRUE(ignorada);
}

}  // namespace
