// A program run as built, as a user would start it: its exit, and what it
// wrote on each stream, for the tests that run the host programs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace runtest
{

// Built with the sanitizers, a run is several times slower: there a long
// run is played shorter, and a second run made only to print the lines of
// the first, which were compared with the expected ones already, is left to
// the default build.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

struct Outcome
{
    bool signalled = false;
    int signal = 0;
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs words[0] with the rest as its arguments and no input; its streams go
// to run.out and run.err in `dir`. With a signal, that signal is sent once
// its standard output holds `sendAfter` (at most a minute's wait).
inline Outcome Spawn(std::vector<std::string> words, const std::filesystem::path& dir, int signal = 0,
                     const std::string& sendAfter = {})
{
    const std::filesystem::path outPath = dir / "run.out";
    const std::filesystem::path errPath = dir / "run.err";
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Outcome outcome;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        ADD_FAILURE() << "cannot start " << argv[0];
        return outcome;
    }
    int status = 0;
    if (signal != 0)
    {
        bool exited = false;
        for (int wait = 0; wait < 6000 && !exited; ++wait)
        {
            if (ReadFile(outPath).find(sendAfter) != std::string::npos)
                break;
            exited = waitpid(pid, &status, WNOHANG) == pid;
            if (!exited)
                usleep(10000);
        }
        if (exited)
            ADD_FAILURE() << argv[0] << " ended before it printed \"" << sendAfter << "\"";
        else
            kill(pid, signal);
        if (!exited)
            waitpid(pid, &status, 0);
    }
    else
        waitpid(pid, &status, 0);
    outcome.signalled = WIFSIGNALED(status);
    outcome.signal = outcome.signalled ? WTERMSIG(status) : 0;
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = ReadFile(outPath);
    outcome.err = ReadFile(errPath);
    return outcome;
}

// The demo disc a case reads: the one that ctest's first entry built for every
// program that asks for it (TAVS_TEST_DEMO_DISC), else, run by hand, one that
// `discProgram` builds from `content` once for the process. Empty, with the
// builder's complaint in `error`, when that build failed.
inline std::filesystem::path DemoDisc(const std::string& discProgram, const std::string& content, std::string& error)
{
    if (const char* shared = std::getenv("TAVS_TEST_DEMO_DISC"); shared != nullptr && *shared != '\0')
        return shared;
    struct Built
    {
        Built(const std::string& program, const std::string& from)
            : dir(std::filesystem::temp_directory_path() / ("tavs-demo-disc-" + std::to_string(getpid())))
        {
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            outcome = Spawn({program, from, (dir / "disc").string()}, dir);
        }
        ~Built()
        {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
        std::filesystem::path dir;
        Outcome outcome;
    };
    static const Built built(discProgram, content);
    if (built.outcome.status != 0)
    {
        error = built.outcome.err;
        return {};
    }
    return built.dir / "disc";
}

} // namespace runtest
