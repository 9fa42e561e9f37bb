// SHELL on a POSIX host, for the native build's backends: the other program
// as a child process with its own environment, waited for while the machine
// goes on being serviced (a close of this one ends the child too).
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "pc/backends/backend.h"
#include "pc/core.h"

namespace pc::detail {

bool run_program_and_wait(const ProgramRun& run, const std::function<void()>& meanwhile) {
    if (run.path.empty()) return false;
    std::vector<std::string> arguments = run.arguments;
    std::vector<std::string> environment = run.environment;
    std::vector<char*> argv, envp;
    argv.push_back(const_cast<char*>(run.path.c_str()));
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& kv : environment) envp.push_back(kv.data());
    envp.push_back(nullptr);
    std::fflush(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, run.path.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return false;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) break;
        try {
            core::script_point();
            service();
        } catch (const core::ProgramEnd&) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, &status, 0);
            throw;
        }
        meanwhile();
    }
    return true;
}

}  // namespace pc::detail
