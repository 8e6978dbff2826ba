#pragma once
// Runs a shell script as a user would, in an environment given whole, and
// keeps what it printed and its exit status.

#include <EntornoPruebas.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace pruebas {

struct Salida {
  int estado = -1;
  std::string out, err;
};

using Entorno = std::map<std::string, std::string>;

// bash `guion` `args`..., with standard input from /dev/null and exactly the
// variables of `entorno`; through the program and options of `antes` when
// given (a full path first: setpriv to run it as another user).
inline Salida EjecutarGuion(const std::string& guion, const std::vector<std::string>& args, const Entorno& entorno,
                            const std::vector<std::string>& antes = {}) {
  CarpetaTemporal t;
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open((t / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = ::open((t / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ::dup2(in, 0), ::dup2(out, 1), ::dup2(err, 2);
    std::vector<std::string> argumentos = antes;
    argumentos.push_back("/bin/bash");
    argumentos.push_back(guion);
    argumentos.insert(argumentos.end(), args.begin(), args.end());
    std::vector<std::string> variables;
    for (const auto& [n, v] : entorno) variables.push_back(n + "=" + v);
    std::vector<char*> argv, envp;
    for (auto& a : argumentos) argv.push_back(a.data());
    for (auto& v : variables) envp.push_back(v.data());
    argv.push_back(nullptr), envp.push_back(nullptr);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  int estado = 0;
  ::waitpid(hijo, &estado, 0);
  return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, LeerArchivo(t / "out"), LeerArchivo(t / "err")};
}

}  // namespace pruebas
