// SPDX-License-Identifier: GPL-3.0-or-later
// The answer key run as a teacher runs it: the real executable (LABKEY_PATH), its output and
// its exit code.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "read_file.h"

namespace physlabs::testing_support {

struct ProcessResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

// Where labkey's standard streams come from and go. By default standard input is a file that
// holds `input` and standard output a file that the result holds.
struct Streams {
  std::string input;
  std::string stdinPath;       // instead of `input`, e.g. a directory
  int stdinFlags = O_RDONLY;
  std::string stdoutPath;      // instead of a file, e.g. /dev/full
  bool terminal = false;       // standard input a terminal on which `input` is typed, then Ctrl+D
  std::string locale = "C";    // LC_ALL
};

// Runs labkey with `arguments` under the C locale unless told (so that the separators come
// from the options where a test needs them).
inline ProcessResult Labkey(const std::vector<std::string>& arguments, const Streams& streams) {
  char folder[] = "/tmp/labkey-test-XXXXXX";
  if (mkdtemp(folder) == nullptr) return {};
  const std::string in = std::string(folder) + "/in", out = std::string(folder) + "/out",
                    err = std::string(folder) + "/err";
  std::ofstream(in, std::ios::binary) << streams.input;

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  int terminal = -1;
  if (streams.terminal) {
    terminal = posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) return {};
    posix_spawn_file_actions_addopen(&files, 0, ptsname(terminal), O_RDWR | O_NOCTTY, 0);
  } else {
    const std::string& from = streams.stdinPath.empty() ? in : streams.stdinPath;
    posix_spawn_file_actions_addopen(&files, 0, from.c_str(), streams.stdinFlags, 0);
  }
  const std::string& to = streams.stdoutPath.empty() ? out : streams.stdoutPath;
  posix_spawn_file_actions_addopen(&files, 1, to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> argv{LABKEY_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  for (std::string& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  std::vector<std::string> environment{"LC_ALL=" + streams.locale};
  std::vector<char*> envp{environment[0].data(), nullptr};

  ProcessResult run;
  pid_t pid = 0;
  if (posix_spawn(&pid, LABKEY_PATH, &files, nullptr, pointers.data(), envp.data()) == 0) {
    if (terminal >= 0) {
      // The line discipline keeps what is typed until labkey reads it; Ctrl+D on an empty
      // line is the end of the input.
      const std::string typed = streams.input + "\x04";
      if (write(terminal, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) return {};
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  if (terminal >= 0) close(terminal);
  posix_spawn_file_actions_destroy(&files);
  run.Out = ReadFile(out);
  run.Err = ReadFile(err);
  std::remove(in.c_str());
  std::remove(out.c_str());
  std::remove(err.c_str());
  rmdir(folder);
  return run;
}

inline ProcessResult Labkey(const std::vector<std::string>& arguments, const std::string& input = "") {
  return Labkey(arguments, Streams{.input = input});
}

// The arguments `first`, then `then`: the options that a test gives every run before its own.
inline std::vector<std::string> With(std::vector<std::string> first, const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

}  // namespace physlabs::testing_support
