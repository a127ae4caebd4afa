// Every test process runs with a settings folder and a temporary folder of
// its own, whatever the caller's environment says, so no test reads, changes
// or deletes a user's settings and parallel runs never share a file. Both
// live under one fresh folder that goes when the process ends, by returning
// from main or by exit(); a forked child leaves it to its parent.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

class TestFolders {
public:
    TestFolders()
    {
        // Made under the caller's temporary folder, before TMPDIR points inside.
        std::string root = (std::filesystem::temp_directory_path() / "rvt-test-XXXXXX").string();
        if (!mkdtemp(root.data())) {
            std::perror("rvt tests: no temporary folder");
            std::exit(1);
        }
        m_root = root;
        const std::filesystem::path config = m_root / "config";
        const std::filesystem::path temp = m_root / "tmp";
        std::filesystem::create_directory(config);
        std::filesystem::create_directory(temp);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("TMPDIR", temp.c_str(), 1);
    }
    ~TestFolders()
    {
        if (getpid() != m_owner)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    TestFolders(const TestFolders&) = delete;
    TestFolders& operator=(const TestFolders&) = delete;

private:
    pid_t m_owner = getpid();
    std::filesystem::path m_root;
};
