#include "tolvane/core/cli-search.h"

#include "tolvane/core/cli-print.h"
#include "tolvane/core/cli-router.h"
#include "tolvane/core/fmt.h"
#include "tolvane/core/scanner.h"
#include "tolvane/core/settings.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/text.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

constexpr int kSearchDepth = 64;

/// How many read but not yet printed entries (match lines and folders still to search)
/// the workers may keep ahead of the printing: the bound on the search's memory.
constexpr std::size_t kReadAhead = 1 << 14;

/// The folders on the way down from the searched folder, shared by the reads below them.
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

struct Folder;

/// One child of a read folder, as far as the output needs it: its line when its name
/// matches, and its own folder when the search goes on below it.
struct Entry {
    std::string line;
    std::shared_ptr<Folder> below;
};

/// One folder of the search: read by a worker ahead of the printing or, when nobody has
/// taken it yet, by the printing thread when it gets there.
struct Folder {
    std::string path;
    int remaining = 0;
    std::shared_ptr<const Ancestors> ancestors;

    std::atomic<bool> claimed{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool readable = false;      // whether the folder could be opened; valid once `done`
    std::vector<Entry> entries; // in display order; valid once `done`
};

std::string matchLine(const DirNode& node)
{
    std::string line = node.isDir ? "dir " : "file";
    line += "  ";
    line += textFitColumn(Fmt::human(node.size), 10);
    line += "  ";
    line += cliShow(node.path);
    line += '\n';
    return line;
}

/// A pool of readers that run ahead of the printing. They take the newest folder first,
/// so the reads follow the printing's depth-first order, and they pause while
/// `kReadAhead` entries wait to be printed.
class Search final {
public:
    Search(std::string query, bool showHidden, unsigned workers)
        : m_query(std::move(query)), m_showHidden(showHidden)
    {
        for (unsigned i = 0; i < workers; ++i)
            m_threads.emplace_back([this] { workerLoop(); });
    }
    ~Search()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    const std::string& query() const { return m_query; }

    /// Prints the matches below `folder` in walk order: each child, then what lies below it.
    std::size_t print(Folder& folder)
    {
        if (!folder.claimed.exchange(true)) {
            flushIfStale();
            read(folder);
        } else {
            std::unique_lock lock(folder.mutex);
            if (!folder.done) {
                lock.unlock();
                flushIfStale();
                lock.lock();
                folder.finished.wait(lock, [&] { return folder.done; });
            }
        }
        std::size_t count = 0;
        std::vector<Entry> entries = std::move(folder.entries);
        for (Entry& entry : entries) {
            if (!entry.line.empty()) {
                write(entry.line);
                ++count;
                std::string().swap(entry.line);
            }
            if (entry.below) {
                count += print(*entry.below);
                entry.below.reset();
            }
            release(1);
        }
        return count;
    }

    /// Writes one line of output; the lines go out in batches, but never wait long.
    void write(const std::string& line)
    {
        if (m_out.empty())
            m_pendingSince = std::chrono::steady_clock::now();
        m_out += line;
        if (m_out.size() >= (1 << 16))
            flush();
    }

    void flush()
    {
        if (m_out.empty())
            return;
        cliWrite(m_out);
        cliFlush();
        m_out.clear();
    }

private:
    /// Called before the printing waits on the disk: lines that have waited a moment go out
    /// first, so output appears as soon as it is known without a write per line.
    void flushIfStale()
    {
        if (!m_out.empty() &&
            std::chrono::steady_clock::now() - m_pendingSince > std::chrono::milliseconds(2))
            flush();
    }

    void read(Folder& folder)
    {
        std::vector<Entry> entries;
        std::vector<std::shared_ptr<Folder>> below;
        const Scanner::FolderListing listing = Scanner::readFolder(folder.path, m_showHidden);
        if (listing.readable) {
            const std::shared_ptr<const Ancestors> chain =
                folder.remaining >= 2
                    ? std::make_shared<const Ancestors>(Ancestors{listing.self, folder.ancestors})
                    : nullptr;
            for (std::size_t i = 0; i < listing.children.size(); ++i) {
                const DirNode& child = *listing.children[i];
                Entry entry;
                if (Filter::nameMatches(child.name, m_query))
                    entry.line = matchLine(child);
                if (chain && child.isDir && !Ancestors::contains(chain.get(), listing.ids[i])) {
                    entry.below = std::make_shared<Folder>();
                    entry.below->path = child.path;
                    entry.below->remaining = folder.remaining - 1;
                    entry.below->ancestors = chain;
                    below.push_back(entry.below);
                }
                if (!entry.line.empty() || entry.below)
                    entries.push_back(std::move(entry));
            }
        }
        m_buffered.fetch_add(entries.size(), std::memory_order_relaxed);
        {
            std::lock_guard lock(folder.mutex);
            folder.entries = std::move(entries);
            folder.readable = listing.readable;
            folder.done = true;
        }
        folder.finished.notify_all();
        // While the readers pause at the limit, the folders found stay off their stack: the
        // printing reads them itself when it gets there, and the stack does not grow.
        if (!below.empty() && !m_threads.empty() && m_buffered.load(std::memory_order_relaxed) < kReadAhead) {
            // Pushed last to first: the newest is taken first, so the first child is read first.
            std::lock_guard lock(m_mutex);
            for (std::size_t i = below.size(); i-- > 0;)
                m_stack.push_back(std::move(below[i]));
        }
        m_wake.notify_all();
    }

    void release(std::size_t count)
    {
        // Readers that paused at the limit wake when half of it has been printed, so they
        // do not wake for every line.
        const std::size_t before = m_buffered.fetch_sub(count, std::memory_order_relaxed);
        if (before >= kReadAhead / 2 && before - count < kReadAhead / 2) {
            std::lock_guard lock(m_mutex); // pairs with the workers' check under the lock
            m_wake.notify_all();
        }
    }

    void workerLoop()
    {
        while (true) {
            std::shared_ptr<Folder> folder;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] {
                    return m_stopping ||
                           (!m_stack.empty() && m_buffered.load(std::memory_order_relaxed) < kReadAhead);
                });
                if (m_stopping)
                    return;
                folder = std::move(m_stack.back());
                m_stack.pop_back();
            }
            if (!folder->claimed.exchange(true))
                read(*folder);
        }
    }

    const std::string m_query; ///< lower-cased
    const bool m_showHidden;
    std::string m_out;
    std::chrono::steady_clock::time_point m_pendingSince;
    std::atomic<std::size_t> m_buffered{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::shared_ptr<Folder>> m_stack;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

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

    // The same lines as reading the whole tree 64 levels deep and walking it, but workers
    // read the folders ahead of the printing, and each line is printed as soon as every
    // line before it is known. Only a bounded read-ahead is held in memory.
    const DirNodePtr root = Scanner::scan(folder, 0);
    const unsigned hardware = std::max(2u, std::thread::hardware_concurrency());
    Search search(textLower(query), Settings::current()->showHidden, std::min(hardware, 8u) - 1);

    std::size_t count = 0;
    if (Filter::nameMatches(root->name, search.query())) {
        search.write(matchLine(*root));
        ++count;
    }
    Folder top;
    top.path = folder;
    top.remaining = kSearchDepth;
    count += search.print(top);
    // Only the searched folder itself decides the status: a folder below it that cannot
    // be read is passed over, as the matches found elsewhere are still the answer.
    if (!top.readable)
        CLIRouter::setExitStatus(1);

    if (count == 0) {
        cliLine("No matches for '" + cliShow(query) + "' in " + cliShow(args[0]));
        return;
    }
    search.write("\n" + std::to_string(count) + " match(es)\n");
    search.flush();
}

} // namespace CLISearch
