// SPDX-License-Identifier: GPL-3.0-or-later
// A temporary folder with real files, removed again after the test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace tw::test {

class TempDir {
public:
    TempDir()
    {
#if defined(_WIN32)
        // No mkdtemp: a random name, until one is new. Names with '/' between them, as the
        // tests join them.
        std::random_device seed;
        for (int attempt = 0; path_.empty(); ++attempt) {
            const std::filesystem::path candidate =
                std::filesystem::temp_directory_path() / ("twinwatch-test-" + std::to_string(seed()));
            if (std::filesystem::create_directory(candidate))
                path_ = candidate.generic_string();
            else if (attempt == 100)
                throw std::runtime_error("cannot create a temporary folder");
        }
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "twinwatch-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
#endif
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

    // Writes Content (bytes as given) to a file below the folder; returns its full name.
    std::string Write(const std::string& relative, const std::string& content) const
    {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << content;
        return file.generic_string();
    }

private:
    std::filesystem::path path_;
};

} // namespace tw::test
