// SPDX-License-Identifier: GPL-3.0-or-later
// A folder chain deeper than a path can name (30 levels of 200 bytes: 6,000 bytes), made
// one level at a time from the folder above, with source files at its bottom. Taken down
// the same way, since no path reaches it.
#pragma once

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tw::test {

class TDeepFolder {
public:
    TDeepFolder(const std::string& top, const std::vector<std::string>& files, const std::string& code)
        : files_(files)
    {
        folders_.push_back(::open(top.c_str(), O_RDONLY | O_DIRECTORY));
        for (int k = 0; k < Levels; ++k) {
            ::mkdirat(folders_.back(), Level().c_str(), 0755);
            folders_.push_back(::openat(folders_.back(), Level().c_str(), O_RDONLY | O_DIRECTORY));
        }
        for (const std::string& name : files_) {
            const int file = ::openat(folders_.back(), name.c_str(), O_WRONLY | O_CREAT, 0644);
            const ssize_t written = ::write(file, code.data(), code.size());
            (void)written;
            ::close(file);
        }
    }
    ~TDeepFolder()
    {
        for (const std::string& name : files_)
            ::unlinkat(folders_.back(), name.c_str(), 0);
        for (std::size_t k = folders_.size() - 1; k > 0; --k) {
            ::unlinkat(folders_[k - 1], Level().c_str(), AT_REMOVEDIR);
            ::close(folders_[k]);
        }
        ::close(folders_[0]);
    }
    TDeepFolder(const TDeepFolder&) = delete;
    TDeepFolder& operator=(const TDeepFolder&) = delete;

    // The name of every level.
    static std::string Level() { return std::string(200, 'd'); }
    static constexpr int Levels = 30;

private:
    std::vector<std::string> files_;
    std::vector<int> folders_;
};

} // namespace tw::test
