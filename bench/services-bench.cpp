// Measures the background services inside one process, where a peer tool cannot be:
//   services-bench walk DIR [RUNS]        median seconds of folderSizeWalk(DIR)
//   services-bench queue DIR [RUNS]       the subfolders of DIR through FolderSizes::size at
//                                         once, against walking them one after another
//   services-bench volumes-hang           VolumeList::mounted() with one probe that never answers
// Each prints one line of "key=value" fields for bench/folder-sizes.py.

#include "bench/peak-rss.h"
#include "tolvane/core/folder-sizes.h"
#include "tolvane/core/volume-list.h"
#include "tolvane/platform/dispatch.h"
#include "tolvane/platform/sys-calls.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Takes its own copy, so sorting leaves the caller's samples in order. With an even count it picks
// the upper of the two middle values: four samples give values[2], the third smallest. The list
// must hold at least one value, which main ensures by raising runs to 1 or more.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Looks one level deep and yields full paths. Symbolic links to folders stay out, as their entry
// type is DT_LNK, and a folder that cannot be opened gives an empty list.
std::vector<std::string> subfolders(const std::string& dir)
{
    std::vector<std::string> out;
    DIR* d = ::opendir(dir.c_str());
    while (d != nullptr) {
        const dirent* e = ::readdir(d);
        if (e == nullptr)
            break;
        if (e->d_type == DT_DIR && std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            out.push_back(dir + "/" + e->d_name);
    }
    if (d != nullptr)
        ::closedir(d);
    // readdir promises no order; sorting makes each pass and each run visit the folders in the
    // same sequence.
    std::sort(out.begin(), out.end());
    return out;
}

int walk(const std::string& dir, int runs)
{
    // The first run counts too, but one slow outlier hardly moves the result: of five sorted times
    // the third is printed. The total is that of the last run.
    std::vector<double> times;
    std::int64_t total = 0;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        total = folderSizeWalk(dir);
        times.push_back(seconds(Clock::now() - start));
    }
    std::printf("walk_seconds=%.6f total=%lld peak_rss_kib=%ld\n", median(times),
                static_cast<long long>(total), benchPeakRssKiB());
    return 0;
}

int queue(const std::string& dir, int runs)
{
    const std::vector<std::string> folders = subfolders(dir);
    std::vector<double> oneByOne, queued;
    for (const std::string& folder : folders)
        folderSizeWalk(folder); // the same warm caches for both
    for (int run = 0; run < runs; ++run) {
        Clock::time_point start = Clock::now();
        for (const std::string& folder : folders)
            folderSizeWalk(folder);
        oneByOne.push_back(seconds(Clock::now() - start));

        // Sizes known from the run before would otherwise answer at once, and the queued time
        // would no longer include the walks.
        FolderSizes::forget("/");
        start = Clock::now();
        // The first call for each folder only puts the request in, so its result is dropped; the
        // wait below asks again until each folder has a value.
        for (const std::string& folder : folders)
            FolderSizes::size(folder);
        const bool done = Dispatch::mainPumpUntil(
            [&] {
                return std::all_of(folders.begin(), folders.end(),
                                   [](const std::string& f) { return FolderSizes::size(f).has_value(); });
            },
            std::chrono::minutes(5));
        queued.push_back(seconds(Clock::now() - start));
        // A timed-out run ends the benchmark before anything is printed, so its cut-off time never
        // enters a median.
        if (!done) {
            std::fprintf(stderr, "bench failed: the sizes of %zu folders did not all come within 5 minutes\n",
                         folders.size());
            return 1;
        }
    }
    std::printf("folders=%zu one_by_one_seconds=%.6f queued_seconds=%.6f\n", folders.size(), median(oneByOne),
                median(queued));
    return 0;
}

// At file scope because the replacement calls below are lambdas without captures and still need to
// read it.
std::string s_hangingPoint;

int volumesHang()
{
    // The real mount table plus one device-backed volume whose statvfs never returns.
    s_hangingPoint = "/mnt/tolvane-bench-hanging-volume";
    // Starts from the calls in force and replaces three of them; the rest keep working as before.
    SysCalls calls = sysCalls();
    calls.mountInfo = [](std::string* text) {
        if (!SysCalls::readMountInfo(text))
            return false;
        *text += "999 1 8:99 / " + s_hangingPoint + " rw - nfs4 /dev/bench-hang rw\n";
        return true;
    };
    // The made-up mount point need not exist on disk, so stat reports it as a plain directory;
    // other paths go to the real call.
    calls.stat = [](const char* path, struct stat* st) {
        if (path == s_hangingPoint) {
            *st = {};
            st->st_mode = S_IFDIR | 0755;
            return 0;
        }
        return ::stat(path, st);
    };
    calls.statvfs = [](const char* path, struct statvfs* st) {
        if (path == s_hangingPoint)
            std::this_thread::sleep_for(std::chrono::hours(1)); // an unresponsive server
        return ::statvfs(path, st);
    };
    // Has to be in place before mounted() runs, or the extra volume would not be seen.
    SysCallsOverride hanging(calls);
    const Clock::time_point start = Clock::now();
    const std::vector<Volume> volumes = VolumeList::mounted();
    std::printf("mounted_seconds=%.3f volumes=%zu\n", seconds(Clock::now() - start), volumes.size());
    // _Exit does not flush stdio buffers, so without this the line could be lost when the output
    // goes to a pipe.
    std::fflush(stdout);
    std::_Exit(0); // the hanging probe thread is left behind
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    // Text that is not a number reads as 0 and becomes 1, as does a negative count; with no
    // argument there are 5 runs.
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    if (mode == "walk" && argc > 2)
        return walk(argv[2], runs);
    if (mode == "queue" && argc > 2)
        return queue(argv[2], runs);
    if (mode == "volumes-hang")
        return volumesHang();
    std::fprintf(stderr, "usage: services-bench walk DIR [RUNS] | queue DIR [RUNS] | volumes-hang\n");
    return 2;
}
