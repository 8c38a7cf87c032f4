#include "tolvane/core/cli-search.h"

#include "tolvane/core/cli-print.h"
#include "tolvane/core/fmt.h"
#include "tolvane/core/scanner.h"
#include "tolvane/core/settings.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/text.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

constexpr int kSearchDepth = 64;

/// One folder read of the search, run by a worker or, when nobody has taken it yet, by
/// the thread that needs its result.
struct Job {
    std::function<void()> work;
    std::atomic<bool> claimed{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;

    void runIfUnclaimed()
    {
        if (claimed.exchange(true))
            return;
        work();
        std::lock_guard lock(mutex);
        done = true;
        finished.notify_all();
    }
};

/// A small fork-join pool for the search's folder reads. Workers take the newest job
/// first, so the read stays close to depth-first and only the folders on the way down
/// are held in memory. A thread that waits for a job nobody has started runs it itself,
/// so waiting never deadlocks.
class JobPool final {
public:
    explicit JobPool(unsigned workers)
    {
        for (unsigned i = 0; i < workers; ++i)
            m_threads.emplace_back([this] { workerLoop(); });
    }
    ~JobPool()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;

    void submit(const std::shared_ptr<Job>& job)
    {
        {
            std::lock_guard lock(m_mutex);
            m_stack.push_back(job);
        }
        m_wake.notify_one();
    }

    static void wait(Job& job)
    {
        job.runIfUnclaimed();
        std::unique_lock lock(job.mutex);
        job.finished.wait(lock, [&] { return job.done; });
    }

private:
    void workerLoop()
    {
        while (true) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stopping || !m_stack.empty(); });
                if (m_stack.empty())
                    return;
                job = std::move(m_stack.back());
                m_stack.pop_back();
            }
            job->runIfUnclaimed();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::shared_ptr<Job>> m_stack;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

/// The folders on the way down from the searched folder, shared by the jobs below them.
struct Ancestors {
    Scanner::FolderId id;
    std::shared_ptr<const Ancestors> up;

    static bool contains(const Ancestors* chain, const Scanner::FolderId& id)
    {
        for (; chain != nullptr; chain = chain->up.get())
            if (chain->id == id)
                return true;
        return false;
    }
};

struct Found {
    std::string lines;
    std::size_t count = 0;
};

struct Search {
    std::string query; ///< lower-cased
    bool showHidden = false;
    JobPool* pool = nullptr;
};

void appendLine(Found& found, const DirNode& node)
{
    found.lines += node.isDir ? "dir " : "file";
    found.lines += "  ";
    found.lines += textFitColumn(Fmt::human(node.size), 10);
    found.lines += "  ";
    found.lines += cliShow(node.path);
    found.lines += '\n';
    ++found.count;
}

/// The matches below the folder at `path` in the order of a walk over its tree read
/// `remaining` levels deep: each child, then what lies below it. Only the match lines are
/// kept; every listing is dropped once its folder is done.
Found searchFolder(const Search& search, const std::string& path, int remaining,
                   const std::shared_ptr<const Ancestors>& ancestors)
{
    Found found;
    const Scanner::FolderListing listing = Scanner::readFolder(path, search.showHidden);
    if (!listing.readable)
        return found;
    const std::size_t n = listing.children.size();
    std::vector<std::shared_ptr<Job>> jobs(n);
    std::vector<Found> below(n);
    if (remaining >= 2) {
        const auto chain = std::make_shared<const Ancestors>(Ancestors{listing.self, ancestors});
        for (std::size_t i = 0; i < n; ++i) {
            const DirNode& child = *listing.children[i];
            if (!child.isDir || Ancestors::contains(chain.get(), listing.ids[i]))
                continue;
            auto job = std::make_shared<Job>();
            job->work = [&search, &slot = below[i], childPath = child.path, remaining, chain] {
                slot = searchFolder(search, childPath, remaining - 1, chain);
            };
            jobs[i] = job;
        }
        // Submitted last to first: the workers take the newest job first, so the first
        // child is read first.
        for (std::size_t i = n; i-- > 0;)
            if (jobs[i])
                search.pool->submit(jobs[i]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (Filter::nameMatches(listing.children[i]->name, search.query))
            appendLine(found, *listing.children[i]);
        if (jobs[i]) {
            JobPool::wait(*jobs[i]);
            found.lines += below[i].lines;
            found.count += below[i].count;
            below[i] = {};
        }
    }
    return found;
}

} // namespace

namespace CLISearch {

void run(const std::vector<std::string>& args)
{
    if (args.size() < 2) {
        cliLine("Usage: tolvane search <path> <query>");
        return;
    }
    const std::string folder = pathExpandTilde(args[0]);
    const std::string& query = args[1];

    // The same result as reading the whole tree 64 levels deep and walking it, but the
    // folders are read in parallel and only the matches are kept, so memory stays small
    // on trees of any size.
    const DirNodePtr root = Scanner::scan(folder, 0);
    Search search;
    search.query = textLower(query);
    search.showHidden = Settings::current()->showHidden;
    const unsigned hardware = std::max(2u, std::thread::hardware_concurrency());
    JobPool pool(std::min(hardware, 8u) - 1);
    search.pool = &pool;

    Found found;
    if (Filter::nameMatches(root->name, search.query))
        appendLine(found, *root);
    const Found below = searchFolder(search, folder, kSearchDepth, nullptr);
    found.lines += below.lines;
    found.count += below.count;

    if (found.count == 0) {
        cliLine("No matches for '" + cliShow(query) + "' in " + cliShow(args[0]));
        return;
    }
    cliWrite(found.lines);
    cliLine("");
    cliLine(std::to_string(found.count) + " match(es)");
}

} // namespace CLISearch
