#pragma once

#include "tolvane/platform/sys-calls.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

/// A mount table and volume sizes of the test's choosing, installed with
/// `SysCallsOverride override(FakeVolumes::calls())`. Volumes are folders of the test tree
/// "mounted" from devices; statvfs of them answers from `blocks` (4 KiB each), and statvfs
/// of `hanging` blocks until `releaseHanging`.
struct FakeVolumes final {
    std::string table = "1 0 8:1 / / rw - ext4 /dev/vda rw\n";
    std::map<std::string, std::pair<fsblkcnt_t, fsblkcnt_t>> blocks; // path -> total, available
    std::string hanging;                                             // its statvfs blocks
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::atomic<int> statvfsCalls{0};
    std::atomic<int> hangingCalls{0};

    static FakeVolumes& get()
    {
        static FakeVolumes s_fake;
        return s_fake;
    }

    void mount(const std::string& path, const std::string& device, fsblkcnt_t total, fsblkcnt_t avail)
    {
        table += "2 1 8:2 / " + path + " rw - ext4 " + device + " rw\n";
        blocks[path] = {total, avail};
    }

    void releaseHanging()
    {
        std::lock_guard lock(mutex);
        release = true;
        released.notify_all();
    }

    static SysCalls calls()
    {
        SysCalls calls = sysCalls();
        calls.mountInfo = [](std::string* text) {
            *text = get().table;
            return true;
        };
        calls.statvfs = [](const char* path, struct statvfs* st) {
            FakeVolumes& fake = get();
            ++fake.statvfsCalls;
            if (path == fake.hanging) {
                ++fake.hangingCalls;
                std::unique_lock lock(fake.mutex);
                fake.released.wait_for(lock, std::chrono::seconds(30), [&] { return fake.release; });
            }
            const auto found = fake.blocks.find(path);
            if (found == fake.blocks.end())
                return ::statvfs(path, st);
            *st = {};
            st->f_bsize = st->f_frsize = 4096;
            st->f_blocks = found->second.first;
            st->f_bavail = st->f_bfree = found->second.second;
            return 0;
        };
        return calls;
    }
};
