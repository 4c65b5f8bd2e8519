// The program itself started by a test: in a folder of its own, with the variables of unattended
// runs the test gives, waited for.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace demo_testing {

// Starts the program with `arguments` (the program's path first) in `folder`, this process's
// environment with `variables` set over it and no other CALVADRINE_ variable (a run limit of the
// test's own must not reach it), its standard error written to `errorFile` when one is given,
// and waits for it: its exit status, or -1 when it could not be started or did not exit by
// itself.
inline int RunProgram(std::vector<std::string> arguments, const std::filesystem::path& folder,
                      const std::map<std::string, std::string>& variables,
                      const std::filesystem::path& errorFile = {}) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    if (!variables.contains(name) && !name.starts_with("CALVADRINE_")) environment.push_back(text);
  }
  for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
  std::vector<char*> argv, envp;
  for (std::string& text : arguments) argv.push_back(text.data());
  argv.push_back(nullptr);
  for (std::string& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);
  const std::string workingFolder = folder.string(), errorPath = errorFile.string();

  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (!errorPath.empty()) {
      const int error = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (error < 0 || ::dup2(error, STDERR_FILENO) < 0) ::_exit(127);
    }
    if (::chdir(workingFolder.c_str()) == 0) ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace demo_testing
